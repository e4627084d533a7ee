/*
 * Plays one clip at a time as a backend voice and keeps the source's state in step with it. Play
 * starts the voice, and both ways of ending it, Stop and a clip running out, meet in EndVoice.
 * Sync notices the latter and passes on volume changes, so the setters for volume and group only
 * store their value.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Log.hpp"

namespace engine {

AudioSystem* AudioSource::system() const { return _system; }

void AudioSource::OnCreated() {
    _system = &AudioSystem::Get();
    _system->Register(*this);
}

void AudioSource::OnDisabled() { Stop(); }

void AudioSource::OnDestroyed() {
    // Comes first because stopping the voice needs _system to reach the backend.
    Stop();
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again does not interrupt it.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    // Sent at once, since Sync carries only the volume to a running voice.
    if (_voice && _system) _system->backend().SetLoop(_voice, loop);
}

void AudioSource::SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { _group = std::move(group); }

void AudioSource::Play() {
    if (!isCreated() || !isActiveAndEnabled() || !_system) {
        Log::Warning("AudioSource.Play: the source on " + name() + " is disabled or inactive");
        return;
    }
    Stop();  // Play always starts from the top
    if (!_clip) return;
    if (!_system->Owns(*_clip)) {
        Log::Warning("AudioSource.Play: clip " + _clip->path() + " belongs to an audio system that has shut down");
        return;
    }
    float v = effectiveVolume();
    _voice = _system->backend().Play(_clip->_handle, _loop, v, {_clip->path(), name()});
    // Stop has already reset the state, so a failed start leaves the source stopped.
    if (!_voice) return;
    _state = State::Playing;
    _sentVolume = v;
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _system->backend().Pause(_voice);
    _state = State::Paused;
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _system->backend().Resume(_voice);
    _state = State::Playing;
}

void AudioSource::Stop() { EndVoice(false); }

void AudioSource::EndVoice(bool naturally) {
    if (_voice && _system) {
        if (naturally)
            _system->backend().Release(_voice);
        else
            _system->backend().Stop(_voice);
    }
    _voice = 0;
    _state = State::Stopped;
    _sentVolume = -1.0f;
}

float AudioSource::time() const {
    return _voice && _system ? static_cast<float>(_system->backend().Position(_voice)) : 0.0f;
}

float AudioSource::effectiveVolume() const {
    float v = _volume;
    if (_group) v *= _group->effectiveVolume();
    if (_system) v *= _system->masterVolume();
    return v;
}

void AudioSource::Sync() {
    // A voice exists only while _system is set, as OnDestroyed stops it before clearing the
    // pointer; the calls below rely on that.
    if (!_voice) return;
    if (!_system->backend().IsActive(_voice)) {
        EndVoice(true);
        return;
    }
    float v = effectiveVolume();
    // Comparing with the last volume sent spares the backend a call when nothing changed.
    if (v != _sentVolume) {
        _system->backend().SetVolume(_voice, v);
        _sentVolume = v;
    }
}

}  // namespace engine
