#pragma once
// A place on a block where another block can be linked: a child object of
// the block whose position and right axis (local x) the assembly and the
// editor align blocks by. Links are held on both sides; Connect and
// Disconnect change this side only, so callers set both.

#include <cstdint>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockBase;

class BlockConnectionPoint : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<BlockConnectionPoint>& fields);

    /// Position in the block's blockConnectionPoints; stored in vehicle texts.
    std::int32_t index() const { return _index; }
    BlockBase* block() const;
    /// The linked point of another block, or null (also once it is destroyed).
    BlockConnectionPoint* connectedPoint() const { return _connectedPoint.Get(); }
    /// No linked point, or the linked point's object has been destroyed.
    bool isEmpty() const { return !_connectedPoint; }
    /// The block of the linked point, or null.
    BlockBase* connectedBlock() const;

    /// Set by the owning block when it is created.
    void Initialize(std::int32_t index) { _index = index; }
    void Connect(BlockConnectionPoint* value) { _connectedPoint = value; }
    void Disconnect() { _connectedPoint = nullptr; }

private:
    std::int32_t _index = 0;
    engine::Handle<BlockBase> _block;
    engine::Handle<BlockConnectionPoint> _connectedPoint;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
