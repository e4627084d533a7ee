/*
 * Supplies the small value types and float helpers that geometry code passes by copy. Simple
 * arithmetic is defined inline, while the longer rotation and matrix routines are only declared
 * here. Vectors and quaternions meet in Matrix4x4, which is built from a position, a rotation and
 * a scale and then maps points. Equality on the vector, quaternion and colour types is exact,
 * component by component; Approximately is the tolerant test for single floats. Interpolation does
 * not clamp its factor, so callers wanting a limit can pass it through Clamp01 first.
 */
#pragma once
// Value types for positions, rotations and colours. World units are metres,
// y up, angles in degrees counter-clockwise.

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG2RAD = PI / 180.0f;
inline constexpr float RAD2DEG = 180.0f / PI;

/// Float to int that never hits undefined behaviour: truncates toward zero,
/// saturates at the int range, and NaN gives 0.
inline int SaturatingTruncate(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The literal rounds to 2147483648 as a float, so this catches the first value an int cannot
    // hold; the next float below, 2147483520, still converts.
    if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Very short vectors give zero instead of a division by almost nothing, so the length of
        // the result is about 1 or exactly 0: (3, 4) gives (0.6, 0.8), while (0, 0) stays (0, 0).
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped: 0 gives a, 1 gives b, and 1.5 goes half the distance past b.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    /// Signed angle from a to b in degrees (counter-clockwise positive).
    static float SignedAngle(Vector2 a, Vector2 b) {
        // atan2 takes the cross and dot products, whose common length factor cancels, so the
        // inputs need not be unit vectors: (1, 0) to (0, 1) is atan2(1, 0), or 90 degrees.
        return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * RAD2DEG;
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static constexpr Vector2 up() { return {0, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // A flat vector widens silently with z = 0; the way back is explicit because it loses z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's own
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 xy() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Same cutoff as in Vector2: a zero result means there was no usable direction, so check
        // for it before relying on unit length.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the operands flips the sign: right cross up gives forward, (0, 0,
    // 1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// Unit quaternion. Euler angles are degrees, applied z, then x, then y
/// (the convention of the engine these games were written for).
struct Quaternion {
    // The defaults mean no rotation. The four-value constructor stores its input as given, without
    // normalising it.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion operator*(const Quaternion& q) const;
    Vector3 operator*(Vector3 v) const;
    // Negating the vector part inverts only a unit quaternion; call Normalized first on one that
    // has drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    static float Angle(const Quaternion& a, const Quaternion& b);
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies per channel, alpha included, so white leaves a colour unchanged and two alphas of
    // 0.5 give 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// 0..255 per channel, clamped; NaN gives 0.
    static std::uint8_t ToByte(float channel) {
        // Phrased as a negated test so that NaN, which fails the comparison, also lands here.
        if (!(channel > 0.0f)) return 0;
        if (channel >= 1.0f) return 255;
        // Adding 0.5 rounds to nearest: 0.5 becomes 127.5, then 128. Inputs below 1 cannot pass
        // 255.
        return static_cast<std::uint8_t>(channel * 255.0f + 0.5f);
    }
};

/// Column-major affine 4x4 matrix (only what transforms need).
struct Matrix4x4 {
    // Starts as identity. Each group of four is one column, so m[12] to m[14] hold the
    // translation.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    /// General inverse; a singular matrix gives identity.
    Matrix4x4 Inverse() const;
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

// NaN passes through, since both comparisons are false. lo must not exceed hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// The engine's float comparison: |a - b| < max(1e-6 * max(|a|, |b|), 8 * the
/// smallest positive float), so only values within about a millionth of
/// each other (relative) count as equal; near zero the floor is tiny.
inline bool Approximately(float a, float b) {
    // Without the floor, two zeros would fail the strict comparison below, as 0 < 0 is false.
    constexpr float FLOOR = 8.0f * std::numeric_limits<float>::denorm_min();
    return std::fabs(a - b) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), FLOOR);
}
/// Angle wrapped into (-180, 180].
inline float NormalizeAngle180(float deg) {
    // fmod keeps the sign and stays inside (-360, 360), so one correction is enough: 270 gives
    // -90, and -180 gives 180.
    float a = std::fmod(deg, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

}  // namespace engine
