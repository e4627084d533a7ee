/*
 * Checks the audio module's music tracks, sound pool, fades and volumes without real output: the
 * audio system is installed muted, and its recorder keeps the events that Trace turns into text.
 * Clips come mainly from a provider that answers inside the call, so what is left to wait for is
 * fades and clip time, both moved on by Frames. Typically a test calls Init, acts on the module,
 * runs frames if a fade has to progress, and compares the sources or the trace. The last test
 * stands apart and reads a mixer-group provider from an asset file.
 */
#include "framework/Audio/AudioModule.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "framework/Audio/Providers/AudioMixerGroupProvider.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"

namespace Tavelic::Audio {
namespace {

using engine::AudioEvent;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogLevel;
using engine::testing::MakeClip;
using Kind = AudioEvent::Kind;

/// Serves clips made in code; can hold its start-up back.
class FakeAudioProvider : public virtual Providers::IAudioProvider {
public:
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clips;
    // Set to false, start-up stays open until the test calls pendingCompletion itself.
    bool completesAtOnce = true;
    int initializeCalls = 0;
    std::function<void()> pendingCompletion;

    bool isInitialized() const override { return _ready; }
    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        // Stored even when it is run at once. A further Initialize replaces it, so calling it
        // finishes the latest start-up with that call's onComplete.
        pendingCompletion = [this, onComplete] {
            _ready = true;
            if (onComplete) onComplete();
        };
        if (completesAtOnce) pendingCompletion();
    }
    void LoadMusicAudioClip(const std::string& id, ClipCallback done) override { done(Find(id)); }
    void LoadMusicAudioClip(const std::string& id, const std::string& group, ClipWithGroupCallback done) override {
        done(Find(id), group);
    }
    void LoadSoundAudioClip(const std::string& id, ClipCallback done) override { done(Find(id)); }
    void LoadSoundAudioClip(const std::string& id, const std::string& group, ClipWithGroupCallback done) override {
        done(Find(id), group);
    }

private:
    std::shared_ptr<engine::AudioClip> Find(const std::string& id) const {
        auto it = clips.find(id);
        return it == clips.end() ? nullptr : it->second;
    }
    bool _ready = false;
};

class AudioModuleTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.1f;
    engine::Runtime runtime;
    // Declaration order counts: the audio system needs the runtime, the recorder is taken from the
    // audio system, and the module is created last, when all of them exist.
    engine::AudioSystem& audio = engine::AudioSystem::Install(runtime, engine::AudioSettings::Muted());
    engine::NullAudioBackend& recorder = *audio.recorder();
    std::shared_ptr<FakeAudioProvider> provider = std::make_shared<FakeAudioProvider>();
    AudioModule* module = Helpers::SceneObjectHelper::CreateDontDestroy<AudioModule>();

    void SetUp() override {
        // At 0.1 s a frame the click runs out within three frames, while a 60 s music clip
        // outlasts the frames these tests run.
        provider->clips = {
            {"Main", MakeClip("Main", 60.0)}, {"Other", MakeClip("Other", 60.0)}, {"click", MakeClip("click", 0.25)}};
    }
    void Init(int maxSounds = AudioModule::DEFAULT_MAX_SOUNDS_COUNT,
              std::shared_ptr<Providers::IAudioMixerGroupProvider> groups = nullptr) {
        module->Initialize(provider, std::move(groups), maxSounds, {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    }
    AudioSource* Track(int id) const { return module->musicTrack(id); }
    std::string ClipOf(const AudioSource& s) const { return s.clip() ? s.clip()->name() : "none"; }
    /// The recorder's events as "Kind clip on source".
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const AudioEvent& e : recorder.events())
            out.push_back(std::string(engine::ToString(e.kind)) + " " + e.clip + " on " + e.source);
        return out;
    }
};

// ------------------------------------------------------------ initialisation

