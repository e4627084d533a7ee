#pragma once
// The editor's one-time hint: once the editor window is up, an overlay dims
// the screen and a hand shows how to drag the first affordable panel item
// up to the middle of the screen. The first block taken out of the panel
// completes the step, saves it and closes the hint.
//
// With nothing affordable the hint waits, without overlay, and shows the
// hand again at every unlock or vehicle change that makes an item affordable.

#include <string_view>

#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "game/UI/Windows/Tutorial/TutorialHand.hpp"

namespace Tavelic::Haulstead::GameData {
class GameDataStorage;
}
namespace Tavelic::Haulstead::Core::VehicleEditor {
class VehicleEditorController;
}
namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {
class VehicleEditorWindow;
class VehicleEditorUIItemBase;
class VehicleEditorUIBlockItem;
}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

class VehicleEditorAddBlockTutorialWindow : public ::Tavelic::UI::Windows::WindowBase {
public:
    /// Game time before the hint looks for the editor window.
    static constexpr float START_DELAY = 0.3f;

    static void DescribeFields(engine::FieldTable<VehicleEditorAddBlockTutorialWindow>& fields);
    ~VehicleEditorAddBlockTutorialWindow() override;

    engine::SceneObject* overlay() const { return _overlay.Get(); }
    TutorialHand* hand() const { return _hand.Get(); }
    VehicleEditor::VehicleEditorWindow* editorWindow() const;
    /// Subscribed to blocksChanged and vehicleChanged, waiting for an affordable item.
    bool isWatching() const { return _blocksChangedToken != 0; }

    /// Shows the hand at the first affordable item, if there is one.
    void TryToShow();
    void Show(VehicleEditor::VehicleEditorUIItemBase* item);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine StartInternal();
    void OnVehicleEditorUIBlockItemDragStarted(VehicleEditor::VehicleEditorUIBlockItem* item);
    void Unsubscribe();

    engine::Handle<engine::SceneObject> _overlay;
    engine::Handle<TutorialHand> _hand;
    GameData::GameDataStorage* _gameDataStorage = nullptr;
    engine::Handle<VehicleEditor::VehicleEditorWindow> _editorWindow;
    engine::Handle<Core::VehicleEditor::VehicleEditorController> _watchedController;

    engine::EventToken _dragStartedToken = 0;
    engine::EventToken _blocksChangedToken = 0;
    engine::EventToken _vehicleChangedToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
