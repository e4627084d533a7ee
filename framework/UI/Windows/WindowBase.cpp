#include "framework/UI/Windows/WindowBase.hpp"

#include "engine/assets/FieldTable.hpp"
#include "framework/Audio/IAudioModule.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/UI/IUIModule.hpp"

namespace Tavelic::UI::Windows {

// Not abstract in the C++ sense: the field tables cannot describe an abstract
// class. The protected constructor keeps it a base only.
WindowBase::~WindowBase() = default;

void WindowBase::DescribeFields(engine::FieldTable<WindowBase>& fields) { fields.Add("_canvas", &WindowBase::_canvas); }

void WindowBase::SetSortingOrder(int sortingOrder) {
    // A template without the reference still orders the canvas on its root.
    engine::Canvas* c = _canvas ? _canvas.Get() : GetComponent<engine::Canvas>();
    if (c) c->SetSortingOrder(sortingOrder);
}

void WindowBase::OnFocused() { _isFocused = true; }

void WindowBase::OnLostFocus() { _isFocused = false; }

void WindowBase::OnCreated() {
    _uiModule = GameContext::Get<IUIModule>();
    _audioModule = GameContext::Get<Audio::IAudioModule>();
}

}  // namespace Tavelic::UI::Windows
