#pragma once
// Makes windows of a class from their templates and destroys them again.

#include <functional>

#include "framework/UI/WindowClass.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI::Providers {

class IWindowsProvider {
public:
    virtual ~IWindowsProvider() = default;

    /// Creates a window of the class and hands it to onComplete. When no
    /// window can be made, onComplete is never called. The built-in
    /// providers answer before returning; one may also answer later, and
    /// the manager then opens the window as it arrives.
    virtual void Instantiate(const WindowClass& windowClass,
                             std::function<void(Windows::IWindow& window)> onComplete) = 0;
    /// Destroys the window's scene object (at the end of the frame).
    virtual void Destroy(Windows::IWindow* window) = 0;

    template <WindowType T>
    void Instantiate(std::function<void(T* window)> onComplete) {
        Instantiate(WindowClass::Of<T>(), [onComplete = std::move(onComplete)](Windows::IWindow& window) {
            if (onComplete) onComplete(dynamic_cast<T*>(&window));
        });
    }
};

}  // namespace Tavelic::UI::Providers
