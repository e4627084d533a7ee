#pragma once
// What both template providers do once they have found a template: copy it,
// check that its window is of the class asked for, and name the copy after
// the class.

#include <functional>
#include <string_view>

#include "engine/assets/TemplateAsset.hpp"
#include "framework/UI/WindowClass.hpp"
#include "framework/UI/Windows/IWindow.hpp"

namespace Tavelic::UI::Providers::detail {

/// Copies the template without a parent. A copy whose root window is not of
/// the class is taken off screen and destroyed again, and logged; the
/// callback then never runs. Returns whether a window was handed over.
bool InstantiateWindow(const engine::TemplateAsset& source, const WindowClass& windowClass, std::string_view provider,
                       const std::function<void(Windows::IWindow&)>& onComplete);

/// Destroys the scene object that owns the window's transform.
void DestroyWindow(Windows::IWindow* window);

}  // namespace Tavelic::UI::Providers::detail
