#pragma once
// One numbered layer of windows: its own stack (bottom to top), its own
// container object and its own sorting-order counter.
//
// The counter starts at stage index * 100, rises by 1 for every open that
// brings a window to the top and falls by 1 only when the top window closes;
// the window brought up takes the counter's value. So the top window always
// draws above the rest of the stage.
//
// Focus calls and the opener's callback run only after the stage's own
// state is consistent, so they may open or close windows again.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "framework/UI/Providers/IWindowsProvider.hpp"
#include "framework/UI/WindowClass.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI {

class Stage : public std::enable_shared_from_this<Stage> {
public:
    using WindowCallback = std::function<void(Windows::IWindow& window)>;

    Stage(engine::Transform& container, std::shared_ptr<Providers::IWindowsProvider> windowsProvider,
          int startSortingOrder);
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    bool isFocused() const { return _isFocused; }
    /// The stage's own object; null once it has been destroyed.
    engine::Transform* container() const { return _container.Get(); }
    /// Bottom to top; windows destroyed behind the stage's back are left out.
    std::vector<Windows::IWindow*> windows() const;
    Windows::IWindow* top() const;
    bool isEmpty() const { return windows().empty(); }
    int currentSortingOrder() const { return _currentSortingOrder; }
    /// True while a window is being made for this stage: it must not be
    /// removed then, even though it holds no window yet.
    bool isOpening() const { return _openingCount > 0; }

    bool hasWindowsProvider() const { return _windowsProvider != nullptr; }
    /// Gives a stage created before the manager had a provider the one it
    /// got later. A provider already set is kept.
    void SetWindowsProvider(std::shared_ptr<Providers::IWindowsProvider> windowsProvider);

    /// Brings the stage's window of the class to the top, or makes a new one
    /// when the stage has none, then hands it to onComplete. Returns false
    /// when no window was there by the time the provider returned: without a
    /// provider, when it cannot make the window, or when it answers later.
    /// The stage is then left as it was and onComplete is not called. A late
    /// answer goes to onLateAnswer when one is given (the window manager
    /// decides focus then); otherwise the stage takes it as an Adopt.
    bool Open(const WindowClass& windowClass, WindowCallback onComplete, WindowCallback onLateAnswer = {});
    /// Puts a window of the class made for this stage on top, as an open of
    /// a new window would now: the covered top loses focus when the stage is
    /// focused, the window takes the next order and focus, then goes to
    /// onComplete. When the stage already holds a window of the class, the
    /// new one is destroyed and that one is opened instead.
    void Adopt(const WindowClass& windowClass, Windows::IWindow& window, WindowCallback onComplete);
    /// The stage's windows of the class, bottom to top.
    std::vector<Windows::IWindow*> Get(const WindowClass& windowClass) const;
    bool Contains(const Windows::IWindow* window) const;
    void Close(Windows::IWindow* window);
    /// Closes the topmost window of the class.
    void Close(const WindowClass& windowClass);
    /// Destroys every window without focus calls; the counter keeps its value.
    void CloseAll();
    void OnFocused();
    void OnLostFocus();

private:
    struct Entry {
        Windows::IWindow* window = nullptr;
        engine::Handle<engine::Object> handle;
        bool alive() const { return static_cast<bool>(handle); }
    };
    static Entry MakeEntry(Windows::IWindow& window);
    /// Forgets windows whose objects are gone.
    void Prune();
    int IndexOf(const Windows::IWindow* window) const;
    void DestroyWindow(Windows::IWindow* window);
    void Place(Windows::IWindow& window, int sortingOrder);

    bool _isFocused = false;
    engine::Handle<engine::Transform> _container;
    std::vector<Entry> _windows;
    std::shared_ptr<Providers::IWindowsProvider> _windowsProvider;
    int _currentSortingOrder;
    int _openingCount = 0;
};

}  // namespace Tavelic::UI
