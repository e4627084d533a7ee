#pragma once
// Deactivated copies of a template handed out and taken back, so objects
// need not be created and destroyed each time.
//
// T is a SceneObject or a component class. Scene objects and script
// components (behaviours) are activated when handed out and deactivated and
// parked under the pool's container when taken back; other components are
// copied but otherwise left alone. Idle copies destroyed behind the pool's
// back (a scene load) are skipped, and a container that has gone is made
// again.

#include <concepts>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Instantiate.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace Tavelic::Common {

template <typename T>
    requires std::same_as<T, engine::SceneObject> || std::derived_from<T, engine::Component>
class ObjectPool {
public:
    /// Copies `templateObject` (a live object or component, possibly
    /// inactive) `size` times under `parent`, or under a new container
    /// named "[Pool: T]" when no parent is given.
    explicit ObjectPool(T& templateObject, engine::Transform* parent = nullptr, int size = 1)
        : _templateObject(&templateObject), _parent(parent) {
        if (!_parent) _parent = &MakeContainer();
        for (int i = 0; i < size; ++i) _objects.push_back(engine::Handle<T>(MakeCopy()));
    }

    /// The most recently pushed idle object, or a new copy.
    T* Pop(bool activate = true) {
        T* object = nullptr;
        while (!object && !_objects.empty()) {
            object = _objects.back().Get();
            _objects.pop_back();
        }
        if (!object) object = MakeCopy();
        if (activate)
            if (engine::SceneObject* o = ManagedObject(*object)) o->SetActive(true);
        return object;
    }

    /// Takes an object back (not checked to come from this pool).
    void Push(T* object) {
        if (!engine::Handle<T>(object)) return;
        Reset(*object);
        _objects.push_back(engine::Handle<T>(object));
    }

    /// Destroys the idle objects (at the end of the frame) and forgets them.
    void Clear() {
        for (auto it = _objects.rbegin(); it != _objects.rend(); ++it)
            if (T* object = it->Get())
                if (engine::SceneObject* o = ManagedObject(*object)) engine::Destroy(*o);
        _objects.clear();
    }

    std::size_t idleCount() const { return _objects.size(); }
    engine::Transform* parent() const { return _parent.Get(); }

private:
    /// The scene object the pool activates and parks, or nullptr for kinds
    /// it leaves alone.
    static engine::SceneObject* ManagedObject(T& object) {
        if constexpr (std::same_as<T, engine::SceneObject>) {
            return &object;
        } else if constexpr (std::derived_from<T, engine::Behaviour>) {
            return &object.sceneObject();
        } else {
            return nullptr;
        }
    }

    engine::Transform& MakeContainer() {
        return engine::CreateSceneObject("[Pool: " + engine::ShortClassName<T>() + "]").transform();
    }

    engine::Transform& Container() {
        if (!_parent) _parent = &MakeContainer();
        return *_parent;
    }

    T* MakeCopy() {
        T* copy = nullptr;
        if (!_templateObject) throw std::logic_error("ObjectPool: the template object has been destroyed");
        if constexpr (std::same_as<T, engine::SceneObject>) {
            copy = &engine::Instantiate(*_templateObject, &Container());
        } else {
            copy = engine::Instantiate(*_templateObject, &Container());
        }
        Reset(*copy);
        return copy;
    }

    void Reset(T& object) {
        engine::SceneObject* o = ManagedObject(object);
        if (!o) return;
        o->SetActive(false);
        o->transform().SetParent(&Container(), false);
    }

    engine::Handle<T> _templateObject;
    engine::Handle<engine::Transform> _parent;
    std::vector<engine::Handle<T>> _objects;  // a stack: back is the top
};

}  // namespace Tavelic::Common
