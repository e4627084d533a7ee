/*
 * Turns a loaded template into a live window and later destroys it. The copy is made before the
 * class check, because the check needs a real component to test; only a copy that passes reaches
 * the callback.
 */
#include "framework/UI/Providers/WindowTemplates.hpp"

#include <string>

#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::UI::Providers::detail {

bool InstantiateWindow(const engine::TemplateAsset& source, const WindowClass& windowClass, std::string_view provider,
                       const std::function<void(Windows::IWindow&)>& onComplete) {
    engine::SceneObject& copy = engine::Instantiate(source);
    auto* window = copy.GetComponent<Windows::WindowBase>();
    if (!window || !windowClass.Matches(*window)) {
        engine::Log::Error(std::string(provider) + ".Instantiate: the template " + source.path() + " holds " +
                           (window ? "a " + window->className() : std::string("no window")) + ", not a " +
                           windowClass.name);
        // Off screen at once; the object itself goes at the end of the frame.
        copy.SetActive(false);
        engine::Destroy(copy);
        return false;
    }
    // Renamed before the callback, so the opener already sees the final name. Matches also accepts
    // derived classes, and such a window still gets the name of the class asked for.
    copy.SetName(windowClass.name);
    if (onComplete) onComplete(*window);
    return true;
}

void DestroyWindow(Windows::IWindow* window) {
    if (!window) return;
    engine::Destroy(window->transform().sceneObject());
}

}  // namespace Tavelic::UI::Providers::detail