TEST_F(AudioModuleTest, InitializeWaitsForTheProviderAndASecondCallOnlyCompletes) {
    // Completion is held back to catch the module between its two states. Initialising twice in
    // that window must not add a second AudioListener.
    provider->completesAtOnce = false;
    module->Initialize(provider, nullptr, 5, {});
    module->Initialize();  // again while the provider is still starting
    EXPECT_FALSE(module->isInitialized());
    EXPECT_EQ(module->sceneObject().GetComponents<engine::AudioListener>().size(), 1u);
    provider->pendingCompletion();
    EXPECT_TRUE(module->isInitialized());

    // Takes the count as it stands: the point is that a finished module doesn't start the provider
    // again, not how often it was asked during start-up.
    int calls = provider->initializeCalls;
    int completed = 0;
    module->Initialize([&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(provider->initializeCalls, calls);

    // The long form still swaps providers and the limit, without starting the new provider.
    auto other = std::make_shared<FakeAudioProvider>();
    module->Initialize(other, nullptr, 2, {});
    EXPECT_EQ(other->initializeCalls, 0);
    EXPECT_EQ(module->maxSoundsCount(), 2);
    EXPECT_EQ(module->sceneObject().GetComponents<engine::AudioListener>().size(), 1u);
}

TEST_F(AudioModuleTest, TheDefaultProviderPlaysPackagedClipsByIdInTheirFolders) {
    engine::testing::TempAssets assets;
    assets.AddClip("Audio/Music/Main", 5.0);
    assets.AddClip("Audio/Sounds/click", 0.04);
    // No frame runs between this and the assertion, so the default provider has to be ready within
    // the call. The folder follows from the kind of clip: Main becomes Audio/Music/Main and click
    // becomes Audio/Sounds/click.
    module->Initialize();
    ASSERT_TRUE(module->isInitialized());
    module->PlayMusic("Main", 0, 0.0f);
    module->PlaySound("click");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Play Audio/Music/Main on MusicTrack_0",
                                                 "Play Audio/Sounds/click on SoundTrack_0"}));
}

TEST_F(AudioModuleTest, ClipOperationsBeforeInitializeAreLoggedAndIgnored) {
    LogCapture log;
    module->PlaySound("click");
    module->PlaySound("click", "sfx");
    module->PlayMusic("Main", 0, 0.5f);
    // One warning for each of the three calls. A refused PlayMusic must not leave an empty track
    // behind, nor a refused PlaySound a source in the pool.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no initialised clip provider"), 3u);
    EXPECT_TRUE(module->soundSources().empty());
    EXPECT_EQ(Track(0), nullptr);
    EXPECT_TRUE(recorder.events().empty());
}

// -------------------------------------------------------------------- music

TEST_F(AudioModuleTest, ANewTrackIsALoopingChildThatFadesInExactlyToTheMusicVolume) {
    Init();
    module->SetMusicVolume(0.8f);
    // Fading to 0.8 over 0.5 s in frames of 0.1 s gives 0.8 * 0.1 / 0.5 = 0.16 after the first
    // frame. Eight frames cover 0.8 s, so the last ones fall after the end and would show an
    // overshoot or a fade still writing.
    module->PlayMusic("Main", 3, 0.5f);
    AudioSource* t = Track(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sceneObject().name(), "MusicTrack_3");
    EXPECT_EQ(t->transform().parent(), &module->transform());
    EXPECT_TRUE(t->loop());
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->volume(), 0.0f);

    std::vector<float> volumes;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        volumes.push_back(t->volume());
    }
    EXPECT_NEAR(volumes[0], 0.16f, 1e-5);
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end()));
    EXPECT_EQ(volumes.back(), 0.8f);  // lands on the target, never past it
    EXPECT_EQ(*std::max_element(volumes.begin(), volumes.end()), 0.8f);
    EXPECT_EQ(module->RunningFadeCount(*t), 0u);
}

