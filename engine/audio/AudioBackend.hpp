#pragma once
// What the audio system needs from an output: decoded clips and voices (one
// clip playing on one source). Two backends exist: SDL_mixer on a device,
// and a muted one that plays nothing and records what it was asked to play.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// A decoded clip inside a backend; 0 means none.
using ClipHandle = std::uint32_t;
/// One playing (or paused) clip; 0 means none.
using VoiceId = std::uint32_t;

struct ClipFormat {
    int channels = 0;
    int frequency = 0;
    std::size_t frames = 0;  ///< samples per channel
    double length = 0;       ///< seconds; 0 when unknown
};

/// For logs and the muted backend's record.
struct VoiceLabel {
    std::string clip;    ///< the clip's resource path or name
    std::string source;  ///< the playing source's object name
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    /// True when nothing reaches a device.
    virtual bool isMuted() const = 0;

    /// Decodes a file's bytes. Returns 0 with a reason in error when it cannot.
    virtual ClipHandle DecodeClip(std::string_view bytes, ClipFormat& format, std::string& error) = 0;

    /// Starts a clip at the given volume (0..1). Returns 0 when it cannot.
    virtual VoiceId Play(ClipHandle clip, bool loop, float volume, const VoiceLabel& label) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    /// Stops a voice and frees it.
    virtual void Stop(VoiceId voice) = 0;
    /// Frees a voice that ended by itself (IsActive returned false).
    virtual void Release(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    /// Once per frame, before voices are asked about: real seconds elapsed.
    virtual void Advance(double seconds) = 0;
    /// False once a voice has ended by itself; paused voices are active.
    virtual bool IsActive(VoiceId voice) const = 0;
    /// Seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;
};

namespace detail {

/// Playback position kept in frame time. A voice is not advanced in the
/// frame it was started or resumed in, so it counts whole frames after that.
struct VoiceClock {
    double position = 0;
    double length = 0;
    bool loop = false;
    bool paused = false;
    bool fresh = true;
    bool ended = false;

    void Start(double clipLength, bool looping) {
        *this = {};
        length = clipLength;
        loop = looping;
    }
    void Advance(double seconds);
};

}  // namespace detail

}  // namespace engine
