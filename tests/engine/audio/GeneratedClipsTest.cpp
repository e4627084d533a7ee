// Listens to the clips that the build synthesises, by the numbers: format,
// level, DC, and that the music loops without a jump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Wav.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/io/Files.hpp"

namespace engine {
namespace {

#ifdef HAULSTEAD_GENERATED_ASSETS_DIR
const std::string GENERATED = HAULSTEAD_GENERATED_ASSETS_DIR;
#else
const std::string GENERATED;
#endif

struct Decoded {
    WavInfo info;
    std::vector<float> samples;
    float Peak() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
    float At(std::size_t frame, int channel) const {
        // Samples are interleaved by channel: in a stereo clip, frame 10 of channel 1 is at 10 * 2
        // + 1 = 21. Nothing checks the range, so the caller keeps frame and channel inside the
        // clip.
        return samples[frame * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(channel)];
    }
};

Decoded Read(const std::string& relative) {
    Decoded d;
    ReadResult bytes = File::ReadAllBytes(GENERATED + "/" + relative);
    // A file that cannot be read gives an empty result instead of an error, so callers assert that
    // samples is not empty before they index it.
    if (!bytes.ok()) return d;
    d.samples = Wav::Decode(bytes.content, &d.info);
    return d;
}

// Full scale is 0 dB and half of it about -6 dB. An amplitude of zero gives minus infinity, which
// passes any upper limit.
double Decibels(double amplitude) { return 20.0 * std::log10(amplitude); }

class GeneratedClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so no test tries to read files
        // without a folder.
        if (GENERATED.empty()) GTEST_SKIP() << "the build did not say where the generated clips are";
    }
};

TEST_F(GeneratedClipsTest, TheMusicIsAModestLoopOfHalfAMinuteOrMore) {
    Decoded music = Read("Audio/Music/Main.wav");
    ASSERT_FALSE(music.samples.empty());
    EXPECT_EQ(music.info.channels, 2);
    EXPECT_EQ(music.info.sampleRate, 44100);
    EXPECT_EQ(music.info.bitsPerSample, 16);
    EXPECT_GE(music.info.lengthSeconds(), 30.0);
    EXPECT_LE(music.info.lengthSeconds(), 40.0);

    double peak = Decibels(music.Peak());
    // In sample values the two limits are about 0.71 and 0.25 of full scale.
    EXPECT_LT(peak, -3.0) << "leaves headroom for sounds";
    EXPECT_GT(peak, -12.0) << "still clearly audible";

    // The step from the last frame back to the first is no bigger than the
    // steps inside the file: looping adds no click.
    std::size_t frames = music.info.frames;
    for (int ch = 0; ch < 2; ++ch) {
        float largestStep = 0;
        for (std::size_t i = 1; i < frames; ++i)
            largestStep = std::max(largestStep, std::abs(music.At(i, ch) - music.At(i - 1, ch)));
        float seam = std::abs(music.At(0, ch) - music.At(frames - 1, ch));
        EXPECT_LE(seam, largestStep) << "channel " << ch;
        // A fixed limit as well, because a file with large steps inside would let an equally large
        // seam through the check above.
        EXPECT_LT(seam, 0.02f) << "channel " << ch;
    }
}

TEST_F(GeneratedClipsTest, TheClickIsShortSoftAndCentred) {
    Decoded click = Read("Audio/Sounds/click.wav");
    ASSERT_FALSE(click.samples.empty());
    EXPECT_NEAR(click.info.lengthSeconds(), 0.04, 0.01);
    EXPECT_LT(Decibels(click.Peak()), -6.0);
    // Added up in double, so that rounding over many small samples does not show up as an offset.
    double sum = 0;
    for (float s : click.samples) sum += s;
    EXPECT_LT(std::abs(sum / static_cast<double>(click.samples.size())), 1e-3) << "DC offset";
    // It starts and ends at rest, so it does not pop.
    EXPECT_LT(std::abs(click.samples.front()), 0.01f);
    EXPECT_LT(std::abs(click.samples.back()), 0.01f);
}

TEST_F(GeneratedClipsTest, TheEngineFindsThemByResourcePath) {
    // Puts the old root back on each way out, including the early return of a failed ASSERT. It is
    // declared before runtime, so the root changes back after the runtime is gone.
    struct RootGuard {
        std::string previous = Assets::root();
        ~RootGuard() { Assets::SetRoot(previous); }
    } guard;
    Assets::SetRoot(GENERATED);
    Runtime runtime;
    AudioSystem::Install(runtime, AudioSettings::Muted());
    // The path has no extension; the lookup adds it under the root set above.
    auto music = AudioClip::Load("Audio/Music/Main");
    auto click = AudioClip::Load("Audio/Sounds/click");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(click, nullptr);
    EXPECT_GE(music->length(), 30.0);
    EXPECT_LT(click->length(), 0.1);
}

}  // namespace
}  // namespace engine
