/*
 * Joins a clip id to the music or sounds root, loads that resource and hands the result to the
 * callback before the call returns. The loads don't consult the initialized flag, so they work the
 * same before Initialize.
 */
#include "framework/Audio/Providers/ResourcesAudioProvider.hpp"

namespace Tavelic::Audio::Providers {

ResourcesAudioProvider::ResourcesAudioProvider(std::string soundsPath, std::string musicPath)
    : _soundsPath(std::move(soundsPath)), _musicPath(std::move(musicPath)) {}

void ResourcesAudioProvider::Initialize(std::function<void()> onComplete) {
    _isInitialized = true;
    // The flag is already set here, so code run from the callback sees the provider as ready.
    if (onComplete) onComplete();
}

void ResourcesAudioProvider::LoadMusicAudioClip(const std::string& musicId, ClipCallback onComplete) {
    // The separator is added here, so roots carry no trailing slash: root "Audio/Music" and id
    // "theme" give "Audio/Music/theme".
    auto clip = engine::AudioClip::Load(_musicPath + "/" + musicId);
    if (onComplete) onComplete(std::move(clip));
}

void ResourcesAudioProvider::LoadMusicAudioClip(const std::string& musicId, const std::string& audioMixerGroup,
                                                ClipWithGroupCallback onComplete) {
    auto clip = engine::AudioClip::Load(_musicPath + "/" + musicId);
    if (onComplete) onComplete(std::move(clip), audioMixerGroup);
}

void ResourcesAudioProvider::LoadSoundAudioClip(const std::string& soundId, ClipCallback onComplete) {
    auto clip = engine::AudioClip::Load(_soundsPath + "/" + soundId);
    if (onComplete) onComplete(std::move(clip));
}

void ResourcesAudioProvider::LoadSoundAudioClip(const std::string& soundId, const std::string& audioMixerGroup,
                                                ClipWithGroupCallback onComplete) {
    auto clip = engine::AudioClip::Load(_soundsPath + "/" + soundId);
    if (onComplete) onComplete(std::move(clip), audioMixerGroup);
}

}  // namespace Tavelic::Audio::Providers
