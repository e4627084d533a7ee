#pragma once
// Small value types of the 2D physics layer: body settings, joint motor and
// limit records and query filters. Units: metres, seconds, degrees
// (counter-clockwise), kilograms, newtons.

#include <cstdint>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Math.hpp"

namespace engine {

enum class RigidbodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

/// How a body is drawn between fixed steps. Interpolation never moves the
/// transform itself: renderers ask Physics::RenderMatrix for the pose to draw.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

enum class ForceMode { Force = 0, Impulse = 1 };

/// A joint motor. For a slider, maxMotorTorque is the maximum force (N).
struct JointMotor {
    /// Degrees per second for hinges and wheels, metres per second for sliders.
    float motorSpeed = 0;
    /// N·m (hinge, wheel) or N (slider).
    float maxMotorTorque = 10000;

    static void DescribeFields(FieldTable<JointMotor>& fields) {
        fields.Add("motorSpeed", &JointMotor::motorSpeed).Add("maxMotorTorque", &JointMotor::maxMotorTorque);
    }
    bool operator==(const JointMotor&) const = default;
};

/// Hinge limits in degrees, measured like HingeJoint::jointAngle.
struct JointAngleLimits {
    float min = 0;
    float max = 0;

    static void DescribeFields(FieldTable<JointAngleLimits>& fields) {
        fields.Add("min", &JointAngleLimits::min).Add("max", &JointAngleLimits::max);
    }
    bool operator==(const JointAngleLimits&) const = default;
};

/// Slider limits in metres, measured like SliderJoint::jointTranslation.
struct JointTranslationLimits {
    float min = 0;
    float max = 0;

    static void DescribeFields(FieldTable<JointTranslationLimits>& fields) {
        fields.Add("min", &JointTranslationLimits::min).Add("max", &JointTranslationLimits::max);
    }
    bool operator==(const JointTranslationLimits&) const = default;
};

/// A wheel's suspension spring. A frequency of 0 or less holds the wheel
/// rigidly on its axle instead of letting it slide free.
struct JointSuspension {
    float dampingRatio = 0.7f;
    /// Hertz.
    float frequency = 2.0f;
    /// Direction of the suspension axis in degrees, in the connected body's
    /// local frame (the world's when there is none); 90 is that frame's up.
    float angle = 90.0f;

    static void DescribeFields(FieldTable<JointSuspension>& fields) {
        fields.Add("dampingRatio", &JointSuspension::dampingRatio)
            .Add("frequency", &JointSuspension::frequency)
            .Add("angle", &JointSuspension::angle);
    }
    bool operator==(const JointSuspension&) const = default;
};

/// Which colliders an overlap query reports. The default filter takes every
/// layer and leaves trigger colliders out.
struct ContactFilter {
    bool useTriggers = false;
    bool useLayerMask = false;
    std::int32_t layerMask = -1;

    /// Everything, triggers included.
    static ContactFilter NoFilter() {
        ContactFilter f;
        f.useTriggers = true;
        return f;
    }
    void SetLayerMask(std::int32_t mask) {
        useLayerMask = true;
        layerMask = mask;
    }
};

}  // namespace engine
