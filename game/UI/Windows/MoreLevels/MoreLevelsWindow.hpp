#pragma once
// Opens instead of a level when the level Play would start lies past the
// end of the campaign: choose another level, replay the last completed one,
// or close.

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Haulstead::UI::Windows::MoreLevels {

class MoreLevelsWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<MoreLevelsWindow>& fields);

    engine::Button* selectLevelButton() const { return _selectLevelButton.Get(); }
    engine::Button* playLastLevelButton() const { return _playLastLevelButton.Get(); }
    engine::Button* closeButton() const { return _closeButton.Get(); }
    engine::Text* playLastLevelButtonText() const { return _playLastLevelButtonText.Get(); }
    int lastLevelNumber() const { return _lastLevelNumber; }
    /// Whether the replay is offered: the last completed level is a campaign level.
    bool canPlayLastLevel() const { return _canPlayLastLevel; }

protected:
    void OnCreated() override;

private:
    void OnSelectLevelButtonClicked();
    void OnPlayLastLevelButtonClicked();
    void OnOkButtonClicked();

    engine::Handle<engine::Button> _selectLevelButton;
    engine::Handle<engine::Button> _playLastLevelButton;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Text> _playLastLevelButtonText;
    int _lastLevelNumber = 0;
    bool _canPlayLastLevel = false;
};

}  // namespace Tavelic::Haulstead::UI::Windows::MoreLevels
