#pragma once
// The window manager: windows opened, found and closed by class in numbered
// stages. Stage 0 holds the ordinary windows; higher stages draw above lower
// ones (sorting orders stage * 100 + position). Only the top window of the
// highest stage is focused.
//
// The virtual operations take the window class as a value; the templates
// below are what callers use:
//     ui->Open<PauseWindow>(0, [](PauseWindow* w) { w->Initialize(...); });
//     ui->Close(this);

#include <functional>
#include <memory>
#include <vector>

#include "framework/Common/IInitializable.hpp"
#include "framework/UI/Providers/IWindowsProvider.hpp"
#include "framework/UI/WindowClass.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI {

class IUIModule : public virtual IInitializableWith<std::shared_ptr<Providers::IWindowsProvider>> {
public:
    using WindowCallback = std::function<void(Windows::IWindow& window)>;
    using IInitializableWith<std::shared_ptr<Providers::IWindowsProvider>>::Initialize;

    /// For a provider owned elsewhere that outlives the module (a
    /// configuration asset is kept for the whole run).
    void Initialize(Providers::IWindowsProvider& windowsProvider, std::function<void()> onComplete = {}) {
        Initialize(std::shared_ptr<Providers::IWindowsProvider>(std::shared_ptr<void>{}, &windowsProvider),
                   std::move(onComplete));
    }

    /// Opens a window of the class on the stage, or brings the stage's
    /// window of that class to the top, and hands it to onComplete.
    virtual void Open(const WindowClass& windowClass, int stageIndex, WindowCallback onComplete) = 0;
    /// The stage's windows of the class, bottom to top.
    virtual std::vector<Windows::IWindow*> Get(const WindowClass& windowClass, int stageIndex) = 0;
    /// The windows of the class of every stage, stages in ascending index.
    virtual std::vector<Windows::IWindow*> GetFromAllStages(const WindowClass& windowClass) = 0;
    /// Closes the window in whichever stage holds it.
    virtual void Close(Windows::IWindow* window) = 0;
    /// Closes the topmost window of the class on the stage.
    virtual void Close(const WindowClass& windowClass, int stageIndex) = 0;
    virtual void CloseAll(int stageIndex = 0) = 0;
    virtual void CloseInAllStages(const WindowClass& windowClass) = 0;
    virtual void CloseAllInAllStages() = 0;

    template <WindowType T>
    void Open(int stageIndex = 0, std::function<void(T* window)> onComplete = {}) {
        Open(WindowClass::Of<T>(), stageIndex, [onComplete = std::move(onComplete)](Windows::IWindow& window) {
            if (onComplete) onComplete(dynamic_cast<T*>(&window));
        });
    }
    template <WindowType T>
    std::vector<T*> Get(int stageIndex = 0) {
        return Cast<T>(Get(WindowClass::Of<T>(), stageIndex));
    }
    template <WindowType T>
    std::vector<T*> GetFromAllStages() {
        return Cast<T>(GetFromAllStages(WindowClass::Of<T>()));
    }
    template <WindowType T>
    void Close(int stageIndex = 0) {
        Close(WindowClass::Of<T>(), stageIndex);
    }
    template <WindowType T>
    void CloseInAllStages() {
        CloseInAllStages(WindowClass::Of<T>());
    }

private:
    template <typename T>
    static std::vector<T*> Cast(const std::vector<Windows::IWindow*>& windows) {
        std::vector<T*> out;
        out.reserve(windows.size());
        for (Windows::IWindow* w : windows)
            if (auto* t = dynamic_cast<T*>(w)) out.push_back(t);
        return out;
    }
};

}  // namespace Tavelic::UI