TEST_F(AudioModuleTest, AFadeOfTimeZeroOrLessWritesItsTargetAtOnce) {
    Init();
    module->SetMusicVolume(0.6f);
    struct Case {
        const char* name;
        // Receives the track index because each case runs on a track of its own, so no state
        // carries over from the case before.
        std::function<void(int track)> act;
        float volume;
        bool playing;
        bool paused;
    };
    // Each case starts from a track already playing at 0.6. Stop, pause and fade-out all reach
    // volume 0 and differ in what is left: a stopped, a paused or a still playing source. The -1
    // shows that a negative time acts like zero.
    const std::vector<Case> cases = {
        {"play", [](int) {}, 0.6f, true, false},
        {"stop", [&](int t) { module->StopMusic(t, 0.0f); }, 0.0f, false, false},
        {"pause", [&](int t) { module->PauseMusic(t, -1.0f); }, 0.0f, false, true},
        {"fade out", [&](int t) { module->FadeOutMusic(t, 0.0f); }, 0.0f, true, false},
        {"fade back in",
         [&](int t) {
             module->FadeOutMusic(t, 0.0f);
             module->FadeInMusic(t, 0.0f);
         },
         0.6f, true, false},
        {"unpause",
         [&](int t) {
             module->PauseMusic(t, 0.0f);
             module->UnPauseMusic(t, 0.0f);
         },
         0.6f, true, false},
    };
    int track = 0;
    for (const Case& c : cases) {
        module->PlayMusic("Main", track, 0.0f);
        c.act(track);
        AudioSource* s = Track(track);  // checked in the same frame: nothing waits
        EXPECT_EQ(s->volume(), c.volume) << c.name;
        EXPECT_EQ(s->isPlaying(), c.playing) << c.name;
        EXPECT_EQ(s->isPaused(), c.paused) << c.name;
        ++track;
    }
}

TEST_F(AudioModuleTest, FadesRunOnScaledTimeSoAPausedGameHoldsThem) {
    Init();
    module->PlayMusic("Main", 0, 1.0f);
    // 0.3 s of a 1 s fade gives volume 0.3. The ten frames at time scale 0 add nothing, and the
    // nine after them offer 0.9 s for the remaining 0.7.
    Frames(3);
    float held = Track(0)->volume();
    EXPECT_NEAR(held, 0.3f, 1e-5);
    engine::Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_EQ(Track(0)->volume(), held);
    engine::Time::SetTimeScale(1.0f);
    Frames(9);
    EXPECT_EQ(Track(0)->volume(), 1.0f);
}

TEST_F(AudioModuleTest, ANewFadeOnATrackCancelsTheOneRunning) {
    Init();
    struct Case {
        const char* name;
        std::function<void()> first;
        std::function<void()> second;
        bool playing;
        bool paused;
        float volume;
    };
    // In each case the first action starts a 1 s fade and the second overrides it on the same
    // track. In the first case the stop has taken the volume to about 0.7 when the unpause arrives
    // and brings it back to 1, although the track was never paused.
    const std::vector<Case> cases = {
        {"unpause during a stop",
         [&] {
             module->PlayMusic("Main", 0, 0.0f);
             module->StopMusic(0, 1.0f);
         },
         [&] { module->UnPauseMusic(0, 0.5f); }, true, false, 1.0f},
        {"pause during a fade-in", [&] { module->PlayMusic("Main", 0, 1.0f); }, [&] { module->PauseMusic(0, 0.2f); },
         false, true, 0.0f},
        {"fade-in during a fade-out",
         [&] {
             module->PlayMusic("Main", 0, 0.0f);
             module->FadeOutMusic(0, 1.0f);
         },
         [&] { module->FadeInMusic(0, 0.2f); }, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        c.first();
        Frames(3);
        c.second();
        // These 2 s are longer than the 0.7 s left of the old fade, so one still running would
        // reach its end here and stop the track or overwrite the volume.
        Frames(20);
        AudioSource* s = Track(0);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.name;
        EXPECT_EQ(s->isPaused(), c.paused) << c.name;
        EXPECT_EQ(s->volume(), c.volume) << c.name;
        EXPECT_EQ(module->RunningFadeCount(*s), 0u) << c.name;
        module->StopMusic(0, 0.0f);
    }
}

TEST_F(AudioModuleTest, AVolumeSetFinishesTheFadesOfATrack) {
    Init();
    struct Case {
        const char* name;
        std::function<void()> start;
        float setTo;
        bool playing;
        std::string clip;
    };
    // Setting the volume doesn't just drop a fade, it carries out what the fade was leading to:
    // the stop happens and the new clip is swapped in. After 0.2 s of its 1 s fade the music
    // change is still on Main, and the set moves it to Other at once.
    const std::vector<Case> cases = {
        {"fade-in", [&] { module->PlayMusic("Main", 1, 1.0f); }, 0.3f, true, "Main"},
        {"stop",
         [&] {
             module->PlayMusic("Main", 2, 0.0f);
             module->StopMusic(2, 1.0f);
         },
         1.0f, false, "Main"},
        {"music change",
         [&] {
             module->PlayMusic("Main", 3, 0.0f);
             module->PlayMusic("Other", 3, 1.0f);
         },
         0.5f, true, "Other"},
    };
    int track = 1;
    for (const Case& c : cases) {
        c.start();
        Frames(2);
        // The music volume belongs to the module, not to a track, so the next case starts from
        // this value: the stop fades down from 0.3, not from 1.
        module->SetMusicVolume(c.setTo);
        AudioSource* s = Track(track);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.name << ", at once";
        EXPECT_EQ(ClipOf(*s), c.clip) << c.name;
        Frames(20);
        EXPECT_EQ(s->volume(), c.setTo) << c.name << ": a fade overwrote the volume";
        EXPECT_EQ(s->isPlaying(), c.playing) << c.name;
        ++track;
    }
}

TEST_F(AudioModuleTest, PlayingTheClipATrackHoldsResumesItOrRestartsAStoppedTrack) {
    Init();
    module->PlayMusic("Main", 0, 0.0f);
    Frames(5);
    AudioSource* t = Track(0);
    // After five frames the clip is at about 0.5 s. A restart followed by five more frames would
    // come to about the same time and not pass it, so the later comparisons tell carrying on from
    // restarting.
    float before = t->time();

    module->PauseMusic(0, 0.0f);
    module->PlayMusic("Main", 0, 0.2f);  // paused: resumed, not restarted
    Frames(5);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->volume(), 1.0f);
    EXPECT_GT(t->time(), before);

    module->PlayMusic("Main", 0, 0.2f);  // playing: carries on
    Frames(5);
    EXPECT_GT(t->time(), before);

    module->StopMusic(0, 0.0f);
    module->PlayMusic("Main", 0, 0.2f);  // stopped: from the top
    EXPECT_TRUE(t->isPlaying());
    // The PlayMusic on a track that was already playing leaves no event, so UnPause is followed
    // directly by Stop.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Play Main on MusicTrack_0", "Pause Main on MusicTrack_0",
                                                 "UnPause Main on MusicTrack_0", "Stop Main on MusicTrack_0",
                                                 "Play Main on MusicTrack_0"}));
}

