#pragma once
// Plays one clip at a time. Any number of sources may play at once.
//
// State: stopped, playing or paused. Play starts the clip from the top (also
// when it was already playing or paused); Pause and UnPause hold and resume
// a playing source and do nothing in the other states (so UnPause does not
// start a stopped source); Stop ends playback and rewinds. isPlaying is true
// only while playing: false when paused, stopped, or after a one-shot clip
// has run out. Playing without a clip leaves the source stopped.
//
// The heard volume is volume x the output group's effective volume x the
// system's master volume; it is sent to the output every frame, so fades
// that write volume() once a frame are heard as they go. Changing the clip
// stops the source. Disabling the source or deactivating its object stops it.

#include <memory>
#include <string_view>

#include "engine/audio/AudioBackend.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class AudioSystem;

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return _volume; }
    /// Clamped to 0..1; not a number gives 0.
    void SetVolume(float volume);

    bool loop() const { return _loop; }
    void SetLoop(bool loop);

    /// None means the default output (only the master volume applies).
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return _group; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);

    void Play();
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    void Stop();

    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }
    /// Seconds into the clip (0 when stopped).
    float time() const;
    /// What the output receives: volume x groups x master volume.
    float effectiveVolume() const;

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    /// Called by the system once a frame: notices an ended clip and sends the volume.
    void Sync();
    void EndVoice(bool naturally);
    AudioSystem* system() const;

    std::shared_ptr<AudioClip> _clip;
    std::shared_ptr<AudioMixerGroup> _group;
    float _volume = 1.0f;
    bool _loop = false;
    State _state = State::Stopped;
    VoiceId _voice = 0;
    float _sentVolume = -1.0f;
    AudioSystem* _system = nullptr;
};

}  // namespace engine
