/*
 * Reports to the audio system when a listener turns on or off; _counted keeps the two calls
 * paired.
 */
#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioSystem.hpp"

namespace engine {

void AudioListener::OnEnabled() {
    if (_counted) return;
    _counted = true;
    AudioSystem::Get().ListenerEnabled();
}

void AudioListener::OnDisabled() {
    if (!_counted) return;
    _counted = false;
    if (AudioSystem* s = AudioSystem::Find()) s->ListenerDisabled();
}

}  // namespace engine
