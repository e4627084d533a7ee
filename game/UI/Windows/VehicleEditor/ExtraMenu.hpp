#pragma once
// The small rotate / flip menu beside a block item. It starts closed, opens
// only through its open button and closes through its close button or a
// press anywhere outside the UI.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace engine {
template <typename T>
class FieldTable;
class Button;
class SceneObject;
}  // namespace engine

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {

class ExtraMenu : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<ExtraMenu>& fields);

    engine::Event<>& rotated() { return _rotated; }
    engine::Event<>& flipped() { return _flipped; }
    bool isOpened() const { return _isOpened; }
    engine::Button* openButton() const;
    engine::Button* closeButton() const;
    engine::Button* rotateButton() const;
    engine::Button* flipButton() const;

    void SetRotationButtonEnabled(bool value);
    void SetFlipButtonEnabled(bool value);
    /// Closes the menu when it is open.
    void Close();

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void OnOpenButtonClicked();
    void OnCloseButtonClicked();
    void OnRotateButtonClicked();
    void OnFlipButtonClicked();

    engine::Event<> _rotated;
    engine::Event<> _flipped;
    engine::Handle<engine::Button> _openButton;
    engine::Handle<engine::Button> _closeButton;
    engine::Handle<engine::Button> _rotateButton;
    engine::Handle<engine::Button> _flipButton;
    engine::Handle<engine::SceneObject> _openedContainer;
    engine::Handle<engine::SceneObject> _closedContainer;
    bool _isOpened = false;
};

}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
