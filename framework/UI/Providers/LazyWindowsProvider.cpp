/*
 * Opens windows from a list of named template references, resolving a reference only when its
 * window is asked for. Instantiate finds the entry by class name, gets the template and passes it
 * to the shared helper that makes the window. Each failure before that point is logged and ends
 * the call without onComplete.
 */
#include "framework/UI/Providers/LazyWindowsProvider.hpp"

#include <exception>
#include <string>

#include "engine/assets/JSON.hpp"
#include "engine/core/Log.hpp"
#include "framework/UI/Providers/WindowTemplates.hpp"

namespace Tavelic::UI::Providers {

void LazyWindowsProvider::DescribeFields(engine::FieldTable<LazyWindowsProvider>& fields) {
    fields.Add("_windows", &LazyWindowsProvider::_windows);
}

void LazyWindowsProvider::Instantiate(const WindowClass& windowClass,
                                      std::function<void(Windows::IWindow& window)> onComplete) {
    const WindowReference<Windows::WindowBase>* entry = nullptr;
    // The first match wins, so a later entry with the same id is not reached.
    for (const auto& w : _windows)
        if (w.id == windowClass.name) {
            entry = &w;
            break;
        }
    if (!entry) {
        engine::Log::Error("LazyWindowsProvider.Instantiate: no template registered for " + windowClass.name);
        return;
    }
    // Declared outside the try block so that the reference is held until InstantiateWindow
    // returns.
    engine::TemplateRef<Windows::WindowBase> source;
    try {
        source = entry->reference.Get();
    } catch (const std::exception& e) {
        // Missing, malformed, or a root without a window component.
        engine::Log::Error("LazyWindowsProvider.Instantiate: " + windowClass.name + ": " + e.what());
        return;
    }
    // Get can also return an empty reference without throwing, and it is dereferenced below.
    if (!source) {
        engine::Log::Error("LazyWindowsProvider.Instantiate: the entry for " + windowClass.name + " has no template");
        return;
    }
    detail::InstantiateWindow(*source, windowClass, "LazyWindowsProvider", onComplete);
}

void LazyWindowsProvider::Destroy(Windows::IWindow* window) { detail::DestroyWindow(window); }

}  // namespace Tavelic::UI::Providers
