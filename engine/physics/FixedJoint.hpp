#pragma once
// Welds the two bodies together at the anchor. A frequency above 0 lets the
// weld turn a little like a spring.

#include <string_view>

#include "engine/physics/Joint.hpp"

namespace engine {

class FixedJoint final : public Joint {
public:
    float dampingRatio() const { return _dampingRatio; }
    void SetDampingRatio(float value);
    /// Hertz; 0 is rigid.
    float frequency() const { return _frequency; }
    void SetFrequency(float value);

    static void DescribeFields(FieldTable<FixedJoint>& fields) {
        Joint::DescribeFields(fields.Base<Joint>());
        fields.Add("_dampingRatio", &FixedJoint::_dampingRatio).Add("_frequency", &FixedJoint::_frequency);
    }

protected:
    b2Joint* Create(b2World& world, const Bodies& bodies) override;
    void ApplySettings() override;

private:
    float _dampingRatio = 0;
    float _frequency = 0;
};

}  // namespace engine
