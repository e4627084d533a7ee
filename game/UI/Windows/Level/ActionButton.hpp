#pragma once
// A hold button: pointer down reports pressed (with the click sound), pointer
// up reports released, and the rectangle can squash vertically while held.
// The event system delivers the up to the pressed element however the hold
// ends (released elsewhere, element deactivated or destroyed, window focus
// lost), so every pressed is followed by one released.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/events/EventData.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Audio {
class IAudioModule;
}

namespace Tavelic::Haulstead::UI::Windows::Level {

class ActionButton : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static void DescribeFields(engine::FieldTable<ActionButton>& fields);

    engine::Event<>& pressed() { return _pressed; }
    engine::Event<>& released() { return _released; }
    /// True while some pointer that pressed the button is still down.
    bool isHeld() const { return _heldPointers > 0; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    void Release();

    engine::Event<> _pressed;
    engine::Event<> _released;
    engine::Handle<engine::RectTransform> _uiRect;
    bool _animate = true;
    float _pressedYScale = 0.9f;
    Audio::IAudioModule* _audioModule = nullptr;
    int _heldPointers = 0;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Level
