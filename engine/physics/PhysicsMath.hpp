#pragma once
// 2D affine maps and frames used to turn transforms into body space.
// Internal to the physics layer.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline b2BodyType ToB2(RigidbodyType type) {
    switch (type) {
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

/// x' = a x + c y + tx, y' = b x + d y + ty (columns (a, b) and (c, d)).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    /// The inverse map; a singular map gives identity.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-20f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Largest stretch of the two axes (circle radii scale by it).
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
    bool NearlyEquals(const Affine2& o, float eps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
    static Affine2 FromMatrix(const Matrix4x4& m) { return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]}; }
    static Affine2 Rotation(float radians, Vector2 t = {}) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, t.x, t.y};
    }
};

/// The local pose of a transform as a 2D map (z and tilts dropped).
inline Affine2 LocalAffine(const Transform& t) {
    return Affine2::FromMatrix(Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale()));
}

/// A body pose: position and angle in radians.
struct Pose2 {
    Vector2 position{};
    float angle = 0;
};

/// The frame physics gives a world matrix: its origin and the direction of
/// its x axis. Under a mirrored parent this differs from the quaternion's
/// angle, and it is the frame the shapes are really drawn in.
inline Pose2 FrameOf(const Matrix4x4& m) {
    Pose2 p;
    p.position = {m.m[12], m.m[13]};
    if (m.m[0] * m.m[0] + m.m[1] * m.m[1] > 1e-12f)
        p.angle = std::atan2(m.m[1], m.m[0]);
    else if (m.m[4] * m.m[4] + m.m[5] * m.m[5] > 1e-12f)
        p.angle = std::atan2(m.m[5], m.m[4]) - PI * 0.5f;
    return p;
}

/// What is left of a world matrix once its frame is taken out: scale,
/// mirroring and skew, with no translation.
inline Affine2 ResidualOf(const Matrix4x4& m, float angle) {
    Affine2 linear = Affine2::FromMatrix(m);
    linear.tx = linear.ty = 0;
    return Affine2::Rotation(-angle) * linear;
}

inline b2Transform ToB2(const Pose2& p) { return b2Transform(ToB2(p.position), b2Rot(p.angle)); }

}  // namespace engine::detail
