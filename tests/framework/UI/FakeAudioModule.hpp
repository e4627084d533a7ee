/*
 * Satisfies the audio interface without playing anything, so a test can compare the sounds
 * requested with those it expects. It reports itself ready from the start, and the music and
 * volume calls have no effect.
 */
#pragma once
// An audio module that only records the sounds asked for.

#include <memory>
#include <string>
#include <vector>

#include "framework/Audio/IAudioModule.hpp"

namespace Tavelic::UI::Testing {

class FakeAudioModule : public Audio::IAudioModule {
public:
    // Holds the ids in the order asked for, repeats included, and is never cleared here.
    std::vector<std::string> playedSounds;

    bool isInitialized() const override { return true; }
    // The callback runs before Initialize returns. The check is needed because calling an empty
    // std::function throws.
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void Initialize(std::shared_ptr<Audio::Providers::IAudioProvider>,
                    std::shared_ptr<Audio::Providers::IAudioMixerGroupProvider>, int,
                    std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    // This class never raises the event; subscribers get a reference to the member, which lives as
    // long as the fake.
    engine::Event<>& soundsVolumeChanged() override { return _soundsVolumeChanged; }
    // Both volumes stay at 1 whatever is passed to the setters.
    float musicVolume() const override { return 1; }
    float soundsVolume() const override { return 1; }
    void SetMusicVolume(float) override {}
    void SetSoundsVolume(float) override {}
    void SetSoundsMaxCount(int) override {}
    void PlayMusic(const std::string&, int, float) override {}
    void PlayMusic(const std::string&, const std::string&, int, float) override {}
    void PauseMusic(int, float) override {}
    void PauseAllMusic(float) override {}
    void UnPauseMusic(int, float) override {}
    void UnPauseAllMusic(float) override {}
    void StopMusic(int, float) override {}
    void StopAllMusic(float) override {}
    void FadeInMusic(int, float) override {}
    void FadeOutMusic(int, float) override {}
    void FadeInAllMusic(float) override {}
    void FadeOutAllMusic(float) override {}
    void PlaySound(const std::string& soundId) override { playedSounds.push_back(soundId); }
    void PlaySound(const std::string& soundId, const std::string&) override { playedSounds.push_back(soundId); }
    // A clip comes without an id, so a fixed marker is recorded; the pointer is not read and may
    // be null.
    void PlaySound(std::shared_ptr<engine::AudioClip>, const std::string&) override {
        playedSounds.push_back("(clip)");
    }
    void StopAllSounds() override {}

private:
    engine::Event<> _soundsVolumeChanged;
};

}  // namespace Tavelic::UI::Testing
