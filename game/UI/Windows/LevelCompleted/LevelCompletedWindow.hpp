#pragma once
// The popup that ends a level. Its one Initialize call does the whole
// bookkeeping of the completion: the analytics event, the reward (a repeat
// reward when the level was completed before), the unlocks of a first
// completion with their icons, the record and the save; then game time stops.
// The one button leads back to the editor.

#include <string_view>

#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "game/UI/Windows/LevelCompleted/BlockItem.hpp"

namespace Tavelic::Haulstead {
class GameController;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::Analytics {
class IAnalyticsProvider;
}
namespace Tavelic::Haulstead::Core::Levels {
class LevelController;
}

namespace Tavelic::Haulstead::UI::Windows::LevelCompleted {

class LevelCompletedWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<LevelCompletedWindow>& fields);

    /// Reads only the controller's level number. Runs the bookkeeping once
    /// per window; a second call only makes sure the exit button works.
    void Initialize(Core::Levels::LevelController* levelController);

    engine::Button* exitButton() const { return _exitButton.Get(); }
    engine::SceneObject* softCurrencyPanel() const { return _softCurrencyPanel.Get(); }
    engine::Text* softCurrencyText() const { return _softCurrencyText.Get(); }
    engine::SceneObject* newBlocksUnlockedTitle() const { return _newBlocksUnlockedTitle.Get(); }
    engine::Transform* container() const { return _container.Get(); }

protected:
    void OnCreated() override;

private:
    void OnExitButtonClicked();
    void ConnectExitButton();

    engine::Handle<engine::Button> _exitButton;
    engine::Handle<engine::SceneObject> _softCurrencyPanel;
    engine::Handle<engine::Text> _softCurrencyText;
    engine::Handle<engine::SceneObject> _newBlocksUnlockedTitle;
    engine::Handle<BlockItem> _blockItemTemplate;
    engine::Handle<engine::Transform> _container;
    GameController* _gameController = nullptr;
    Analytics::IAnalyticsProvider* _analyticsProvider = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    bool _isInitialized = false;
    engine::EventToken _exitToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::LevelCompleted
