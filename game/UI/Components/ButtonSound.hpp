#pragma once
// Plays the click sound whenever the button on its own object is clicked.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Graphic.hpp"

namespace Tavelic::Audio {
class IAudioModule;
}

namespace Tavelic::Haulstead::UI::Components {

class ButtonSound : public engine::Behaviour {
public:
protected:
    /// Takes the button of its own object, listens to its clicks, then
    /// fetches the audio module.
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnClicked();

    engine::Handle<engine::Button> _button;
    Audio::IAudioModule* _audioModule = nullptr;
    engine::EventToken _clickToken = 0;
};

}  // namespace Tavelic::Haulstead::UI::Components
