#pragma once
// Copies of templates and of live objects.
//
// Every object and component of the copy is made inside a construction
// scope, fields are applied, references within the hierarchy point at the
// copy's own objects, and then the creation hooks (OnCreated) run before
// Instantiate returns; objects that are inactive get theirs at their first
// activation. The copy is named like the original (no suffix) and lands
// under parent, or at the root of the active scene.
//
// A live object is copied through the field tables: what is not a field is
// not copied. References from the copied hierarchy to objects outside it
// keep pointing at those objects. Every component class of the original
// must be registered.

#include <concepts>
#include <type_traits>

#include "engine/assets/References.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

/// The copy keeps the template root's local pose, relative to parent.
SceneObject& Instantiate(const TemplateAsset& source, Transform* parent = nullptr);
/// The copy's root is placed at the world pose (its scale stays).
SceneObject& Instantiate(const TemplateAsset& source, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

/// The copy's root T (the root object for T = SceneObject). Throws
/// std::invalid_argument for an empty reference.
template <typename T>
T* Instantiate(const TemplateRef<T>& source, Transform* parent = nullptr);
template <typename T>
T* Instantiate(const TemplateRef<T>& source, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

/// A copy of a live object and everything below it, keeping its local pose.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// Copies the component's object (and everything below it) and returns the
/// copy's corresponding component.
template <typename T>
requires std::derived_from<T, Component> T* Instantiate(const T& component, Transform* parent = nullptr);

namespace detail {
const TemplateAsset& RequireTemplate(const std::shared_ptr<const TemplateAsset>& asset);
Component& InstantiateComponent(const Component& component, Transform* parent);
}  // namespace detail

template <typename T>
T* Instantiate(const TemplateRef<T>& source, Transform* parent) {
    SceneObject& root = Instantiate(detail::RequireTemplate(source.shared()), parent);
    if constexpr (std::is_same_v<T, SceneObject>)
        return &root;
    else
        return root.GetComponent<T>();
}

template <typename T>
T* Instantiate(const TemplateRef<T>& source, Vector3 position, Quaternion rotation, Transform* parent) {
    SceneObject& root = Instantiate(detail::RequireTemplate(source.shared()), position, rotation, parent);
    if constexpr (std::is_same_v<T, SceneObject>)
        return &root;
    else
        return root.GetComponent<T>();
}

template <typename T>
requires std::derived_from<T, Component> T* Instantiate(const T& component, Transform* parent) {
    return dynamic_cast<T*>(&detail::InstantiateComponent(component, parent));
}

}  // namespace engine
