/*
 * Implements rotations as quaternions and transforms as column-major matrices. Angles enter in
 * degrees, become half-angle quaternions and combine so that the right-hand operand acts first.
 * TRS turns a rotation into matrix columns, and Inverse undoes such a matrix. The rotation
 * formulas assume unit quaternions and do not normalise them.
 */
#include "engine/core/Math.hpp"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores half the turn: 90 degrees about y gives y = sin 45 and w = cos 45, both
    // about 0.707.
    float h = degrees * DEG2RAD * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y, all about the fixed axes: q = qy * qx * qz.
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float a = std::fmod(deg, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which must become 0 to stay in
    // range.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler() for the y*x*z order.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near x = 90 or -90 the y and z turns share an axis, so only their combination can be
    // recovered: Euler(90, 30, 10) reads back as (90, 20, 0). The branch also keeps asin from
    // seeing values beyond 1.
    if (std::fabs(sinX) >= 0.99999f) {
        // Gimbal lock: fold the z turn into y.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * RAD2DEG * -1.0f;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * RAD2DEG;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * RAD2DEG;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * RAD2DEG;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    // Expands q * v * inverse(q) for a unit quaternion without building two full products.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-8f) return identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign is dropped and the result stays within 0 to 180.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product past 1, where acos gives NaN.
    if (d > 1.0f) d = 1.0f;
    return 2.0f * std::acos(d) * RAD2DEG;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& r, Vector3 s) {
    Matrix4x4 out;
    // Each column is a scaled axis after rotation, so scale acts first, then rotation, then
    // translation.
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    out.m[0] = cx.x;
    out.m[1] = cx.y;
    out.m[2] = cx.z;
    out.m[3] = 0;
    out.m[4] = cy.x;
    out.m[5] = cy.y;
    out.m[6] = cy.z;
    out.m[7] = 0;
    out.m[8] = cz.x;
    out.m[9] = cz.y;
    out.m[10] = cz.z;
    out.m[11] = 0;
    out.m[12] = t.x;
    out.m[13] = t.y;
    out.m[14] = t.z;
    out.m[15] = 1;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    // First-row cofactors, used for the determinant and again as the first column of the inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Matrix4x4 r;
    r.at(0, 0) = A * inv;
    r.at(0, 1) = -(b * i - c * h) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = B * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = -(a * f - c * d) * inv;
    r.at(2, 0) = C * inv;
    r.at(2, 1) = -(a * h - b * g) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    Vector3 t{at(0, 3), at(1, 3), at(2, 3)};
    // Undoing "M * p + t" needs -(inverse M * t) as the new translation, so the 3x3 part must be
    // filled in first.
    Vector3 it = r.MultiplyVector(t);
    r.at(0, 3) = -it.x;
    r.at(1, 3) = -it.y;
    r.at(2, 3) = -it.z;
    return r;
}

}  // namespace engine
