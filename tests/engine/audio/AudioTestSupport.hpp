#pragma once
// Helpers for the audio tests: a muted runtime, short clips made in code and
// clip files under a temporary asset folder.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/Wav.hpp"
#include "engine/io/TempDir.hpp"

namespace engine::testing {

/// Clips at a low rate keep lengths exact and files tiny.
constexpr int TEST_RATE = 1000;

inline std::vector<float> Sine(double seconds, int channels = 1, int rate = TEST_RATE) {
    auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] =
            0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 50.0 * static_cast<double>(i / channels) / rate));
    return s;
}

inline std::shared_ptr<AudioClip> MakeClip(const std::string& name, double seconds) {
    return AudioClip::Create(name, Sine(seconds), 1, TEST_RATE);
}

/// A temporary asset folder that the engine's resource lookup uses while it lives.
class TempAssets {
public:
    TempAssets() : _previousRoot(Assets::root()) { Assets::SetRoot(_dir.path()); }
    ~TempAssets() { Assets::SetRoot(_previousRoot); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    /// Writes <root>/<path>.wav holding a tone of that length.
    void AddClip(const std::string& path, double seconds, int channels = 1) {
        WriteFile(path + ".wav", Wav::Encode16(Sine(seconds, channels), channels, TEST_RATE));
    }
    void WriteFile(const std::string& relative, const std::string& bytes) {
        std::filesystem::path file = std::filesystem::path(_dir.path()) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string& path() const { return _dir.path(); }

private:
    TempDir _dir;
    std::string _previousRoot;
};

}  // namespace engine::testing
