#pragma once
// One entry of the window template registry: the window class's short name
// and its template, loaded on first use.

#include <string>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"

namespace Tavelic::UI::Providers {

template <typename T>
struct WindowReference {
    /// The class name without namespace, for example "LevelWindow".
    std::string id;
    engine::LazyRef<T> reference;

    static void DescribeFields(engine::FieldTable<WindowReference>& fields) {
        fields.Add("id", &WindowReference::id).Add("reference", &WindowReference::reference);
    }
};

}  // namespace Tavelic::UI::Providers
