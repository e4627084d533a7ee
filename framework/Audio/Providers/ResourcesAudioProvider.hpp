#pragma once
// Clips from the packaged resources: a sound id names the resource
// <soundsPath>/<id>, a music id <musicPath>/<id>. Answers at once. The engine
// keeps one clip object per path; this provider keeps nothing itself.

#include <string>
#include <string_view>

#include "framework/Audio/Providers/IAudioProvider.hpp"

namespace Tavelic::Audio::Providers {

class ResourcesAudioProvider : public virtual IAudioProvider {
public:
    static constexpr std::string_view DEFAULT_SOUNDS_PATH = "Audio/Sounds";
    static constexpr std::string_view DEFAULT_MUSIC_PATH = "Audio/Music";

    ResourcesAudioProvider(std::string soundsPath, std::string musicPath);

    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    void LoadMusicAudioClip(const std::string& musicId, ClipCallback onComplete) override;
    void LoadMusicAudioClip(const std::string& musicId, const std::string& audioMixerGroup,
                            ClipWithGroupCallback onComplete) override;
    void LoadSoundAudioClip(const std::string& soundId, ClipCallback onComplete) override;
    void LoadSoundAudioClip(const std::string& soundId, const std::string& audioMixerGroup,
                            ClipWithGroupCallback onComplete) override;

private:
    bool _isInitialized = false;
    std::string _soundsPath;
    std::string _musicPath;
};

}  // namespace Tavelic::Audio::Providers
