#pragma once
// The window template registry the game uses: a configuration asset that
// lists one template per window class, keyed by the class's short name.
// Templates are loaded on first use and then kept.
//
//   {"type": "LazyWindowsProvider", "fields": {"_windows": [
//       {"id": "LoadingWindow", "reference": {"template": "Templates/UI/LoadingWindow"}}]}}

#include <string_view>
#include <vector>

#include "engine/assets/ConfigAsset.hpp"
#include "framework/UI/Providers/IWindowsProvider.hpp"
#include "framework/UI/Providers/WindowReference.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::UI::Providers {

class LazyWindowsProvider : public engine::ConfigAsset, public IWindowsProvider {
public:
    static void DescribeFields(engine::FieldTable<LazyWindowsProvider>& fields);

    using IWindowsProvider::Instantiate;
    /// Copies the template of the first entry whose id is the class's short
    /// name (exact comparison), names the copy after the class and hands its
    /// window over. No entry, a template that cannot be loaded, or a window
    /// of another class: logged, and onComplete never runs.
    void Instantiate(const WindowClass& windowClass, std::function<void(Windows::IWindow& window)> onComplete) override;
    void Destroy(Windows::IWindow* window) override;

    const std::vector<WindowReference<Windows::WindowBase>>& windows() const { return _windows; }
    /// For registries built by code.
    void SetWindows(std::vector<WindowReference<Windows::WindowBase>> windows) { _windows = std::move(windows); }

private:
    std::vector<WindowReference<Windows::WindowBase>> _windows;
};

}  // namespace Tavelic::UI::Providers
