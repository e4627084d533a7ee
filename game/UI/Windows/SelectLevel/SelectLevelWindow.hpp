#pragma once
// The level choice of the editor: one button per campaign level. Completed
// levels and the first one not yet completed can be chosen; later ones show
// a lock. A choice is announced through the class-level levelSelected and
// closes the window; the window itself starts nothing.

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "game/UI/Windows/SelectLevel/LevelButton.hpp"

namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}

namespace Tavelic::Haulstead::UI::Windows::SelectLevel {

class SelectLevelWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    /// The chosen level number. Listeners subscribe while they live and
    /// unsubscribe when they are destroyed.
    static inline engine::Event<int> levelSelected;

    static void DescribeFields(engine::FieldTable<SelectLevelWindow>& fields);

    engine::Button* closeButton() const { return _closeButton.Get(); }
    engine::RectTransform* container() const { return _container.Get(); }
    /// The buttons built on the first frame, in level order.
    const std::vector<engine::Handle<LevelButton>>& levelButtons() const { return _levelButtons; }

protected:
    void OnCreated() override;
    void OnStart() override;

private:
    void OnLevelButtonClicked(int levelNumber);
    void OnCloseButtonClicked();

    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::RectTransform> _container;
    engine::Handle<LevelButton> _levelButton;
    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    std::vector<engine::Handle<LevelButton>> _levelButtons;
};

}  // namespace Tavelic::Haulstead::UI::Windows::SelectLevel
