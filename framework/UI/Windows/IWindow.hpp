#pragma once
// What the window manager needs of a window: its transform (the manager
// parents it under a stage and orders its siblings), its drawing order and
// the two focus calls.

#include "engine/core/Transform.hpp"

namespace Tavelic::UI::Windows {

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual engine::Transform& transform() const = 0;
    virtual void SetSortingOrder(int sortingOrder) = 0;
    virtual void OnFocused() = 0;
    virtual void OnLostFocus() = 0;
};

}  // namespace Tavelic::UI::Windows
