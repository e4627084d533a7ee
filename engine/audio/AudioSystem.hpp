#pragma once
// The runtime's audio: opens SDL_mixer on a device when one is available and
// asked for, otherwise runs muted on the recording null backend. Start-up
// never fails for lack of sound.
//
//   engine::AudioSystem::Install(runtime, headless ? engine::AudioSettings::Muted() : engine::AudioSettings{});
//
// Once a frame (EndFrame) it advances the voices by the real frame time,
// stops sources whose one-shot clip has run out, and sends every source's
// volume to the output. It also owns the clip cache: one clip object per
// resource path, released (isLoaded false) when the system shuts down.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/SdlAudioBackend.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

class AudioClip;
class AudioSource;
class NullAudioBackend;

struct AudioSettings {
    /// False: always muted (headless runs, tests).
    bool useDevice = true;
    AudioDeviceSettings device;

    static AudioSettings Muted() {
        AudioSettings s;
        s.useDevice = false;
        return s;
    }
};

class AudioSystem final : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Audio; }
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Adds the audio system to the runtime: SDL_mixer when useDevice is set
    /// and a device opens, else the null backend (logged). A runtime that
    /// already has one keeps it.
    static AudioSystem& Install(Runtime& runtime, const AudioSettings& settings = {});
    /// The current runtime's audio system, or nullptr.
    static AudioSystem* Find();
    /// The current runtime's audio system; a muted one is installed when
    /// there is none yet.
    static AudioSystem& Get();

    bool isMuted() const;
    std::string_view backendName() const;
    AudioBackend& backend() { return *_backend; }
    /// The recording backend when muted, else nullptr.
    NullAudioBackend* recorder() const;

    /// The clip at a resource path (see AudioClip::Load).
    std::shared_ptr<AudioClip> LoadClip(std::string_view path);
    /// A clip from a file's bytes, named for logs; nullptr (logged) when they do not decode.
    std::shared_ptr<AudioClip> CreateClip(std::string name, std::string_view bytes);

    /// Applies to every source; clamped to 0..1.
    float masterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    std::size_t sourceCount() const;
    int activeListenerCount() const { return _listeners; }

    void EndFrame() override;

private:
    friend class AudioSource;
    friend class AudioListener;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void ListenerEnabled();
    void ListenerDisabled() { --_listeners; }
    bool Owns(const AudioClip& clip) const;

    std::unique_ptr<AudioBackend> _backend;
    std::uint64_t _id;
    std::vector<Handle<AudioSource>> _sources;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clips;
    std::unordered_set<std::string> _missing;  // logged once each
    std::vector<std::weak_ptr<AudioClip>> _madeClips;
    float _masterVolume = 1.0f;
    int _listeners = 0;
    bool _warnedListeners = false;
};

}  // namespace engine
