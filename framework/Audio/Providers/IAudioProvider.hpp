#pragma once
// Where the audio module gets its clips from, by clip id. The forms that
// take a mixer-group id hand it back unchanged with the clip.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "framework/Common/IInitializable.hpp"

namespace Tavelic::Audio::Providers {

class IAudioProvider : public virtual IInitializable {
public:
    /// Receives the clip, or nullptr when there is none.
    using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;
    /// Receives the clip (or nullptr) and the mixer-group id that was asked with.
    using ClipWithGroupCallback = std::function<void(std::shared_ptr<engine::AudioClip>, std::string)>;

    virtual void LoadMusicAudioClip(const std::string& musicId, ClipCallback onComplete) = 0;
    virtual void LoadMusicAudioClip(const std::string& musicId, const std::string& audioMixerGroup,
                                    ClipWithGroupCallback onComplete) = 0;
    virtual void LoadSoundAudioClip(const std::string& soundId, ClipCallback onComplete) = 0;
    virtual void LoadSoundAudioClip(const std::string& soundId, const std::string& audioMixerGroup,
                                    ClipWithGroupCallback onComplete) = 0;
};

}  // namespace Tavelic::Audio::Providers
