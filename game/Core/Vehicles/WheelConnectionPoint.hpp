#pragma once
// A place on a block where a wheel can be mounted (a child object of the
// block). The mount and the wheel name each other; Connect and Disconnect
// change this side only.

#include <cstdint>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"

namespace Tavelic::Haulstead::Core::Vehicles {

class BlockBase;
class WheelBase;

class WheelConnectionPoint : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<WheelConnectionPoint>& fields);

    /// Position in the block's wheelConnectionPoints; stored in vehicle texts.
    std::int32_t index() const { return _index; }
    BlockBase* block() const;
    /// The mounted wheel, or null (also once it is destroyed).
    WheelBase* wheel() const;
    bool isEmpty() const;

    /// Set by the owning block when it is created.
    void Initialize(std::int32_t index) { _index = index; }
    void Connect(WheelBase* value);
    void Disconnect() { _wheel = nullptr; }

private:
    std::int32_t _index = 0;
    engine::Handle<BlockBase> _block;
    engine::Handle<WheelBase> _wheel;
};

}  // namespace Tavelic::Haulstead::Core::Vehicles
