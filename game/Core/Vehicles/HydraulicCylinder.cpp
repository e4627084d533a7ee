/*
 * Joins a cylinder to the two sides of a split vehicle and drives its piston. The vehicle makes
 * the weld and the slider once the bodies they connect to exist, then switches the drive on. From
 * then on each update turns direction and speed into motor speed and places the piston part. Once
 * the joints are destroyed the slider handle reads null and updates do nothing.
 */
#include "game/Core/Vehicles/HydraulicCylinder.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SliderJoint.hpp"
#include "game/Core/Vehicles/ActuatorJoints.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

void HydraulicCylinder::DescribeFields(engine::FieldTable<HydraulicCylinder>& fields) {
    DynamicBlockBase::DescribeFields(fields.Base<DynamicBlockBase>());
    fields.Add("_part", &HydraulicCylinder::_part).Add("_childCollider", &HydraulicCylinder::_childCollider);
}

engine::SliderJoint* HydraulicCylinder::sliderJoint() const { return _sliderJoint.Get(); }
engine::FixedJoint* HydraulicCylinder::fixedJoint() const { return _fixedJoint.Get(); }

void HydraulicCylinder::SetEnabled(bool value) {
    DynamicBlockBase::SetEnabled(value);
    if (engine::Collider* child = _childCollider.Get()) child->engine::Behaviour::SetEnabled(true);
}

void HydraulicCylinder::CreateFixedJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock) {
    if (!connectionPoint || !connectedBlock) return;
    _fixedJoint = ActuatorJoints::CreateFixedJoint(*this, *connectionPoint, *connectedBlock);
}

void HydraulicCylinder::CreateSliderJoint(BlockConnectionPoint* connectionPoint, BlockBase* connectedBlock) {
    if (!connectionPoint || !connectedBlock) return;
    auto* slider = sceneObject().AddComponent<engine::SliderJoint>();
    _sliderJoint = slider;
    slider->SetEnableCollision(true);
    // The connected anchor is worked out below, so the joint must not derive its own.
    slider->SetAutoConfigureConnectedAnchor(false);
    slider->SetAngle(0);
    slider->SetAnchor(SLIDER_ANCHOR);
    slider->SetUseMotor(true);
    slider->SetUseLimits(true);
    slider->SetLimits({MIN_TRANSLATION, MAX_TRANSLATION});
    engine::Vector2 connectedAnchor{};
    // connectedBlock is the parent of the neighbouring chunk and may not be the linked block
    // itself, so the linked point's world position is converted to the parent's frame.
    if (BlockConnectionPoint* linked = connectionPoint->connectedPoint())
        connectedAnchor = ActuatorJoints::InFrameOf(connectedBlock->transform(), linked->transform().position(), true);
    slider->SetConnectedBody(connectedBlock->rigidbody());
    slider->SetConnectedAnchor(connectedAnchor);
}

void HydraulicCylinder::OnUpdate() {
    engine::SliderJoint* slider = sliderJoint();
    if (!_isEnabled || !slider) return;
    // Editing the current motor keeps its other settings; direction -1 at speed 2 gives -2.
    engine::JointMotor motor = slider->motor();
    motor.motorSpeed = _direction * _speed;
    slider->SetMotor(motor);
    if (engine::Transform* p = part()) p->SetLocalPosition({slider->jointTranslation(), 0, 0});
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
