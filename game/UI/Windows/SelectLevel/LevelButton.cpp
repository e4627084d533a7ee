/*
 * Turns a level number and a lock flag into what one button displays, and passes clicks on with
 * the number that Initialize stored. The lock is read at click time, so SetLocked works both
 * before and after OnStart connects the button.
 */
#include "game/UI/Windows/SelectLevel/LevelButton.hpp"

#include <string>

#include "engine/assets/FieldTable.hpp"

namespace Tavelic::Haulstead::UI::Windows::SelectLevel {

void LevelButton::DescribeFields(engine::FieldTable<LevelButton>& fields) {
    fields.Add("_text", &LevelButton::_text)
        .Add("_button", &LevelButton::_button)
        .Add("_lockPanel", &LevelButton::_lockPanel);
}

void LevelButton::Initialize(int number) {
    _number = number;
    if (engine::Text* text = _text.Get()) text->SetText(std::to_string(number));
}

void LevelButton::SetLocked(bool value) {
    _isLocked = value;
    if (engine::Text* text = _text.Get()) text->sceneObject().SetActive(!value);
    if (engine::SceneObject* lock = _lockPanel.Get()) lock->SetActive(value);
}

void LevelButton::OnStart() {
    if (engine::Button* button = _button.Get()) button->onClick().Subscribe([this] { OnButtonClicked(); });
}

void LevelButton::OnButtonClicked() {
    // SetLocked leaves the click subscription in place, so this check is what keeps a locked
    // number from being raised.
    if (_isLocked) return;
    _clicked.Raise(_number);
}

}  // namespace Tavelic::Haulstead::UI::Windows::SelectLevel
