/*
 * Plays looping music on numbered tracks and short sounds on a reusable, limited set of sources.
 * Requests by id go to the clip provider, and its callback continues the work through a Handle,
 * because the module may be gone by then. Music commands become coroutines that change one
 * source's volume frame by frame, recorded in _operations under the source's instance id. A new
 * command cancels the running fade, whereas a volume change finishes it at once, end action
 * included. Sources are held by Handle too, since they can be destroyed from outside.
 */
#include "framework/Audio/AudioModule.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioListener.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/Audio/Providers/ResourcesAudioProvider.hpp"

namespace Tavelic::Audio {

using engine::AudioSource;
using engine::Handle;

namespace {

float ClampVolume(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

/// Share of a fade still to go, kept in 0..1 so no step overshoots.
float Remaining(float remaining, float time) { return std::clamp(remaining / time, 0.0f, 1.0f); }

}  // namespace

// ------------------------------------------------------------ initialisation

void AudioModule::Initialize(std::shared_ptr<Providers::IAudioProvider> provider,
                             std::shared_ptr<Providers::IAudioMixerGroupProvider> audioMixerGroupProvider,
                             int maxSoundsCount, std::function<void()> onComplete) {
    // A null clip provider is replaced by the default one in the call below. A null mixer-group
    // provider stays null, and group ids are then ignored with a warning.
    _audioProvider = std::move(provider);
    _audioMixerGroupProvider = std::move(audioMixerGroupProvider);
    _maxSoundsCount = maxSoundsCount;
    Initialize(std::move(onComplete));
}

void AudioModule::Initialize(std::function<void()> onComplete) {
    if (_isInitialized) {
        if (onComplete) onComplete();
        return;
    }
    // A second call while a slow provider is still starting must not add a second listener.
    if (!GetComponent<engine::AudioListener>()) sceneObject().AddComponent<engine::AudioListener>();
    if (!_audioProvider)
        _audioProvider = std::make_shared<Providers::ResourcesAudioProvider>(
            std::string(Providers::ResourcesAudioProvider::DEFAULT_SOUNDS_PATH),
            std::string(Providers::ResourcesAudioProvider::DEFAULT_MUSIC_PATH));
    // The provider is shared and may call back after the module has been destroyed; a captured
    // this would dangle.
    Handle<AudioModule> self(this);
    _audioProvider->Initialize([self, onComplete = std::move(onComplete)] {
        AudioModule* module = self.Get();
        if (!module) return;
        // Set before the callback, so that onComplete can start music or sounds straight away.
        module->_isInitialized = true;
        if (onComplete) onComplete();
    });
}

// Guards the calls that name a clip by id: too early a request is logged and dropped, not kept for
// later. Playing a clip object directly needs no provider and skips this test.
bool AudioModule::RequireProvider(std::string_view caller, const std::string& clipId) const {
    if (_isInitialized && _audioProvider) return true;
    engine::Log::Warning("AudioModule." + std::string(caller) + ": \"" + clipId +
                         "\" ignored: the module has no initialised clip provider");
    return false;
}

// A null result means the default output. An empty id asks for that silently; a named group
// without a provider gets it with a warning.
std::shared_ptr<engine::AudioMixerGroup> AudioModule::ResolveGroup(const std::string& id,
                                                                   std::string_view caller) const {
    if (id.empty()) return nullptr;
    if (!_audioMixerGroupProvider) {
        engine::Log::Warning("AudioModule." + std::string(caller) + ": mixer group \"" + id +
                             "\" ignored: no mixer-group provider; the default output is used");
        return nullptr;
    }
    return _audioMixerGroupProvider->Get(id);
}

// ------------------------------------------------------------------ volumes

void AudioModule::SetMusicVolume(float value) {
    _musicVolume = ClampVolume(value);
    // Fades are finished before the volume is set. Otherwise a running one would overwrite the new
    // value on the next frame, and a pause, stop or clip change waiting at its end would be lost.
    ForEachTrack([this](AudioSource& s) {
        FinishFades(s);
        s.SetVolume(_musicVolume);
    });
}

void AudioModule::SetSoundsVolume(float value) {
    _soundsVolume = ClampVolume(value);
    for (auto& h : _sounds)
        if (AudioSource* s = h.Get()) {
            FinishFades(*s);
            s->SetVolume(_soundsVolume);
        }
    // Raised once the sources carry the new volume, also when the value is unchanged.
    _soundsVolumeChanged.Raise();
}

// -------------------------------------------------------------------- music

void AudioModule::PlayMusic(const std::string& musicId, int trackId, float fadeTime) {
    PlayMusicInternal(musicId, {}, trackId, fadeTime);
}

void AudioModule::PlayMusic(const std::string& musicId, const std::string& audioMixerGroup, int trackId,
                            float fadeTime) {
    PlayMusicInternal(musicId, audioMixerGroup, trackId, fadeTime);
}

void AudioModule::PlayMusicInternal(const std::string& musicId, const std::string& audioMixerGroupId, int trackId,
                                    float fadeTime) {
    if (!RequireProvider("PlayMusic", musicId)) return;
    Handle<AudioModule> self(this);
    // The group, track and fade time are copied, as the clip may arrive much later. The track is
    // looked up on arrival, not here, because it can appear or vanish during the load.
    _audioProvider->LoadMusicAudioClip(
        musicId, [self, audioMixerGroupId, trackId, fadeTime](std::shared_ptr<engine::AudioClip> clip) {
            if (AudioModule* module = self.Get())
                module->OnMusicClip(std::move(clip), audioMixerGroupId, trackId, fadeTime);
        });
}

// Decides by the state of the track when the clip arrives: another clip is faded over, the same
// clip is restarted if stopped, and otherwise it is resumed. During a change from A to B the
// source still holds A until the fade-out ends, so asking for A again cancels the change and fades
// A back in.
void AudioModule::OnMusicClip(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroupId,
                              int trackId, float fadeTime) {
    if (AudioSource* source = musicTrack(trackId)) {
        // An existing track keeps its output group.
        if (source->clip() != clip) {
            // The time counts for each half: a fadeTime of 1.5 means 1.5 s out and then 1.5 s in,
            // about 3 s in total.
            ReplaceMusic(*source, std::move(clip), fadeTime, fadeTime);
        } else if (!source->isPlaying() && !source->isPaused()) {
            // Resuming cannot restart a stopped source, so start it over.
            FadeIn(*source, fadeTime, _musicVolume, BeforeFadeStartAction::Play);
        } else {
            UnPauseMusic(trackId, fadeTime);
        }
        return;
    }
    AudioSource* source = CreateNewAudioSource(std::string(MUSIC_TRACK_PREFIX) + std::to_string(trackId));
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->SetVolume(0.0f);
    if (!audioMixerGroupId.empty()) source->SetOutputAudioMixerGroup(ResolveGroup(audioMixerGroupId, "PlayMusic"));
    // Two cases lead here, no entry or an entry whose source is gone. Reusing the old entry keeps
    // each track id unique in the list.
    auto entry = std::find_if(_musicTracks.begin(), _musicTracks.end(), [&](auto& t) { return t.first == trackId; });
    if (entry != _musicTracks.end())
        entry->second = source;  // its old source was destroyed from outside
    else
        _musicTracks.emplace_back(trackId, source);
    FadeIn(*source, fadeTime, _musicVolume, BeforeFadeStartAction::Play);
}

// Null both for an unknown id and for a track whose source was destroyed; the track commands below
// treat either as nothing to do.
engine::AudioSource* AudioModule::musicTrack(int trackId) const {
    for (const auto& [id, handle] : _musicTracks)
        if (id == trackId) return handle.Get();
    return nullptr;
}

void AudioModule::PauseMusic(int trackId, float fadeTime) {
    // The pause comes at the end of the fade, so the source keeps playing until then.
    if (AudioSource* s = musicTrack(trackId)) FadeOut(*s, fadeTime, AfterFadeEndAction::Pause);
}
void AudioModule::PauseAllMusic(float fadeTime) {
    ForEachTrack([&](AudioSource& s) { FadeOut(s, fadeTime, AfterFadeEndAction::Pause); });
}
void AudioModule::UnPauseMusic(int trackId, float fadeTime) {
    // The target is the volume at the time of the call. A later SetMusicVolume ends the fade, so
    // the old target cannot overwrite the new one.
    if (AudioSource* s = musicTrack(trackId)) FadeIn(*s, fadeTime, _musicVolume, BeforeFadeStartAction::UnPause);
}
void AudioModule::UnPauseAllMusic(float fadeTime) {
    ForEachTrack([&](AudioSource& s) { FadeIn(s, fadeTime, _musicVolume, BeforeFadeStartAction::UnPause); });
}
void AudioModule::StopMusic(int trackId, float fadeTime) {
    if (AudioSource* s = musicTrack(trackId)) FadeOut(*s, fadeTime, AfterFadeEndAction::Stop);
}
void AudioModule::StopAllMusic(float fadeTime) {
    ForEachTrack([&](AudioSource& s) { FadeOut(s, fadeTime, AfterFadeEndAction::Stop); });
}
void AudioModule::FadeInMusic(int trackId, float time) {
    if (AudioSource* s = musicTrack(trackId)) FadeIn(*s, time, _musicVolume, BeforeFadeStartAction::None);
}
void AudioModule::FadeOutMusic(int trackId, float time) {
    // Only the volume changes: the track goes on playing silently, and FadeInMusic brings it back
    // further on.
    if (AudioSource* s = musicTrack(trackId)) FadeOut(*s, time, AfterFadeEndAction::None);
}
void AudioModule::FadeInAllMusic(float time) {
    ForEachTrack([&](AudioSource& s) { FadeIn(s, time, _musicVolume, BeforeFadeStartAction::None); });
}
void AudioModule::FadeOutAllMusic(float time) {
    ForEachTrack([&](AudioSource& s) { FadeOut(s, time, AfterFadeEndAction::None); });
}

// ------------------------------------------------------------------- sounds

void AudioModule::PlaySound(const std::string& soundId) {
    if (!RequireProvider("PlaySound", soundId)) return;
    Handle<AudioModule> self(this);
    _audioProvider->LoadSoundAudioClip(soundId, [self](std::shared_ptr<engine::AudioClip> clip) {
        if (AudioModule* module = self.Get()) module->PlaySoundInternal(std::move(clip));
    });
}

void AudioModule::PlaySound(const std::string& soundId, const std::string& audioMixerGroup) {
    if (!RequireProvider("PlaySound", soundId)) return;
    Handle<AudioModule> self(this);
    // The group used is the one the provider hands to the callback, not the argument kept from
    // this call.
    _audioProvider->LoadSoundAudioClip(soundId, audioMixerGroup,
                                       [self](std::shared_ptr<engine::AudioClip> clip, std::string group) {
                                           if (AudioModule* module = self.Get())
                                               module->PlaySoundInternal(std::move(clip), group);
                                       });
}

void AudioModule::PlaySound(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroup) {
    PlaySoundInternal(std::move(clip), audioMixerGroup);
}

void AudioModule::PlaySound(std::shared_ptr<engine::AudioClip> clip) { PlaySoundInternal(std::move(clip)); }

void AudioModule::PlaySoundInternal(std::shared_ptr<engine::AudioClip> clip, const std::string& audioMixerGroup) {
    // Destroyed sources are dropped first: they must not count towards the limit, and the loop
    // below uses Get without a null test.
    std::erase_if(_sounds, [](const Handle<AudioSource>& h) { return !h; });
    for (auto& h : _sounds) {
        AudioSource* s = h.Get();
        // A source is busy only while it plays and has a clip; the first other one is reused. Its
        // volume needs no setting, because SetSoundsVolume updates idle sources as well.
        if (s->isPlaying() && s->clip()) continue;
        s->SetOutputAudioMixerGroup(ResolveGroup(audioMixerGroup, "PlaySound"));
        s->SetClip(std::move(clip));
        s->Play();
        return;
    }
    // With a limit of 2 and two busy sources, a third sound is not played and neither of the
    // others is cut short. The signed comparison makes a limit of zero or below allow no source;
    // as an unsigned number -1 would be huge.
    if (static_cast<long long>(_sounds.size()) >= _maxSoundsCount) return;  // every source is busy: dropped
    AudioSource* s = CreateNewAudioSource(std::string(SOUND_TRACK_PREFIX) + std::to_string(_sounds.size()));
    s->SetClip(std::move(clip));
    s->SetVolume(_soundsVolume);
    s->SetOutputAudioMixerGroup(ResolveGroup(audioMixerGroup, "PlaySound"));
    s->Play();
    _sounds.emplace_back(s);
}

void AudioModule::StopAllSounds() {
    for (auto& h : _sounds)
        if (AudioSource* s = h.Get()) {
            s->Stop();
            // Lets go of the clip, so an idle source does not keep it loaded.
            s->SetClip(nullptr);
        }
}

std::vector<engine::AudioSource*> AudioModule::soundSources() const {
    std::vector<AudioSource*> out;
    for (const auto& h : _sounds)
        if (AudioSource* s = h.Get()) out.push_back(s);
    return out;
}

engine::AudioSource* AudioModule::CreateNewAudioSource(std::string name) {
    engine::SceneObject& object = engine::CreateSceneObject(std::move(name), &transform());
    return object.AddComponent<AudioSource>();
}

// -------------------------------------------------------------------- fades

void AudioModule::ApplyStartAction(AudioSource& source, BeforeFadeStartAction action) {
    switch (action) {
        case BeforeFadeStartAction::None:
            return;
        case BeforeFadeStartAction::UnPause:
            source.UnPause();
            return;
        case BeforeFadeStartAction::Play:
            source.Play();
            return;
    }
    // Reached only by a value cast from outside the enum.
    throw std::out_of_range("AudioModule.FadeIn: startAction out of range, actual value: " +
                            std::to_string(static_cast<int>(action)));
}

void AudioModule::ApplyEndAction(AudioSource& source, AfterFadeEndAction action) {
    switch (action) {
        case AfterFadeEndAction::None:
            return;
        case AfterFadeEndAction::Pause:
            source.Pause();
            return;
        case AfterFadeEndAction::Stop:
            source.Stop();
            return;
    }
    throw std::out_of_range("AudioModule.FadeOut: endAction out of range, actual value: " +
                            std::to_string(static_cast<int>(action)));
}

// Raises the volume from 0, whatever it was before, to the target. The source is fetched again
// after each wait, because it may be destroyed between frames, which ends the fade quietly.
engine::Routine AudioModule::FadeInSteps(Handle<AudioSource> source, float time, float targetVolume,
                                         BeforeFadeStartAction startAction) {
    if (AudioSource* s = source.Get()) ApplyStartAction(*s, startAction);
    // Written as a negation so that NaN, like zero and negative times, takes the immediate path
    // and never reaches the division.
    if (!(time > 0)) {
        if (AudioSource* s = source.Get()) s->SetVolume(targetVolume);
        co_return;
    }
    float remaining = time;
    while (remaining > 0) {
        // The elapsed time is taken off before the volume is set, so the last step lands exactly
        // on the target. With time 1, frames of 0.25 and target 0.8 the volumes are 0.2, 0.4, 0.6
        // and 0.8.
        remaining -= engine::Time::deltaTime();
        AudioSource* s = source.Get();
        if (!s) co_return;
        s->SetVolume(targetVolume * (1.0f - Remaining(remaining, time)));
        co_await engine::NextFrame();
    }
}

engine::Routine AudioModule::FadeOutSteps(Handle<AudioSource> source, float time, AfterFadeEndAction endAction) {
    AudioSource* first = source.Get();
    if (!first) co_return;
    if (!(time > 0)) {
        first->SetVolume(0.0f);
        ApplyEndAction(*first, endAction);
        co_return;
    }
    float remaining = time;
    // Read once, since the loop overwrites the volume. From 0.8 with time 1 and frames of 0.25 it
    // goes 0.6, 0.4, 0.2, 0; the end action follows one frame after silence.
    float startVolume = first->volume();
    while (remaining > 0) {
        remaining -= engine::Time::deltaTime();
        AudioSource* s = source.Get();
        if (!s) co_return;
        s->SetVolume(Remaining(remaining, time) * startVolume);
        co_await engine::NextFrame();
    }
    if (AudioSource* s = source.Get()) ApplyEndAction(*s, endAction);
}

// Fades the old clip out and stops it, swaps the clip in silence, then fades the new one in. It
// receives its own operation so that it can change what finishing early means halfway through.
engine::Routine AudioModule::ReplaceSteps(Operation operation, Handle<AudioSource> source,
                                          std::shared_ptr<engine::AudioClip> newClip, float fadeInTime,
                                          float fadeOutTime) {
    co_await FadeOutSteps(source, fadeOutTime, AfterFadeEndAction::Stop);
    AudioSource* s = source.Get();
    if (!s) co_return;
    s->SetClip(newClip);
    // Left in place, a volume change during the fade-in would stop the new clip and start it again
    // from the beginning.
    operation->finishNow = {};  // from here on it is a plain fade-in
    co_await FadeInSteps(source, fadeInTime, _musicVolume, BeforeFadeStartAction::Play);
}

// Needs no finishNow: the start action runs in the first step, before any wait, so an interrupted
// fade-in lacks nothing but its final volume.
void AudioModule::FadeIn(AudioSource& source, float time, float targetVolume, BeforeFadeStartAction startAction) {
    CancelFades(source);
    StartOperation(source, std::make_shared<FadeOperation>(),
                   FadeInSteps(Handle<AudioSource>(&source), time, targetVolume, startAction));
}

// Cancelling first also drops the end action of the earlier fade: resuming a track that is fading
// towards a stop means it does not stop.
void AudioModule::FadeOut(AudioSource& source, float time, AfterFadeEndAction endAction) {
    CancelFades(source);
    Handle<AudioSource> h(&source);
    auto operation = std::make_shared<FadeOperation>();
    // Holds what is still owed if the fade is cut short by a volume change, so a track being
    // paused ends up paused.
    operation->finishNow = [h, endAction] {
        if (AudioSource* s = h.Get()) ApplyEndAction(*s, endAction);
    };
    StartOperation(source, operation, FadeOutSteps(h, time, endAction));
}

void AudioModule::ReplaceMusic(AudioSource& source, std::shared_ptr<engine::AudioClip> newClip, float fadeInTime,
                               float fadeOutTime) {
    CancelFades(source);
    Handle<AudioSource> h(&source);
    auto operation = std::make_shared<FadeOperation>();
    // Does the rest of the change in one go: the old clip stops and the new one plays from its
    // start. The caller then sets the volume.
    operation->finishNow = [h, newClip] {
        if (AudioSource* s = h.Get()) {
            s->Stop();
            s->SetClip(newClip);
            s->Play();
        }
    };
    StartOperation(source, operation, ReplaceSteps(operation, h, newClip, fadeInTime, fadeOutTime));
}

// Runs the routine up to its first wait and records it only if it is still going, so _operations
// gets no entry for work already done.
void AudioModule::StartOperation(AudioSource& source, Operation operation, engine::Routine routine) {
    operation->routine = StartRoutine(std::move(routine));
    // A fade of time 0 is over before StartRoutine returns.
    if (IsRoutineRunning(operation->routine)) _operations[source.instanceId()].push_back(std::move(operation));
}

// Removes the source's whole entry and returns the operations still running. Finished ones are
// left out because their end action has already happened, and repeating it could, for example,
// stop a track that was started since.
std::vector<AudioModule::Operation> AudioModule::TakeOperations(const AudioSource& source) {
    auto it = _operations.find(source.instanceId());
    if (it == _operations.end()) return {};
    std::vector<Operation> running;
    for (Operation& op : it->second)
        if (IsRoutineRunning(op->routine)) running.push_back(std::move(op));
    _operations.erase(it);
    return running;
}

// Abandons the fades where they stand: the volume stays at its last step and no end action runs.
// For use when a new command takes over the source.
void AudioModule::CancelFades(const AudioSource& source) {
    for (const Operation& op : TakeOperations(source)) StopRoutine(op->routine);
}

void AudioModule::FinishFades(const AudioSource& source) {
    for (const Operation& op : TakeOperations(source)) {
        // The routine is stopped before its end action is carried out, so it cannot touch the
        // volume again or repeat that action.
        StopRoutine(op->routine);
        if (op->finishNow) op->finishNow();
    }
}

// Counts by asking each routine, since a fade that ended by itself stays in the list until the
// next TakeOperations for that source.
std::size_t AudioModule::RunningFadeCount(const AudioSource& source) const {
    auto it = _operations.find(source.instanceId());
    if (it == _operations.end()) return 0;
    return static_cast<std::size_t>(std::count_if(
        it->second.begin(), it->second.end(), [this](const Operation& op) { return IsRoutineRunning(op->routine); }));
}

}  // namespace Tavelic::Audio
