#pragma once
// The hydraulic cylinder: its piston slides out along the block's local x
// axis. Point 0 is its fixed side. While the vehicle is split around it, a
// fixed joint holds point 0's side and a motor slider drives point 1's
// side; the piston part follows the slider's translation every frame.

#include "engine/core/Transform.hpp"
#include "game/Core/Vehicles/DynamicBlockBase.hpp"

namespace engine {
class Collider;
class FixedJoint;
class SliderJoint;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockConnectionPoint;

class HydraulicCylinder : public DynamicBlockBase {
public:
    /// Where the slider sits on the cylinder, in its own frame.
    static constexpr engine::Vector2 SLIDER_ANCHOR{1.004f, 0};
    /// How far the piston goes out, metres.
    static constexpr float MIN_TRANSLATION = 0;
    static constexpr float MAX_TRANSLATION = 1.5f;

    static void DescribeFields(engine::FieldTable<HydraulicCylinder>& fields);

    /// The piston part, a child of the block.
    engine::Transform* part() const { return _part.Get(); }
    engine::SliderJoint* sliderJoint() const;
    engine::FixedJoint* fixedJoint() const;

    /// Switches the child collider on, for either value.
    void SetEnabled(bool value) override;

    /// A weld at connectionPoint to connectedBlock's body.
    void CreateFixedJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock);
    /// The motor slider along the cylinder's x axis to connectedBlock's body,
    /// limited to MIN_TRANSLATION..MAX_TRANSLATION.
    void CreateSliderJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock);

protected:
    void OnUpdate() override;

private:
    engine::Handle<engine::Transform> _part;
    engine::Handle<engine::Collider> _childCollider;
    engine::Handle<engine::SliderJoint> _sliderJoint;
    engine::Handle<engine::FixedJoint> _fixedJoint;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
