/*
 * Reads WAVE bytes into a format description and float samples, and builds 16-bit WAVE files from
 * floats. ReadInfo walks the chunks and makes all the checks; Decode calls it first and indexes
 * the bytes by its offsets and counts alone, so loosening a check there changes what Decode may
 * read. Encode16 goes the other way and shares only the format tag and the idea of moving numbers
 * byte by byte, lowest first, which keeps the integer layout independent of the host's byte order.
 */
#include "engine/audio/Wav.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Does no range check, so the caller must ensure at + 4 <= b.size(). The cast through unsigned
// char keeps bytes from 0x80 up from sign-extending: 44 AC 00 00 gives 0xAC44 = 44100.
std::uint32_t U32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + i])); };
    return static_cast<std::uint16_t>(u(0) | (u(1) << 8));
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

constexpr std::uint16_t FORMAT_PCM = 1, FORMAT_FLOAT = 3, FORMAT_EXTENSIBLE = 0xFFFE;

}  // namespace

std::optional<WavInfo> Wav::ReadInfo(std::string_view b, std::string* error) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    WavInfo info;
    bool haveFormat = false, haveData = false;
    std::uint16_t format = 0;
    std::size_t at = 12;
    // Chunks with other ids are stepped over by their size; fewer than 8 bytes left cannot hold a
    // chunk header and end the walk.
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        std::size_t size = U32(b, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) {
                Fail(error, "short format chunk");
                return std::nullopt;
            }
            format = U16(b, body);
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            info.bitsPerSample = U16(b, body + 14);
            // The extensible form keeps the real format tag 24 bytes into the chunk. If the chunk
            // is too short for it, the extensible tag stays and the format check below refuses the
            // file.
            if (format == FORMAT_EXTENSIBLE && size >= 26 && body + 26 <= b.size()) format = U16(b, body + 24);
            haveFormat = true;
        } else if (id == "data") {
            // The loop test held at + 8 <= b.size(), so body is at most b.size() and the
            // subtraction below cannot wrap.
            info.dataOffset = body;
            // A truncated file keeps what it has.
            info.dataBytes = std::min(size, b.size() - body);
            haveData = true;
            // The walk ends here, so the format chunk has to come before the data.
            break;
        }
        // A 5-byte chunk with its body at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        Fail(error, haveFormat ? "no data chunk" : "no format chunk");
        return std::nullopt;
    }
    info.isFloat = format == FORMAT_FLOAT;
    bool pcmOk = format == FORMAT_PCM && (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                          info.bitsPerSample == 24 || info.bitsPerSample == 32);
    bool floatOk = info.isFloat && info.bitsPerSample == 32;
    if ((!pcmOk && !floatOk) || info.channels < 1 || info.sampleRate < 1) {
        Fail(error, "unsupported sample format");
        return std::nullopt;
    }
    // The checks above leave at least one channel and 1 to 4 bytes per sample, so the divisor is
    // not zero. A partial last frame is dropped: 1000 bytes of 24-bit stereo give 1000 / 6 = 166
    // frames.
    info.frames = info.dataBytes / (static_cast<std::size_t>(info.channels) * (info.bitsPerSample / 8));
    return info;
}

std::vector<float> Wav::Decode(std::string_view b, WavInfo* infoOut, std::string* error) {
    auto info = ReadInfo(b, error);
    if (!info) return {};
    if (infoOut) *infoOut = *info;
    std::size_t count = info->frames * static_cast<std::size_t>(info->channels);
    std::size_t width = static_cast<std::size_t>(info->bitsPerSample / 8);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = info->dataOffset + i * width;
        float v = 0;
        switch (info->bitsPerSample) {
            case 8:
                // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about
                // 0.992.
                v = (static_cast<float>(static_cast<unsigned char>(b[at])) - 128.0f) / 128.0f;
                break;
            case 16:
                v = static_cast<float>(static_cast<std::int16_t>(U16(b, at))) / 32768.0f;
                break;
            case 24: {
                auto u = static_cast<std::uint32_t>(U16(b, at)) |
                         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16);
                // Moves the 24-bit sign into bit 31, then shifts back to copy it down: 0xFFFFFF
                // becomes 0xFFFFFF00, then -1.
                auto s = static_cast<std::int32_t>(u << 8) >> 8;
                v = static_cast<float>(s) / 8388608.0f;
                break;
            }
            case 32:
                if (info->isFloat) {
                    std::uint32_t u = U32(b, at);
                    std::memcpy(&v, &u, sizeof v);
                } else {
                    v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(b, at))) / 2147483648.0);
                }
                break;
            default:
                break;
        }
        out[i] = v;
    }
    return out;
}

std::string Wav::Encode16(const std::vector<float>& samples, int channels, int sampleRate) {
    channels = std::max(channels, 1);
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, FORMAT_PCM);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        // NaN would pass through clamp, so non-finite samples become silence before rounding.
        float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

}  // namespace engine
