#pragma once
// A decoded sound, loaded from the packaged resources by path
// ("Audio/Music/Main": no extension; .wav and .ogg files are found) or made
// in code from samples. Loading the same path again gives the same clip
// object for as long as the audio system lives.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

class AudioSystem;

class AudioClip {
    struct Token {};

public:
    /// The clip at a resource path, through the current runtime's audio
    /// system. A missing or unreadable clip is logged and gives nullptr.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    /// A clip from interleaved samples in -1..1.
    static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency);

    AudioClip(Token, std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The last part of the path ("Main"), or the name given to Create.
    const std::string& name() const { return _name; }
    /// The resource path it was loaded from; for a clip made in code, its name.
    const std::string& path() const { return _path; }
    /// Seconds; 0 when the format does not tell.
    double length() const { return _format.length; }
    int channels() const { return _format.channels; }
    int frequency() const { return _format.frequency; }
    /// Samples per channel.
    std::size_t samples() const { return _format.frames; }

    /// False once the audio system that decoded it has shut down.
    bool isLoaded() const { return _handle != 0; }

private:
    friend class AudioSystem;
    friend class AudioSource;
    std::string _name;
    std::string _path;
    ClipFormat _format;
    ClipHandle _handle = 0;
    std::uint64_t _systemId = 0;  // which audio system decoded it
};

namespace detail {
/// The file behind a clip's resource path, or nullopt with the reason.
std::optional<std::string> FindAudioFile(std::string_view path, std::string& error);
}  // namespace detail

}  // namespace engine
