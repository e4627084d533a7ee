#pragma once
// Component lookups for the UI's per-frame walks (canvas roots, canvas
// groups, layout controllers). Whether a component class is a T is found
// once per class (by exact type) instead of a dynamic_cast per component
// per walk; the answers are the same as GetComponent's.

#include <typeinfo>
#include <unordered_map>

#include "engine/core/SceneObject.hpp"

namespace engine::ui_detail {

template <typename T>
bool IsA(const Component& c) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it != known.end()) return it->second;
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known.emplace(type, is);
    return is;
}

/// The object's first T, as SceneObject::GetComponent<T>.
template <typename T>
T* FirstComponent(const SceneObject& o) {
    for (const auto& c : o.components())
        if (c && IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine::ui_detail
