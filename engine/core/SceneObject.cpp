/*
 * Builds scene objects around a transform that is present from construction, and tells the runtime
 * when components arrive or the active state changes. An object is active only when its own flag
 * is set and its parent is active. A change is passed down the tree, parent before children, with
 * the runtime's hooks run at each level.
 */
#include "engine/core/SceneObject.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

namespace {
unsigned long long g_layerStamp = 0;
}  // namespace

SceneObject::SceneObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_sceneObject = this;
    // The transform takes slot 0, which ReplaceTransform relies on.
    _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Components go in reverse order of addition; the transform last.
    while (!_components.empty()) _components.pop_back();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("SceneObject.AddComponent: " + _name + " already has a transform");
        return nullptr;
    }
    Component* raw = component.get();
    // The owner is set and the component stored before the runtime is told, so a creation hook can
    // already reach its object and find itself there.
    raw->_sceneObject = this;
    _components.push_back(std::move(component));
    Runtime::Get().OnComponentAdded(*raw);
    return raw;
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = _transform;
    t->_sceneObject = this;
    // Must come before slot 0 is overwritten, since that destroys the old transform.
    t->TakeOver(*old);
    t->_created = old->_created;
    t->_enabledNotified = old->_enabledNotified;
    _transform = t.get();
    _components[0] = std::move(t);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SceneObject.SetLayer: layer " + std::to_string(layer) + " is outside 0-31 (" + _name + ")");
        return;
    }
    if (layer != _layer) ++g_layerStamp;
    _layer = layer;
}

unsigned long long SceneObject::layerChangeStamp() { return g_layerStamp; }

void SceneObject::RefreshActive() {
    Transform* p = _transform->parent();
    bool now = _activeSelf && (p ? p->sceneObject()._activeInHierarchy : true);
    // Children depend on this value alone, so when it stays the same the whole subtree can be
    // skipped.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Runtime& r = Runtime::Get();
    // A hook may destroy this object, so the handle is tested before any member is touched again.
    Handle<SceneObject> self(this);
    if (now) {
        _hasBeenActive = true;
        r.OnObjectActivated(*this);
    } else {
        r.OnObjectDeactivated(*this);
    }
    if (!self) return;
    // Hooks can reparent or destroy children during the walk, so it runs over a copy made of
    // handles.
    std::vector<Handle<Transform>> children(_transform->children().begin(), _transform->children().end());
    for (auto& c : children)
        if (c) c->sceneObject().RefreshActive();
}

}  // namespace engine