TEST_F(AudioModuleTest, AnotherClipOnATrackFadesTheOldOutThenTheNewIn) {
    Init();
    module->PlayMusic("Main", 0, 0.0f);
    AudioSource* t = Track(0);
    recorder.ClearEvents();
    module->PlayMusic("Other", 0, 0.3f);

    std::vector<std::pair<std::string, float>> steps;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        steps.emplace_back(ClipOf(*t), t->volume());
    }
    EXPECT_EQ(Track(0), t) << "the track keeps its source";
    // Down to silence on the old clip, then up to full on the new one.
    EXPECT_EQ(steps[0].first, "Main");
    EXPECT_LT(steps[0].second, 1.0f);
    // At 0.1 s a frame the 0.3 s fade-out reaches 0 on the third frame, with the old clip still in
    // place. The swap must come after that, or the old clip would be cut off while audible.
    EXPECT_EQ(steps[2].first, "Main");
    EXPECT_NEAR(steps[2].second, 0.0f, 1e-5);
    EXPECT_EQ(steps.back(), (std::pair<std::string, float>{"Other", 1.0f}));
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].first == "Main") {
            EXPECT_LE(steps[i].second, steps[i - 1].second) << "frame " << i;
        }
    }
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Stop Main on MusicTrack_0", "Play Other on MusicTrack_0"}));
}

TEST_F(AudioModuleTest, AMissingClipStopsTheTrackAndLeavesItEmpty) {
    Init();
    module->PlayMusic("Main", 0, 0.0f);
    // The provider answers null for this id. The track isn't removed: it keeps its source and
    // loses its clip, so Track(0) can still be read below.
    module->PlayMusic("Missing", 0, 0.0f);
    Frames(3);
    EXPECT_FALSE(Track(0)->isPlaying());
    EXPECT_EQ(Track(0)->clip(), nullptr);
}

