#pragma once
// RIFF/WAVE reading and writing. The engine reads a clip's format and length
// itself so that the muted backend can time playback without a device, and
// writes 16-bit PCM for clips made in code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    std::size_t frames = 0;  ///< samples per channel
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;

    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

class Wav {
public:
    Wav() = delete;

    /// The format of a PCM (8/16/24/32-bit) or 32-bit float WAVE file, or
    /// std::nullopt with a reason in error.
    static std::optional<WavInfo> ReadInfo(std::string_view bytes, std::string* error = nullptr);

    /// Samples as floats in -1..1, channels interleaved; empty on failure.
    static std::vector<float> Decode(std::string_view bytes, WavInfo* info = nullptr, std::string* error = nullptr);

    /// A 16-bit PCM file from interleaved samples in -1..1 (clamped).
    static std::string Encode16(const std::vector<float>& samples, int channels, int sampleRate);
};

}  // namespace engine
