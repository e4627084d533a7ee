/*
 * Answers for the transform, name and active state through the owning scene object, so
 * _sceneObject must be set first.
 */
#include "engine/core/Component.hpp"

#include "engine/core/SceneObject.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _sceneObject->transform(); }
const std::string& Component::name() const { return _sceneObject->name(); }

bool Component::isActiveAndEnabled() const { return isEnabledSelf() && _sceneObject->activeInHierarchy(); }

}  // namespace engine