TEST_F(AudioModuleTest, TrackOperationsSkipUnknownTracksAndAllFormsGoInCreationOrder) {
    Init();
    module->PauseMusic(7, 0.0f);
    module->StopMusic(7, 0.0f);
    module->FadeInMusic(7, 0.0f);
    EXPECT_EQ(Track(7), nullptr);

    // Track 2 is made before track 1, so creation order and id order differ and the trace shows
    // which one the All forms follow.
    module->PlayMusic("Main", 2, 0.0f);
    module->PlayMusic("Other", 1, 0.0f);
    recorder.ClearEvents();
    module->PauseAllMusic(0.0f);
    module->UnPauseAllMusic(0.0f);
    module->StopAllMusic(0.0f);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Pause Main on MusicTrack_2", "Pause Other on MusicTrack_1",
                                                 "UnPause Main on MusicTrack_2", "UnPause Other on MusicTrack_1",
                                                 "Stop Main on MusicTrack_2", "Stop Other on MusicTrack_1"}));
    // Stopped tracks stay, with their clips.
    EXPECT_EQ(ClipOf(*Track(2)), "Main");
    EXPECT_EQ(ClipOf(*Track(1)), "Other");
}

// ------------------------------------------------------------------ volumes

TEST_F(AudioModuleTest, VolumesAreClampedAndOnlyTheSoundsVolumeAnnouncesItself) {
    Init();
    module->PlayMusic("Main", 0, 0.0f);
    module->PlaySound("click");
    int announced = 0;
    module->soundsVolumeChanged().Subscribe([&] { ++announced; });
    struct Case {
        float set;
        float stored;
    };
    // 0.25 comes twice to show that setting the same value still raises the event. NaN is neither
    // below 0 nor above 1, so a clamp made of those two comparisons would let it through; it has
    // to be stored as 0.
    const Case cases[] = {
        {0.25f, 0.25f}, {0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    int raises = 0;
    for (const Case& c : cases) {
        module->SetMusicVolume(c.set);
        module->SetSoundsVolume(c.set);
        // Both setters have run but the count goes up by one, which shows that the music volume
        // doesn't raise this event.
        ++raises;
        EXPECT_EQ(module->musicVolume(), c.stored) << c.set;
        EXPECT_EQ(module->soundsVolume(), c.stored) << c.set;
        EXPECT_EQ(Track(0)->volume(), c.stored) << c.set;
        EXPECT_EQ(module->soundSources()[0]->volume(), c.stored) << c.set;
        EXPECT_EQ(announced, raises) << "raised for every set, changed or not";
    }
}

// ------------------------------------------------------------------- sounds

TEST_F(AudioModuleTest, TheSoundPoolGrowsToItsLimitThenDropsAndReusesFreeSources) {
    Init();
    module->SetSoundsVolume(0.5f);
    for (int i = 0; i < 6; ++i) module->PlaySound("click");
    auto pool = module->soundSources();
    ASSERT_EQ(pool.size(), 5u);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(pool[i]->sceneObject().name(), "SoundTrack_" + std::to_string(i));
        EXPECT_FALSE(pool[i]->loop());
        EXPECT_EQ(pool[i]->volume(), 0.5f);
    }
    EXPECT_EQ(recorder.Count(Kind::Play, "click"), 5u) << "the sixth is dropped";

    // Frees the sources but keeps them in the pool with their clips cleared. The next sound takes
    // the first free one, index 0, instead of making a new source.
    module->StopAllSounds();
    for (AudioSource* s : pool) EXPECT_EQ(s->clip(), nullptr);
    module->PlaySound("click");
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_FALSE(pool[1]->isPlaying());

    // A sound that has run out frees its source; a lowered limit keeps the pool.
    Frames(5);
    // The limit bounds the making of new sources, not the number playing. With five in the pool
    // and a limit of 1, two sounds still play at once on sources 0 and 1.
    module->SetSoundsMaxCount(1);
    module->PlaySound("click");
    module->PlaySound("click");
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_TRUE(pool[1]->isPlaying());
    EXPECT_EQ(module->soundSources().size(), 5u);
}

TEST_F(AudioModuleTest, ALimitOfZeroOrLessDropsEverySound) {
    for (int limit : {0, -3}) {
        // The second round calls the long form on a module already initialised, which still takes
        // over the new limit.
        Init(limit);
        module->PlaySound("click");
        EXPECT_TRUE(module->soundSources().empty()) << limit;
    }
}

TEST_F(AudioModuleTest, MixerGroupsComeFromTheProviderAndAnIdWithoutOneIsLoggedAndIgnored) {
    auto sfx = engine::AudioMixerGroup::Create("Sfx");
    sfx->SetVolume(0.5f);
    {
        Init();
        LogCapture log;
        module->PlaySound("click", "sfx");
        module->PlayMusic("Main", "music", 0, 0.0f);
        // Asking for a group without a group provider costs a warning, not the sound: it still
        // plays, on the default output, and the music track is made as well.
        EXPECT_EQ(log.Count(LogLevel::Warning, "no mixer-group provider"), 2u);
        EXPECT_TRUE(module->soundSources()[0]->isPlaying());
        EXPECT_EQ(module->soundSources()[0]->outputAudioMixerGroup(), nullptr);
        EXPECT_EQ(Track(0)->outputAudioMixerGroup(), nullptr);
    }
    auto groups = std::make_shared<Providers::AudioMixerGroupProvider>(
        std::vector<Providers::AudioMixerGroupContainer>{{"sfx", sfx}, {"music", sfx}});
    Init(5, groups);
    module->StopAllSounds();
    module->PlaySound("click", "sfx");
    module->PlayMusic("Main", "music", 1, 0.0f);
    module->PlayMusic("Main", "music", 0, 0.0f);  // an existing track keeps its output
    EXPECT_EQ(module->soundSources()[0]->outputAudioMixerGroup(), sfx);
    // The sounds volume hasn't been changed, so the halving seen by the recorder comes from the
    // group's own 0.5.
    EXPECT_EQ(*recorder.VolumeOf("SoundTrack_0"), 0.5f);
    EXPECT_EQ(Track(1)->outputAudioMixerGroup(), sfx);
    EXPECT_EQ(Track(0)->outputAudioMixerGroup(), nullptr);

    // A plain PlaySound goes back to the default output.
    module->StopAllSounds();
    // Source 0 was last used with a group, so a plain PlaySound has to clear the output and not
    // just leave it alone.
    module->PlaySound("click");
    EXPECT_EQ(module->soundSources()[0]->outputAudioMixerGroup(), nullptr);
}

// ------------------------------------------------------- mixer-group asset

TEST(AudioMixerGroupProviderTest, ItIsReadFromItsAssetFileAndLooksIdsUpExactly) {
    engine::testing::TempAssets assets;
    assets.WriteFile("Config/Audio/MixerGroups.asset.json", R"({
        "type": "AudioMixerGroupProvider",
        "fields": {"_audioMixerGroups": [
            {"id": "music", "group": {"mixerGroup": "TestMaster/Music"}},
            {"id": "music", "group": {"mixerGroup": "TestMaster/Other"}},
            {"id": "silent", "group": null}]}})");
    Providers::RegisterAudioConfigAssets();
    auto* provider = engine::Assets::LoadConfig<Providers::AudioMixerGroupProvider>("Config/Audio/MixerGroups");
    ASSERT_NE(provider, nullptr);
    // Two entries share the id music with different groups, so the lookup has to stop at the
    // first, TestMaster/Music. FindNamed returns that same object, and its path gives TestMaster
    // as the parent.
    auto music = provider->Get("music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music, engine::AudioMixerGroup::FindNamed("TestMaster/Music")) << "the first match wins";
    EXPECT_EQ(music->parent(), engine::AudioMixerGroup::FindNamed("TestMaster"));
    EXPECT_EQ(provider->Get("Music"), nullptr) << "ids are case-sensitive";
    // A null group is accepted in the file and gives the same answer as an id that isn't there.
    EXPECT_EQ(provider->Get("silent"), nullptr);
    EXPECT_EQ(provider->Get("absent"), nullptr);

    // A group given as an object or as null loads; the number 3 makes the whole load throw instead
    // of giving an entry without a group.
    assets.WriteFile(
        "Config/Audio/Bad.asset.json",
        R"({"type": "AudioMixerGroupProvider", "fields": {"_audioMixerGroups": [{"id": "x", "group": 3}]}})");
    EXPECT_THROW(engine::Assets::LoadConfig<Providers::AudioMixerGroupProvider>("Config/Audio/Bad"),
                 engine::AssetError);
}

}  // namespace
}  // namespace Tavelic::Audio
