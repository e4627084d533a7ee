#pragma once
// Background music on numbered tracks and one-shot pooled sounds, both named
// by clip id, under a music volume and a sounds volume (each 0..1).

#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Event.hpp"
#include "framework/Audio/Providers/IAudioMixerGroupProvider.hpp"
#include "framework/Audio/Providers/IAudioProvider.hpp"
#include "framework/Common/IInitializable.hpp"

namespace Tavelic::Audio {

class IAudioModule : public virtual IInitializable {
public:
    using IInitializable::Initialize;

    /// Raised by every SetSoundsVolume, with no value: read soundsVolume().
    virtual engine::Event<>& soundsVolumeChanged() = 0;
    virtual float musicVolume() const = 0;
    virtual float soundsVolume() const = 0;

    /// Keeps the providers and the pool limit, then starts as Initialize(onComplete).
    /// A null clip provider means the packaged resources.
    virtual void Initialize(std::shared_ptr<Providers::IAudioProvider> provider,
                            std::shared_ptr<Providers::IAudioMixerGroupProvider> audioMixerGroupProvider,
                            int maxSoundsCount, std::function<void()> onComplete) = 0;

    virtual void SetMusicVolume(float value) = 0;
    virtual void SetSoundsVolume(float value) = 0;
    virtual void SetSoundsMaxCount(int value) = 0;

    virtual void PlayMusic(const std::string& musicId, int trackId, float fadeTime) = 0;
    virtual void PlayMusic(const std::string& musicId, const std::string& audioMixerGroup, int trackId,
                           float fadeTime) = 0;
    virtual void PauseMusic(int trackId, float fadeTime) = 0;
    virtual void PauseAllMusic(float fadeTime) = 0;
    virtual void UnPauseMusic(int trackId, float fadeTime) = 0;
    virtual void UnPauseAllMusic(float fadeTime) = 0;
    virtual void StopMusic(int trackId, float fadeTime) = 0;
    virtual void StopAllMusic(float fadeTime) = 0;
    virtual void FadeInMusic(int trackId, float time) = 0;
    virtual void FadeOutMusic(int trackId, float time) = 0;
    virtual void FadeInAllMusic(float time) = 0;
    virtual void FadeOutAllMusic(float time) = 0;

    virtual void PlaySound(const std::string& soundId) = 0;
    virtual void PlaySound(const std::string& soundId, const std::string& audioMixerGroup) = 0;
    virtual void PlaySound(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroup) = 0;
    virtual void StopAllSounds() = 0;
};

}  // namespace Tavelic::Audio
