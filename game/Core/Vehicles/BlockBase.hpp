#pragma once
// A block of a vehicle: its type, its ordered link points and wheel mounts,
// its flip and chunk flags, its sprites and collider, and the rigid body it
// may carry. The point order is save data: vehicle texts store positions in
// these lists, so a template's order must never change.

#include <cstdint>
#include <vector>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/PhysicsMaterial.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "game/Static/BlockType.hpp"

namespace engine {
class Collider;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockConnectionPoint;
class WheelConnectionPoint;

class BlockBase : public engine::Behaviour {
public:
    static constexpr float BLINK_SECONDS = 0.3f;

    static void DescribeFields(engine::FieldTable<BlockBase>& fields);

    /// The block's id within its vehicle.
    std::int32_t id() const { return _id; }
    bool isFlipped() const { return _isFlipped; }
    /// Member of the rigid group of another block.
    bool isChunked() const { return _isChunked; }
    Static::BlockType blockType() const { return _blockType; }
    /// The live lists, in template order.
    const std::vector<engine::Handle<BlockConnectionPoint>>& blockConnectionPoints() const {
        return _blockConnectionPoints;
    }
    const std::vector<engine::Handle<WheelConnectionPoint>>& wheelConnectionPoints() const {
        return _wheelConnectionPoints;
    }
    /// The block's own body, or null.
    engine::Rigidbody* rigidbody() const;
    engine::Collider* collider() const;

    void Initialize(std::int32_t id) { _id = id; }
    /// Local scale (1, -1, 1) when flipped and (1, 1, 1) otherwise, whatever
    /// it was before.
    void SetFlipped(bool value);
    void SetChunked(bool value) { _isChunked = value; }
    /// Tints every sprite of the block.
    void SetColor(engine::Color color);
    /// Flashes every sprite: a colour tween from the colour back to white in
    /// BLINK_SECONDS, with the default easing. Tweens already running go on.
    void Blink(engine::Color color);

    /// Adds a body when the block has none: interpolated, with the block's
    /// physics material, everything else at the physics defaults.
    void AddRigidbody();
    /// Destroys the body at once.
    void RemoveRigidbody();
    /// Destroys at once every joint on the block's own object (joints on
    /// other objects that point at its body are left alone).
    void RemoveJoints();
    // These do nothing for a block without a body.
    void SetSimulationEnabled(bool value);
    void SetRigidbodyType(engine::RigidbodyType type);
    void SetMass(float value);
    void AddMass(float value);

    /// Frees the linked neighbours at once (both sides), deletes the wheels
    /// mounted here and destroys the block at the end of the frame. The
    /// caller removes it from the vehicle's lists first.
    void Delete();

protected:
    /// Numbers the points by their list positions, overwriting whatever the
    /// template held.
    void OnCreated() override;

private:
    std::int32_t _id = 0;
    bool _isFlipped = false;
    bool _isChunked = false;
    Static::BlockType _blockType = Static::BlockType::Base;
    engine::ConfigRef<engine::PhysicsMaterial> _physicsMaterial;
    std::vector<engine::Handle<BlockConnectionPoint>> _blockConnectionPoints;
    std::vector<engine::Handle<WheelConnectionPoint>> _wheelConnectionPoints;
    std::vector<engine::Handle<engine::SpriteRenderer>> _sprites;
    engine::Handle<engine::Collider> _collider;
    engine::Handle<engine::Rigidbody> _rigidbody;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
