#pragma once
// Lets the connected body slide along an axis through the anchor, without
// turning, with an optional motor and translation limits.

#include <string_view>

#include "engine/physics/Joint.hpp"

namespace engine {

class SliderJoint final : public Joint {
public:
    /// Direction of the axis in degrees, in this object's local frame.
    float angle() const { return _angle; }
    void SetAngle(float degrees);
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool value);
    /// Speed in metres per second; maxMotorTorque is the force in newtons.
    JointMotor motor() const { return _motor; }
    void SetMotor(JointMotor value);
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool value);
    JointTranslationLimits limits() const { return _limits; }
    void SetLimits(JointTranslationLimits value);

    /// How far the connected anchor is from the anchor along the axis, in
    /// metres (0 without a joint).
    float jointTranslation() const;
    /// Metres per second.
    float jointSpeed() const;

    static void DescribeFields(FieldTable<SliderJoint>& fields) {
        Joint::DescribeFields(fields.Base<Joint>());
        fields.Add("_angle", &SliderJoint::_angle)
            .Add("_useMotor", &SliderJoint::_useMotor)
            .Add("_motor", &SliderJoint::_motor)
            .Add("_useLimits", &SliderJoint::_useLimits)
            .Add("_limits", &SliderJoint::_limits);
    }

protected:
    b2Joint* Create(b2World& world, const Bodies& bodies) override;
    void ApplySettings() override;

private:
    float _angle = 0;
    bool _useMotor = false;
    JointMotor _motor;
    bool _useLimits = false;
    JointTranslationLimits _limits;
};

}  // namespace engine
