#pragma once
// Lets the connected body turn about the anchor, with an optional motor and
// angle limits. jointAngle starts at 0 when the joint is made.

#include <string_view>

#include "engine/physics/Joint.hpp"

namespace engine {

class HingeJoint final : public Joint {
public:
    bool useMotor() const { return _useMotor; }
    void SetUseMotor(bool value);
    JointMotor motor() const { return _motor; }
    void SetMotor(JointMotor value);
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool value);
    /// Degrees; a minimum above the maximum is swapped.
    JointAngleLimits limits() const { return _limits; }
    void SetLimits(JointAngleLimits value);

    /// Degrees turned since the joint was made (0 without a joint).
    float jointAngle() const;
    /// Degrees per second.
    float jointSpeed() const;

    static void DescribeFields(FieldTable<HingeJoint>& fields) {
        Joint::DescribeFields(fields.Base<Joint>());
        fields.Add("_useMotor", &HingeJoint::_useMotor)
            .Add("_motor", &HingeJoint::_motor)
            .Add("_useLimits", &HingeJoint::_useLimits)
            .Add("_limits", &HingeJoint::_limits);
    }

protected:
    b2Joint* Create(b2World& world, const Bodies& bodies) override;
    void ApplySettings() override;

private:
    bool _useMotor = false;
    JointMotor _motor;
    bool _useLimits = false;
    JointAngleLimits _limits;
};

}  // namespace engine
