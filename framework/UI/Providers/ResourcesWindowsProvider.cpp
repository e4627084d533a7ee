/*
 * Builds a resource path from a window class, loads the template found there and passes it to the
 * shared copy step in WindowTemplates. A missing template or an exception during the lookup is
 * logged and ends the call, so the opener notices only because onComplete has not run.
 */
#include "framework/UI/Providers/ResourcesWindowsProvider.hpp"

#include <exception>
#include <utility>

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "framework/UI/Providers/WindowTemplates.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::UI::Providers {

ResourcesWindowsProvider::ResourcesWindowsProvider(std::string path,
                                                   std::shared_ptr<Device::IDeviceModule> deviceModule)
    : _path(std::move(path)), _deviceModule(std::move(deviceModule)) {}

void ResourcesWindowsProvider::Instantiate(const WindowClass& windowClass,
                                           std::function<void(Windows::IWindow& window)> onComplete) {
    const std::string basePath = _path + "/" + windowClass.name;
    engine::TemplateRef<Windows::WindowBase> source;
    try {
        std::string path = basePath;
        if (_deviceModule) {
            // With the prefix "UI" and the class "LevelWindow", a device type printed as "X" gives
            // "UI/LevelWindow_X".
            std::string devicePath = basePath + "_" + std::string(Device::ToString(_deviceModule->deviceType()));
            if (engine::Assets::HasTemplate(devicePath)) path = devicePath;
        }
        if (!engine::Assets::HasTemplate(path)) {
            engine::Log::Error("ResourcesWindowsProvider.Instantiate: no template at " + basePath);
            return;
        }
        source = engine::TemplateRef<Windows::WindowBase>::Load(path);
    } catch (const std::exception& e) {
        engine::Log::Error("ResourcesWindowsProvider.Instantiate: " + windowClass.name + ": " + e.what());
        return;
    }
    // Kept outside the try block, so an exception from the copy step or from onComplete reaches
    // the caller instead of being logged as a failed load.
    detail::InstantiateWindow(*source, windowClass, "ResourcesWindowsProvider", onComplete);
}

void ResourcesWindowsProvider::Destroy(Windows::IWindow* window) { detail::DestroyWindow(window); }

}  // namespace Tavelic::UI::Providers
