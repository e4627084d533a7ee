#pragma once
// Creates the scene objects that carry module components.

#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace Tavelic::Helpers {

class SceneObjectHelper {
public:
    SceneObjectHelper() = delete;

    /// A new object named `name`, or after T's short class name when no name
    /// is given (an empty name stays empty), carrying a new T.
    template <typename T>
        requires std::is_base_of_v<engine::Component, T>
    static T* Create(std::optional<std::string> name = std::nullopt) {
        engine::SceneObject& o = engine::CreateSceneObject(name ? *name : engine::ShortClassName<T>());
        return o.AddComponent<T>();
    }

    /// As Create, then the object survives scene loads.
    template <typename T>
        requires std::is_base_of_v<engine::Component, T>
    static T* CreateDontDestroy(std::optional<std::string> name = std::nullopt) {
        T* c = Create<T>(std::move(name));
        engine::DontDestroyOnLoad(c->sceneObject());
        return c;
    }
};

}  // namespace Tavelic::Helpers
