#pragma once
// Components live on scene objects. A plain Component has no enabled flag
// and no per-frame calls; Behaviour (Behaviour.hpp) adds both. The engine's
// own components (bodies, colliders, renderers) use the notification hooks
// below to follow their object's life.

#include <string>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class SceneObject;
class Transform;
class Runtime;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *_sceneObject; }
    Transform& transform() const;
    const std::string& name() const;

    /// True for a component whose hooks may run: always for a plain
    /// component, the enabled flag for a Behaviour.
    virtual bool isEnabledSelf() const { return true; }
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    /// Whether the creation hook has run.
    bool isCreated() const { return _created; }

protected:
    Component() = default;

    /// The creation hook: once, after the authored fields are applied and
    /// before the caller of instantiate or add-component continues (for an
    /// object that is inactive: at its first activation).
    virtual void OnCreated() {}
    /// The component became enabled and active in the hierarchy.
    virtual void OnEnabled() {}
    /// The reverse of OnEnabled; also runs before OnDestroyed.
    virtual void OnDisabled() {}
    /// The component is about to be freed (only if OnCreated ran).
    virtual void OnDestroyed() {}
    /// The transform's parent changed (this object or an ancestor).
    virtual void OnTransformParentChanged() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class Transform;
    SceneObject* _sceneObject = nullptr;
    bool _created = false;
    bool _enabledNotified = false;  // OnEnabled ran without a matching OnDisabled
};

}  // namespace engine
