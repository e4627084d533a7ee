/*
 * Keeps a scene's objects in an owning list, where each object records its own slot so that no
 * search is needed. Adopt and both Release forms keep that number equal to the position in the
 * list. To free a tree or the whole scene, the objects are collected children first, unlinked,
 * taken out of the list and destroyed in that order.
 */
#include "engine/core/Scene.hpp"

#include <utility>

#include "engine/core/Transform.hpp"

namespace engine {

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(_roots.size());
    for (Transform* t : _roots) out.push_back(&t->sceneObject());
    return out;
}

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object) {
    SceneObject& o = *object;
    o._scene = this;
    o._sceneIndex = _objects.size();
    _objects.push_back(std::move(object));
    return o;
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
    std::size_t i = object._sceneIndex;
    // The recorded slot is not reset on release, so it counts only if the pointer stored there
    // matches too.
    if (i >= _objects.size() || _objects[i].get() != &object) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(_objects[i]);
    _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < _objects.size(); ++k) _objects[k]->_sceneIndex = k;
    return out;
}

std::vector<std::unique_ptr<SceneObject>> Scene::Release(std::span<SceneObject* const> objects) {
    std::vector<std::unique_ptr<SceneObject>> out;
    out.reserve(objects.size());
    for (SceneObject* o : objects) {
        std::size_t i = o->_sceneIndex;
        // Taking an object out leaves a null slot, so one listed twice is passed over the second
        // time.
        if (i < _objects.size() && _objects[i].get() == o) out.push_back(std::move(_objects[i]));
    }
    std::size_t kept = 0;
    // Closes the gaps in order: with slots 1 and 3 of four emptied, slot 2 moves to 1 and the size
    // becomes 2.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (!_objects[i]) continue;
        _objects[i]->_sceneIndex = kept;
        if (kept != i) _objects[kept] = std::move(_objects[i]);
        ++kept;
    }
    _objects.resize(kept);
    return out;
}

void Scene::CollectForFree(Transform& root, std::vector<SceneObject*>& out) {
    // Iterative: a long chain of parents must not run out of stack.
    struct Step {
        Transform* transform;
        std::size_t childrenLeft;
    };
    std::vector<Step> stack{{&root, root._children.size()}};
    while (!stack.empty()) {
        Step& top = stack.back();
        if (top.childrenLeft == 0) {
            out.push_back(&top.transform->sceneObject());
            stack.pop_back();
            continue;
        }
        // Counts down from the end, so a root with children A and B yields B, A, root. The push
        // below may reallocate the stack, after which top must not be used.
        Transform* child = top.transform->_children[--top.childrenLeft];
        stack.push_back({child, child->_children.size()});
    }
}

void Scene::Free(std::span<SceneObject* const> order) {
    // Each object is freed with no parent and no children, as if it had been
    // detached on its own; unlinking everything first avoids a search of a
    // sibling list per object.
    for (SceneObject* o : order) {
        o->_transform->_children.clear();
        o->_transform->_parent = nullptr;
    }
    std::vector<std::unique_ptr<SceneObject>> owned = Release(order);
    // A vector's own destruction order is unspecified, so each object is reset in turn.
    for (std::unique_ptr<SceneObject>& o : owned) o.reset();
}

void Scene::FreeTree(SceneObject& root) {
    std::vector<SceneObject*> order;
    CollectForFree(root.transform(), order);
    // Free only clears links held by the tree's own objects, so the root must leave its sibling
    // list first.
    root.transform().Detach();
    Free(order);
}

void Scene::FreeAll() {
    std::vector<SceneObject*> order;
    order.reserve(_objects.size());
    for (Transform* t : _roots) CollectForFree(*t, order);
    _roots.clear();
    Free(order);
    // Objects that no tree reached (none should be left) go too, last first.
    while (!_objects.empty()) {
        std::unique_ptr<SceneObject> rest = std::move(_objects.back());
        _objects.pop_back();
        rest->_transform->_children.clear();
        rest->_transform->_parent = nullptr;
    }
    _roots.clear();
}

}  // namespace engine
