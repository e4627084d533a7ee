/*
 * Gives each engine object a registry slot for its lifetime and turns type information into
 * readable class names. Construction takes a slot and copies its generation; destruction advances
 * that generation, which makes older handles stale even when the slot is reused.
 */
#include "engine/core/Object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace detail {

std::uint32_t ObjectRegistry::Add(Object* object, std::uint32_t& generation) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    _slots[slot].object = object;
    generation = _slots[slot].generation;
    return slot;
}

void ObjectRegistry::Remove(std::uint32_t slot) {
    ObjectSlot& s = _slots[slot];
    s.object = nullptr;
    // Generation 0 is reserved for empty handles.
    if (++s.generation == 0) s.generation = 1;
    _free.push_back(slot);
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc buffer, hence free as the deleter; on failure the raw name is
    // used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace detail

namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++) { _slot = detail::ObjectRegistry::Add(this, _generation); }

// Runs after the derived destructors' bodies, so handles still resolve while those execute.
Object::~Object() { detail::ObjectRegistry::Remove(_slot); }

std::string Object::className() const {
    std::string full = detail::DemangledName(typeid(*this));
    auto template_pos = full.find('<');
    auto scope = full.rfind("::", template_pos);
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace engine
