#pragma once
// A window class as a value, so the manager and the providers can work
// behind virtual calls: its short name (the key of the template registry)
// and the test "is this window of the class, or of one derived from it".

#include <concepts>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI {

/// Window classes are components that implement IWindow.
template <typename T>
concept WindowType = std::derived_from<T, Windows::IWindow> && std::derived_from<T, engine::Component>;

struct WindowClass {
    /// Short class name, without namespace ("LevelWindow").
    std::string name;
    bool (*isA)(const Windows::IWindow& window) = nullptr;

    bool Matches(const Windows::IWindow& window) const { return isA && isA(window); }

    template <WindowType T>
    static const WindowClass& Of() {
        static const WindowClass windowClass{engine::ShortClassName<T>(), [](const Windows::IWindow& window) {
                                                 return dynamic_cast<const T*>(&window) != nullptr;
                                             }};
        return windowClass;
    }
};

}  // namespace Tavelic::UI
