#pragma once
// The editor's screen: the blocks panel in a sideways scroll view, the shop,
// settings and level-choice buttons, and Play, whose label names the level
// it starts. The editor controller opens it and hands itself in Initialize.
//
// A sideways drag that begins on a block or wheel item is passed on to the
// scroll view, so the panel scrolls; an upward or downward drag takes the
// part out (the items decide which). The remover item never scrolls.

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/EventData.hpp"
#include "engine/ui/events/ScrollRect.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/UI/Windows/WindowBase.hpp"

namespace Tavelic::Localization {
class ILocalizationModule;
}
namespace Tavelic::Haulstead {
class GameController;
}
namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}
namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Core::VehicleEditor {
class VehicleEditorController;
}

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class BlocksPanel;
class VehicleEditorUIItemBase;

class VehicleEditorWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    static void DescribeFields(engine::FieldTable<VehicleEditorWindow>& fields);
    ~VehicleEditorWindow() override;

    /// Called once by the controller when the window has opened: builds the
    /// panel and selects the first level not yet completed.
    void Initialize(Core::VehicleEditor::VehicleEditorController* editorController);

    /// The controller that initialised the window; null before, or once it is gone.
    Core::VehicleEditor::VehicleEditorController* controller() const;
    BlocksPanel* blocksPanel() const;
    /// The level Play starts, 1-based.
    int selectedLevel() const { return _selectedLevel; }

    engine::Button* shopButton() const { return _shopButton.Get(); }
    engine::Button* settingsButton() const { return _settingsButton.Get(); }
    engine::Button* selectLevelButton() const { return _selectLevelButton.Get(); }
    engine::Button* playButton() const { return _playButton.Get(); }
    engine::Text* playButtonText() const { return _playButtonText.Get(); }
    engine::ScrollView* scrollView() const { return _scrollView.Get(); }
    engine::Button* cheatsButton() const { return _cheatsButton.Get(); }

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnShopButtonClicked();
    void OnSettingsButtonClicked();
    void OnSelectLevelButtonClicked();
    void OnPlayButtonClicked();
    void OnLevelSelected(int level);
    void OnVehicleEditorUIItemBaseHorizontalDragStarted(VehicleEditorUIItemBase* item,
                                                        engine::PointerEventData& eventData);
    void OnVehicleEditorUIItemBaseDragging(VehicleEditorUIItemBase* item, engine::PointerEventData& eventData);
    void OnVehicleEditorUIItemBaseDragEnded(VehicleEditorUIItemBase* item, engine::PointerEventData& eventData);
    void UpdatePlayButton();
    void Unsubscribe();

    engine::Handle<Core::VehicleEditor::VehicleEditorController> _controller;
    engine::Handle<engine::Button> _shopButton;
    engine::Handle<engine::Button> _settingsButton;
    engine::Handle<engine::Button> _selectLevelButton;
    engine::Handle<engine::Button> _playButton;
    engine::Handle<engine::Text> _playButtonText;
    engine::Handle<engine::ScrollView> _scrollView;
    engine::Handle<BlocksPanel> _blocksPanel;
    engine::Handle<engine::Button> _cheatsButton;
    GameController* _gameController = nullptr;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    GameBalance::GameBalanceProvider* _gameBalanceProvider = nullptr;
    Localization::ILocalizationModule* _localizationModule = nullptr;
    int _selectedLevel = 1;

    engine::EventToken _horizontalDragStartedToken = 0;
    engine::EventToken _draggingToken = 0;
    engine::EventToken _dragEndedToken = 0;
    engine::EventToken _levelSelectedToken = 0;
    bool _subscribed = false;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
