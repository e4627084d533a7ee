/*
 * Manages what changes on a block while its vehicle is assembled, split and made rigid again.
 * Creation numbers the points, because links and saved vehicles refer to them by list position.
 * The body comes and goes: AddRigidbody keeps it in a handle that reads null once the body is
 * destroyed, and the mass, type and simulation setters test that handle, so the vehicle can call
 * them on its whole block list.
 */
#include "game/Core/Vehicles/BlockBase.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/Core/Vehicles/WheelConnectionPoint.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

// Lists template data alone; the id and the flip and chunk flags are set while the vehicle runs.
void BlockBase::DescribeFields(engine::FieldTable<BlockBase>& fields) {
    fields.Add("_blockType", &BlockBase::_blockType)
        .Add("_physicsMaterial", &BlockBase::_physicsMaterial)
        .Add("_blockConnectionPoints", &BlockBase::_blockConnectionPoints)
        .Add("_wheelConnectionPoints", &BlockBase::_wheelConnectionPoints)
        .Add("_sprites", &BlockBase::_sprites)
        .Add("_collider", &BlockBase::_collider)
        .Add("_rigidbody", &BlockBase::_rigidbody);
}

// Empty slots are skipped but still use up a number, so an index matches its list position: with
// slot 1 of three empty, the others get 0 and 2.
void BlockBase::OnCreated() {
    for (std::size_t i = 0; i < _blockConnectionPoints.size(); ++i)
        if (_blockConnectionPoints[i]) _blockConnectionPoints[i]->Initialize(static_cast<std::int32_t>(i));
    for (std::size_t i = 0; i < _wheelConnectionPoints.size(); ++i)
        if (_wheelConnectionPoints[i]) _wheelConnectionPoints[i]->Initialize(static_cast<std::int32_t>(i));
}

engine::Rigidbody* BlockBase::rigidbody() const { return _rigidbody.Get(); }
engine::Collider* BlockBase::collider() const { return _collider.Get(); }

void BlockBase::SetFlipped(bool value) {
    _isFlipped = value;
    transform().SetLocalScale(value ? engine::Vector3(1, -1, 1) : engine::Vector3(1, 1, 1));
}

void BlockBase::SetColor(engine::Color color) {
    for (const auto& sprite : _sprites)
        if (sprite) sprite->SetColor(color);
}

void BlockBase::Blink(engine::Color color) {
    // From makes the given colour the start; the end is white, whatever tint SetColor left.
    for (const auto& sprite : _sprites)
        if (sprite) engine::Tweens::ColorTo(*sprite, engine::Color::white(), BLINK_SECONDS)->From(color);
}

void BlockBase::AddRigidbody() {
    if (_rigidbody) return;
    engine::Rigidbody* body = sceneObject().AddComponent<engine::Rigidbody>();
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    body->SetSharedMaterial(_physicsMaterial);
    _rigidbody = body;
}

// The handle is not cleared here: it reads null after the destruction, which lets AddRigidbody add
// a new body later.
void BlockBase::RemoveRigidbody() {
    // At once: the rigid rebuild that follows must see the block without it.
    if (engine::Rigidbody* body = rigidbody()) engine::DestroyImmediate(*body);
}

void BlockBase::RemoveJoints() {
    for (engine::Joint* joint : sceneObject().GetComponents<engine::Joint>()) engine::DestroyImmediate(*joint);
}

void BlockBase::SetSimulationEnabled(bool value) {
    if (engine::Rigidbody* body = rigidbody()) body->SetSimulated(value);
}

void BlockBase::SetRigidbodyType(engine::RigidbodyType type) {
    if (engine::Rigidbody* body = rigidbody()) body->SetBodyType(type);
}

void BlockBase::SetMass(float value) {
    if (engine::Rigidbody* body = rigidbody()) body->SetMass(value);
}

// Gathers a chunk's weight on its parent, 1 per member: a parent at 1 with three members ends at
// 4.
void BlockBase::AddMass(float value) {
    if (engine::Rigidbody* body = rigidbody()) body->SetMass(body->mass() + value);
}

void BlockBase::Delete() {
    for (const auto& point : _blockConnectionPoints) {
        if (!point || point->isEmpty()) continue;
        // The far side goes first, since this point's own link is the way to reach it.
        point->connectedPoint()->Disconnect();
        point->Disconnect();
    }
    for (const auto& mount : _wheelConnectionPoints) {
        if (!mount || mount->isEmpty()) continue;
        mount->wheel()->Delete();
    }
    engine::Destroy(sceneObject());
}

}  // namespace Tavelic::Haulstead::Core::Vehicles
