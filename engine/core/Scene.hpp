#pragma once
// A loaded scene: the owner of its scene objects.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SceneObject.hpp"

namespace engine {

class Scene {
public:
    Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    /// Unique per load; the persistent scene has handle 0.
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    /// Root objects in sibling order.
    const std::vector<Transform*>& rootTransforms() const { return _roots; }
    std::vector<SceneObject*> GetRootObjects() const;
    /// Every object of the scene, in creation order, inactive ones included.
    std::size_t objectCount() const { return _objects.size(); }
    SceneObject& objectAt(std::size_t i) const { return *_objects[i]; }

private:
    friend class Runtime;
    friend class SceneObject;
    friend class Transform;
    SceneObject& Adopt(std::unique_ptr<SceneObject> object);
    /// Null when the object is not (or no longer) in this scene's list.
    std::unique_ptr<SceneObject> Release(SceneObject& object);
    /// Takes these objects out in one pass over the list, in the given order.
    std::vector<std::unique_ptr<SceneObject>> Release(std::span<SceneObject* const> objects);
    /// Frees the tree under this object (every hook has already run).
    void FreeTree(SceneObject& root);
    /// Frees every object of the scene (every hook has already run).
    void FreeAll();
    /// The tree's objects, children before their parent and the last child
    /// first: the order in which a tree is freed.
    static void CollectForFree(Transform& root, std::vector<SceneObject*>& out);
    /// Unlinks and frees the objects in this order. One pass over the list,
    /// so freeing stays linear in the number of objects.
    void Free(std::span<SceneObject* const> order);

    std::string _name;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<Transform*> _roots;
};

}  // namespace engine
