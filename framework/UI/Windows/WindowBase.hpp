#pragma once
// The base of every screen. Its template's root carries the window component
// and the window's own canvas; the canvas's sorting order decides where the
// window draws among all windows (stage objects carry no canvas, so every
// window canvas is a root canvas).
//
// The creation hook takes the window manager and the audio module from the
// service registry, so both are in place before the opener's callback runs.
// Subclasses that override OnCreated call this one first. A window closes
// itself with _uiModule->Close(this).

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Audio {
class IAudioModule;
}

namespace Tavelic::UI {
class IUIModule;
}

namespace Tavelic::UI::Windows {

class WindowBase : public engine::Behaviour, public IWindow {
public:
    static void DescribeFields(engine::FieldTable<WindowBase>& fields);
    ~WindowBase() override;

    bool isFocused() const { return _isFocused; }
    engine::Canvas* canvas() const { return _canvas.Get(); }

    engine::Transform& transform() const override { return engine::Component::transform(); }
    /// Sets the sorting order of the window's canvas.
    void SetSortingOrder(int sortingOrder) override;
    void OnFocused() override;
    void OnLostFocus() override;

protected:
    WindowBase() = default;
    void OnCreated() override;

    bool _isFocused = false;
    engine::Handle<engine::Canvas> _canvas;
    Audio::IAudioModule* _audioModule = nullptr;
    IUIModule* _uiModule = nullptr;
};

}  // namespace Tavelic::UI::Windows
