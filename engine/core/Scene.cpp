#include "engine/core/Scene.hpp"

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
    std::unique_ptr<SceneObject> out = std::move(_objects[i]);
    _objects.erase(_objects.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < _objects.size(); ++k) _objects[k]->_sceneIndex = k;
    return out;
}

}  // namespace engine
