#pragma once
// Decides which colliders pointer events can reach: only those on layers in
// the event mask (bit i = layer i).

#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.hpp"

namespace engine {

template <typename T>
class FieldTable;

class PhysicsRaycaster : public Behaviour {
public:
    static void DescribeFields(FieldTable<PhysicsRaycaster>& fields);
    std::int32_t eventMask() const { return _eventMask; }
    void SetEventMask(std::int32_t mask) { _eventMask = mask; }

private:
    std::int32_t _eventMask = -1;
};

}  // namespace engine
