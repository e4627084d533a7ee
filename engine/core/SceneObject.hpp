#pragma once
// An entity of a scene: a name, an active flag, a layer, one transform and
// any number of components. Objects are owned by their scene; everything
// else holds a Handle.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    /// Activation runs creation and enable hooks below this object; it may
    /// be called from any hook.
    void SetActive(bool active);

    int layer() const { return _layer; }
    /// Layers are 0-31; other values are refused with an error log entry.
    void SetLayer(int layer);
    /// Bumped whenever any object's layer changes (physics compares it).
    static unsigned long long layerChangeStamp();

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    /// Adds a component and runs its creation hook before returning (when
    /// the object is active).
    template <std::derived_from<Component> T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    /// Replaces the plain transform with a derived one (e.g. a rect
    /// transform), keeping pose, hierarchy and handles to the object.
    template <std::derived_from<Transform> T>
    T* ReplaceTransform() {
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    }

    /// First component of the type (including the transform), or nullptr.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Depth first, this object first; inactive objects are skipped unless
    /// asked for.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform->children())
            if (auto* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// This object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (Transform* t = _transform; t; t = t->parent())
            if (auto* c = t->sceneObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    /// Whether the object has ever been active in the hierarchy.
    bool hasBeenActive() const { return _hasBeenActive; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    SceneObject(std::string name, Scene* scene);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : _transform->children()) child->sceneObject().CollectInChildren(out, includeInactive);
    }
    /// Recomputes activeInHierarchy here and below, running hooks.
    void RefreshActive();

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _hasBeenActive = false;
    int _layer = 0;
    Scene* _scene = nullptr;
    std::size_t _sceneIndex = 0;  // position in the scene's object list
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the transform
};

template <typename T>
T* Component::GetComponent() const {
    return _sceneObject->GetComponent<T>();
}

}  // namespace engine
