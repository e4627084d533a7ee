#pragma once
// Holds a wheel (this object's body) on the connected body: the wheel turns
// freely, rides a suspension spring along the suspension axis, and can be
// driven by a motor. A suspension frequency of 0 holds the wheel rigidly.

#include <string_view>

#include "engine/physics/Joint.hpp"

namespace engine {

class WheelJoint final : public Joint {
public:
    JointSuspension suspension() const { return _suspension; }
    void SetSuspension(JointSuspension value);
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool value);
    /// Degrees per second; positive rolls the wheel clockwise.
    JointMotor motor() const { return _motor; }
    void SetMotor(JointMotor value);

    /// Compression of the suspension along its axis, metres.
    float jointTranslation() const;
    /// Metres per second along the axis.
    float jointLinearSpeed() const;
    /// Degrees per second (clockwise turn of the wheel is positive).
    float jointSpeed() const;
    /// Degrees (same sense as jointSpeed).
    float jointAngle() const;

    static void DescribeFields(FieldTable<WheelJoint>& fields) {
        Joint::DescribeFields(fields.Base<Joint>());
        fields.Add("_suspension", &WheelJoint::_suspension)
            .Add("_useMotor", &WheelJoint::_useMotor)
            .Add("_motor", &WheelJoint::_motor);
    }

protected:
    b2Joint* Create(b2World& world, const Bodies& bodies) override;
    void ApplySettings() override;
    bool ownIsBodyB() const override { return true; }

private:
    JointSuspension _suspension;
    bool _useMotor = false;
    JointMotor _motor;
};

}  // namespace engine
