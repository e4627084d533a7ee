#pragma once
// The loading screen, opened on the loading stage before every scene change
// and closed once the load has finished. Everything it shows comes from its
// template: a full-screen panel that takes every pointer hit, so nothing
// below it can be pressed while a scene loads.

#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead::UI::Windows::Loading {

class LoadingWindow : public ::Tavelic::UI::Windows::WindowBase {};

}  // namespace Tavelic::Haulstead::UI::Windows::Loading
