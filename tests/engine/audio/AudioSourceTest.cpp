/*
 * Drives AudioSource, AudioClip and AudioSystem frame by frame and checks what reaches the output.
 * Most tests install a muted system, whose recorder keeps events for starts, pauses, resumes,
 * stops and natural ends, along with the current voices and their volumes. Clips are synthesised
 * in memory or written to a temporary asset folder, so no shipped sound is needed. The last two
 * tests install the system without the muted settings and choose the SDL driver through an
 * environment variable, which has to be set before the install.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

using Kind = AudioEvent::Kind;
using testing::MakeClip;
using testing::TempAssets;

// The leading colons are needed: inside this namespace a plain testing means engine::testing,
// which holds the helpers, not GoogleTest.
class AudioSourceTest : public ::testing::Test {
protected:
    static constexpr float DT = 0.1f;
    Runtime runtime;
    // Members are initialised in declaration order, so runtime has to stay above audio, and audio
    // above recorder, which is reached through it.
    AudioSystem& audio = AudioSystem::Install(runtime, AudioSettings::Muted());
    NullAudioBackend& recorder = *audio.recorder();

    AudioSource* NewSource(const std::string& name) { return CreateSceneObject(name).AddComponent<AudioSource>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    }
    // Renders each recorded event as one line, such as "Play long on Speaker", so a test can
    // compare a whole history in a single check.
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const AudioEvent& e : recorder.events())
            out.push_back(std::string(ToString(e.kind)) + " " + e.clip + " on " + e.source);
        return out;
    }
};

TEST_F(AudioSourceTest, WithoutADeviceTheSystemRunsMutedAndRecordsWhatPlays) {
    EXPECT_TRUE(audio.isMuted());
    EXPECT_EQ(audio.backendName(), "null");

    auto group = AudioMixerGroup::Create("Half");
    group->SetVolume(0.5f);
    AudioSource* speaker = NewSource("Speaker");
    speaker->SetClip(MakeClip("beep", 1.0));
    speaker->SetVolume(0.5f);
    speaker->SetOutputAudioMixerGroup(group);
    speaker->Play();
    speaker->Stop();

    ASSERT_EQ(recorder.events().size(), 2u);
    const AudioEvent& play = recorder.events()[0];
    EXPECT_EQ(play.kind, Kind::Play);
    EXPECT_EQ(play.clip, "beep");
    EXPECT_EQ(play.source, "Speaker");
    // The source's 0.5 times the group's 0.5 gives 0.25, with the master volume left as installed.
    EXPECT_FLOAT_EQ(play.volume, 0.25f);
    EXPECT_EQ(recorder.events()[1].kind, Kind::Stop);
    EXPECT_EQ(recorder.Count(Kind::Play, "beep"), 1u);
}

TEST_F(AudioSourceTest, PlayPauseUnPauseStopFollowOneStateMachine) {
    AudioSource* s = NewSource("Speaker");
    s->SetClip(MakeClip("long", 10.0));
    struct Step {
        const char* action;
        bool playing;
        bool paused;
    };
    // The steps share one source, so each row starts from the state the row above left behind.
    // Reordering them changes the expected flags and the trace below.
    const Step steps[] = {
        {"unpause", false, false},  // resuming a stopped source starts nothing
        {"pause", false, false},    // nor does pausing it
        {"play", true, false},     {"pause", false, true}, {"pause", false, true}, {"unpause", true, false},
        {"stop", false, false},    {"play", true, false},  {"play", true, false},  // a second Play restarts
    };
    for (const Step& step : steps) {
        std::string a = step.action;
        if (a == "play") s->Play();
        if (a == "pause") s->Pause();
        if (a == "unpause") s->UnPause();
        if (a == "stop") s->Stop();
        Frames(1);
        EXPECT_EQ(s->isPlaying(), step.playing) << "after " << a;
        EXPECT_EQ(s->isPaused(), step.paused) << "after " << a;
    }
    // Nine steps leave seven events. The first unpause, the first pause and the repeated pause
    // record nothing, while the second Play on a sounding source records a Stop and then a Play.
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"Play long on Speaker", "Pause long on Speaker", "UnPause long on Speaker",
                                        "Stop long on Speaker", "Play long on Speaker", "Stop long on Speaker",
                                        "Play long on Speaker"}));
}

TEST_F(AudioSourceTest, TimeRunsOnlyWhilePlayingAndPauseKeepsIt) {
    AudioSource* s = NewSource("Speaker");
    s->SetClip(MakeClip("long", 10.0));
    s->Play();
    Frames(1);  // the frame it started in does not count
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Frames(3);
    EXPECT_NEAR(s->time(), 0.3f, 1e-5);
    s->Pause();
    Frames(5);
    EXPECT_NEAR(s->time(), 0.3f, 1e-5);
    s->UnPause();
    Frames(3);
    // The frame in which the source resumes does not count, just like the one it starts in: 0.3 s
    // plus two of the three frames gives 0.5 s.
    EXPECT_NEAR(s->time(), 0.5f, 1e-5);
    s->Stop();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, AOneShotEndsWhenItsClipRunsOutAndALoopWrapsRound) {
    AudioSource* once = NewSource("Once");
    once->SetClip(MakeClip("short", 0.25));
    AudioSource* looped = NewSource("Looped");
    looped->SetClip(MakeClip("short", 0.25));
    looped->SetLoop(true);
    once->Play();
    looped->Play();

    // The first of the three frames does not count, so 0.2 s of the 0.25 s clip has passed and
    // both sources still sound.
    Frames(3);  // 0.2 s heard
    EXPECT_TRUE(once->isPlaying());
    Frames(1);  // 0.3 s: past the end
    EXPECT_FALSE(once->isPlaying());
    // Both sources play a clip named "short", so a count of one also shows that the loop's wrap
    // records no End.
    EXPECT_EQ(recorder.Count(Kind::End, "short"), 1u);
    EXPECT_TRUE(looped->isPlaying());
    // The loop carries the overshoot into its next pass: 0.3 s less the 0.25 s length leaves 0.05
    // s, not zero.
    EXPECT_NEAR(looped->time(), 0.05f, 1e-4);

    // Looping switched off: the current pass is the last.
    looped->SetLoop(false);
    // One frame takes the pass from 0.05 s to 0.15 s, still inside the clip. The two frames after
    // that would reach 0.35 s, past the 0.25 s end, and with looping off the source stops there.
    Frames(1);
    EXPECT_TRUE(looped->isPlaying());
    Frames(2);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, VolumesAreClampedToTheUnitRange) {
    struct Case {
        float set;
        float stored;
    };
    // Values outside the range go to the nearer end, but those that are not finite go to 0.
    // Positive infinity therefore gives silence and not full volume.
    const Case cases[] = {{0.4f, 0.4f},
                          {-1.0f, 0.0f},
                          {2.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    AudioSource* s = NewSource("Speaker");
    auto group = AudioMixerGroup::Create("Clamped");
    // The source, the group and the system take the same input in turn, so all three setters are
    // held to one rule.
    for (const Case& c : cases) {
        s->SetVolume(c.set);
        group->SetVolume(c.set);
        audio.SetMasterVolume(c.set);
        EXPECT_EQ(s->volume(), c.stored) << c.set;
        EXPECT_EQ(group->volume(), c.stored) << c.set;
        EXPECT_EQ(audio.masterVolume(), c.stored) << c.set;
    }
}

TEST_F(AudioSourceTest, GroupsMultiplyDownTheirChainAndChangesReachTheOutputNextFrame) {
    auto master = AudioMixerGroup::Create("Master");
    auto music = AudioMixerGroup::Create("Music", master);
    master->SetVolume(0.5f);
    music->SetVolume(0.8f);
    AudioSource* s = NewSource("Track");
    s->SetClip(MakeClip("tune", 10.0));
    s->SetLoop(true);
    s->SetOutputAudioMixerGroup(music);
    s->Play();
    // The product is already in place when Play returns, before a frame has run: 0.5 for Master
    // times 0.8 for Music gives 0.4.
    EXPECT_FLOAT_EQ(*recorder.VolumeOf("Track"), 0.4f);

    master->SetVolume(0.25f);
    s->SetVolume(0.5f);
    audio.SetMasterVolume(0.5f);
    // Changes made while a voice sounds are passed on by the next frame, so this frame has to come
    // before the recorder is read. The new product is 0.5 * 0.8 * 0.25 * 0.5 = 0.05.
    Frames(1);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.5f * 0.8f * 0.25f * 0.5f);
    EXPECT_FLOAT_EQ(*recorder.VolumeOf("Track"), 0.5f * 0.8f * 0.25f * 0.5f);

    s->SetOutputAudioMixerGroup(nullptr);
    Frames(1);
    // Without a group, the source's 0.5 and the system's master volume of 0.5 remain, which gives
    // 0.25.
    EXPECT_FLOAT_EQ(*recorder.VolumeOf("Track"), 0.25f);
}

TEST_F(AudioSourceTest, SeveralSourcesPlayAtOnceAndEachStopsAlone) {
    auto clip = MakeClip("tone", 10.0);
    std::vector<AudioSource*> sources = {NewSource("A"), NewSource("B"), NewSource("C")};
    for (AudioSource* s : sources) {
        s->SetClip(clip);
        s->Play();
    }
    Frames(1);
    ASSERT_EQ(recorder.voices().size(), 3u);
    sources[1]->Stop();
    Frames(1);
    // Taken again after the frame, so that the list no longer holds B. The two voices left keep
    // the order in which they started.
    auto voices = recorder.voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].source, "A");
    EXPECT_EQ(voices[1].source, "C");
}

TEST_F(AudioSourceTest, ChangingTheClipDisablingOrDestroyingStopsTheSource) {
    auto clip = MakeClip("tone", 10.0);
    AudioSource* a = NewSource("A");
    AudioSource* b = NewSource("B");
    AudioSource* c = NewSource("C");
    for (AudioSource* s : {a, b, c}) {
        s->SetClip(clip);
        s->Play();
    }
    a->SetClip(MakeClip("other", 10.0));
    b->SetEnabled(false);
    // The frame that follows lets the destruction finish. From then on c must not be dereferenced,
    // so its stop is checked through the recorder alone.
    Destroy(c->sceneObject());
    Frames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(recorder.voices().empty());
    EXPECT_EQ(recorder.Count(Kind::Stop), 3u);

    // Capturing starts just before the refused Play, so the count covers that call and not the
    // stops above.
    LogCapture log;
    b->Play();  // a disabled source refuses
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled or inactive"), 1u);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipLeavesTheSourceStopped) {
    AudioSource* s = NewSource("Empty");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(AudioSourceTest, MoreThanOneActiveListenerIsReportedOnce) {
    LogCapture log;
    CreateSceneObject("Ears").AddComponent<AudioListener>();
    // The count is right as soon as the component is added; no frame has to run first.
    EXPECT_EQ(audio.activeListenerCount(), 1);
    CreateSceneObject("More ears").AddComponent<AudioListener>();
    CreateSceneObject("Even more").AddComponent<AudioListener>();
    EXPECT_EQ(audio.activeListenerCount(), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio listeners"), 1u);
}

// ----------------------------------------------------------------- clips

class AudioClipTest : public AudioSourceTest {
protected:
    // Built after the base fixture's runtime and audio system and destroyed before them, so the
    // previous asset root is back before the system goes away.
    TempAssets assets;
};

TEST_F(AudioClipTest, TheSamePathGivesTheSameClipObject) {
    assets.AddClip("Audio/Sounds/click", 0.04);
    assets.AddClip("Audio/Music/Main", 2.0, 2);
    auto click = AudioClip::Load("Audio/Sounds/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(AudioClip::Load("Audio/Sounds/click"), click);
    // Slashes at either end are ignored when a clip is looked up, so this spelling finds the
    // cached object and does not load a second one.
    EXPECT_EQ(AudioClip::Load("/Audio/Sounds/click/"), click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->path(), "Audio/Sounds/click");
    EXPECT_NEAR(click->length(), 0.04, 1e-9);

    auto music = AudioClip::Load("Audio/Music/Main");
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music, click);
    EXPECT_EQ(music->channels(), 2);
    // Counts frames and not single values: 2 s at 1000 frames per second is 2000, although the
    // stereo data holds 4000 floats.
    EXPECT_EQ(music->samples(), 2000u);
}

TEST_F(AudioClipTest, AMissingOrBrokenClipIsLoggedOnceAndGivesNull) {
    // Carries the RIFF and WAVE tags in the right places but no complete chunk after them, so the
    // file is found and then fails to decode.
    assets.WriteFile("Audio/Sounds/broken.wav", "RIFF....WAVEjunk");
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {{"Audio/Sounds/none", "no such resource"},
                          {"Audio/Sounds/broken", "broken.wav"},
                          {"../outside", "outside"},
                          {"", "\"\""}};
    // A fresh capture per case and two loads of the same path: a single warning shows that the
    // failure is remembered and not reported again.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr) << c.path;
        EXPECT_EQ(log.Count(LogLevel::Warning, c.logged), 1u) << c.path;
    }
}

TEST(AudioClipLifetimeTest, AClipOutlivingItsAudioSystemNoLongerPlays) {
    std::shared_ptr<AudioClip> clip;
    {
        // The block ends this runtime and its audio system while clip still holds a reference. The
        // AudioClip object survives, but it reports itself as no longer loaded.
        Runtime first;
        AudioSystem::Install(first, AudioSettings::Muted());
        clip = MakeClip("kept", 1.0);
        EXPECT_TRUE(clip->isLoaded());
    }
    EXPECT_FALSE(clip->isLoaded());

    Runtime second;
    AudioSystem& audio = AudioSystem::Install(second, AudioSettings::Muted());
    AudioSource* s = CreateSceneObject("Speaker").AddComponent<AudioSource>();
    s->SetClip(clip);
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // Play logs a warning and returns with the source stopped, so the second system's recorder
    // stays empty.
    EXPECT_EQ(log.Count(LogLevel::Warning, "shut down"), 1u);
    EXPECT_TRUE(audio.recorder()->events().empty());
}

// --------------------------------------------------------------- devices

/// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may become
        // invalid once the environment changes.
        if (const char* old = std::getenv(name)) _old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, while one that was set, even to an empty
        // string, gets its old text back.
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    // Kept as a pointer and not copied, so the name has to outlive this object; the callers pass
    // string literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AudioDeviceTest, AnUnavailableDriverFallsBackToMutedOutput) {
    // Declared before runtime and so destroyed after it: the driver name stays in force for the
    // system's whole life.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Runtime runtime;
    LogCapture log;
    AudioSystem& audio = AudioSystem::Install(runtime);
    EXPECT_TRUE(audio.isMuted());
    EXPECT_NE(audio.recorder(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "runs muted"), 1u);
}

TEST(AudioDeviceTest, SdlMixerPlaysSourcesOnTheDummyDriver) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Runtime runtime;
    AudioSystem& audio = AudioSystem::Install(runtime);
    if (audio.isMuted()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_EQ(audio.backendName(), "sdl_mixer");

    auto clip = MakeClip("tone", 5.0);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 5.0, 0.01);  // resampled to the device rate
    std::vector<AudioSource*> sources;
    // More sources than the mixer's first allocation of channels.
    for (int i = 0; i < 20; ++i) {
        sources.push_back(CreateSceneObject("S" + std::to_string(i)).AddComponent<AudioSource>());
        sources.back()->SetClip(clip);
        sources.back()->Play();
    }
    runtime.Frame(0.1f);
    // Only 0.1 s of a 5 s tone has been asked for, so a source that is silent here was refused a
    // channel and did not just run out.
    for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
    sources[0]->Pause();
    runtime.Frame(0.1f);
    EXPECT_TRUE(sources[0]->isPaused());
    sources[0]->UnPause();
    sources[1]->Stop();
    runtime.Frame(0.1f);
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
}

}  // namespace
}  // namespace engine
