#pragma once
// One campaign level in the level choice: its number, or a lock when the
// level cannot be chosen yet. A click on an unlocked button raises clicked
// with the number.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"

namespace Tavelic::Haulstead::UI::Windows::SelectLevel {

class LevelButton : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<LevelButton>& fields);

    engine::Event<int>& clicked() { return _clicked; }
    int number() const { return _number; }
    bool isLocked() const { return _isLocked; }
    engine::Button* button() const { return _button.Get(); }
    engine::Text* text() const { return _text.Get(); }
    engine::SceneObject* lockPanel() const { return _lockPanel.Get(); }

    /// Stores the number and shows it in plain digits.
    void Initialize(int number);
    /// Shows either the number or the lock, never both.
    void SetLocked(bool value);

protected:
    void OnStart() override;

private:
    void OnButtonClicked();

    engine::Event<int> _clicked;
    int _number = 0;
    bool _isLocked = false;
    engine::Handle<engine::Text> _text;
    engine::Handle<engine::Button> _button;
    engine::Handle<engine::SceneObject> _lockPanel;
};

}  // namespace Tavelic::Haulstead::UI::Windows::SelectLevel
