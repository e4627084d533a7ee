#pragma once
// The audio module: a component on an object of its own that survives scene
// loads. Each music track is a looping child source "MusicTrack_<n>"; sounds
// play on a pool of child sources "SoundTrack_<i>" that only grows, up to the
// pool limit (a sound asked for while every pooled source is busy and the
// pool is full is dropped).
//
// Fades are routines on the module, stepped once a frame on scaled time, so
// a time scale of 0 holds them. The rules that keep several requests on one
// source from fighting:
// - a new fade (pause, unpause, stop, the fade operations, a music change)
//   on a source cancels whatever fade or music change runs on it; the latest
//   request decides where the source ends up;
// - a volume set finishes them instead: a pause or stop that was fading out
//   takes effect at once, a music change switches to its new clip at once,
//   and then the volume is written;
// - a fade of time 0 or less writes its target at once (0 for a fade-out);
// - fades write exactly their target on their last step, never past it.
// PlayMusic of the clip a track already holds resumes it with a fade-in, or
// plays it from the start when the track was stopped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "framework/Audio/IAudioModule.hpp"

namespace Tavelic::Audio {

class AudioModule : public engine::Behaviour, public virtual IAudioModule {
public:
    static constexpr int DEFAULT_MAX_SOUNDS_COUNT = 5;
    static constexpr std::string_view MUSIC_TRACK_PREFIX = "MusicTrack_";
    static constexpr std::string_view SOUND_TRACK_PREFIX = "SoundTrack_";

    /// What a fade-in does to its source before its first volume step.
    enum class BeforeFadeStartAction { None = 0, UnPause = 1, Play = 2 };
    /// What a fade-out does to its source after its last volume step.
    enum class AfterFadeEndAction { None = 0, Pause = 1, Stop = 2 };

    engine::Event<>& soundsVolumeChanged() override { return _soundsVolumeChanged; }
    bool isInitialized() const override { return _isInitialized; }
    float musicVolume() const override { return _musicVolume; }
    float soundsVolume() const override { return _soundsVolume; }

    void Initialize(std::function<void()> onComplete = {}) override;
    void Initialize(std::shared_ptr<Providers::IAudioProvider> provider,
                    std::shared_ptr<Providers::IAudioMixerGroupProvider> audioMixerGroupProvider, int maxSoundsCount,
                    std::function<void()> onComplete) override;

    void SetMusicVolume(float value) override;
    void SetSoundsVolume(float value) override;
    void SetSoundsMaxCount(int value) override { _maxSoundsCount = value; }

    void PlayMusic(const std::string& musicId, int trackId, float fadeTime) override;
    void PlayMusic(const std::string& musicId, const std::string& audioMixerGroup, int trackId,
                   float fadeTime) override;
    void PauseMusic(int trackId, float fadeTime) override;
    void PauseAllMusic(float fadeTime) override;
    void UnPauseMusic(int trackId, float fadeTime) override;
    void UnPauseAllMusic(float fadeTime) override;
    void StopMusic(int trackId, float fadeTime) override;
    void StopAllMusic(float fadeTime) override;
    void FadeInMusic(int trackId, float time) override;
    void FadeOutMusic(int trackId, float time) override;
    void FadeInAllMusic(float time) override;
    void FadeOutAllMusic(float time) override;

    void PlaySound(const std::string& soundId) override;
    void PlaySound(const std::string& soundId, const std::string& audioMixerGroup) override;
    void PlaySound(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroup) override;
    /// A clip given directly, on the default output.
    void PlaySound(std::shared_ptr<engine::AudioClip> clip);
    void StopAllSounds() override;

    // Inspection (tests, tools).
    int maxSoundsCount() const { return _maxSoundsCount; }
    /// The track's source, or nullptr when the track was never started.
    engine::AudioSource* musicTrack(int trackId) const;
    /// The pooled sound sources in pool order.
    std::vector<engine::AudioSource*> soundSources() const;
    /// Fades and music changes still running on the source.
    std::size_t RunningFadeCount(const engine::AudioSource& source) const;

private:
    /// One fade or music change running on a source.
    struct FadeOperation {
        engine::RoutineId routine = 0;
        bool done = false;
        /// Brings the source to where the operation would have left it.
        std::function<void()> finishNow;
    };
    using Operation = std::shared_ptr<FadeOperation>;

    void PlayMusicInternal(const std::string& musicId, const std::string& audioMixerGroupId, int trackId,
                           float fadeTime);
    void OnMusicClip(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroupId, int trackId,
                     float fadeTime);
    void PlaySoundInternal(std::shared_ptr<engine::AudioClip> clip) { PlaySoundInternal(std::move(clip), {}); }
    void PlaySoundInternal(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroup);
    /// The group for an id: none for an empty id, and none (logged) without a group provider.
    std::shared_ptr<engine::AudioMixerGroup> ResolveGroup(const std::string& id, std::string_view caller) const;
    /// False (logged) when the clip provider is not there yet.
    bool RequireProvider(std::string_view caller, const std::string& clipId) const;

    void ReplaceMusic(engine::AudioSource& source, std::shared_ptr<engine::AudioClip> newClip, float fadeInTime,
                      float fadeOutTime);
    void FadeIn(engine::AudioSource& source, float time, float targetVolume, BeforeFadeStartAction startAction);
    void FadeOut(engine::AudioSource& source, float time, AfterFadeEndAction endAction);
    engine::AudioSource* CreateNewAudioSource(std::string name);

    // The routines. Each step writes once and then waits one frame.
    static engine::Routine FadeInSteps(engine::Handle<engine::AudioSource> source, float time, float targetVolume,
                                       BeforeFadeStartAction startAction);
    static engine::Routine FadeOutSteps(engine::Handle<engine::AudioSource> source, float time,
                                        AfterFadeEndAction endAction);
    engine::Routine ReplaceSteps(Operation operation, engine::Handle<engine::AudioSource> source,
                                 std::shared_ptr<engine::AudioClip> newClip, float fadeInTime, float fadeOutTime);
    static engine::Routine RunOperation(Operation operation, engine::Routine steps);
    static void ApplyStartAction(engine::AudioSource& source, BeforeFadeStartAction action);
    static void ApplyEndAction(engine::AudioSource& source, AfterFadeEndAction action);

    void StartOperation(engine::AudioSource& source, Operation operation, engine::Routine routine);
    /// Stops the operations on the source, dropping what they would still do.
    void CancelFades(const engine::AudioSource& source);
    /// Stops the operations on the source and applies their outcome now.
    void FinishFades(const engine::AudioSource& source);
    std::vector<Operation> TakeOperations(const engine::AudioSource& source);

    template <typename F>
    void ForEachTrack(F&& f) {
        for (auto& [id, handle] : _musicTracks)
            if (engine::AudioSource* s = handle.Get()) f(*s);
    }

    engine::Event<> _soundsVolumeChanged;
    bool _isInitialized = false;
    float _musicVolume = 1.0f;
    float _soundsVolume = 1.0f;
    /// Tracks in creation order, so the "All" operations go in that order.
    std::vector<std::pair<int, engine::Handle<engine::AudioSource>>> _musicTracks;
    std::vector<engine::Handle<engine::AudioSource>> _sounds;
    std::shared_ptr<Providers::IAudioProvider> _audioProvider;
    std::shared_ptr<Providers::IAudioMixerGroupProvider> _audioMixerGroupProvider;
    int _maxSoundsCount = DEFAULT_MAX_SOUNDS_COUNT;
    /// Running operations by the source's instance id.
    std::unordered_map<std::uint64_t, std::vector<Operation>> _operations;
};

}  // namespace Tavelic::Audio
