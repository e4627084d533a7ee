#pragma once
// The muted backend: used when no device can be opened and in headless runs.
// It plays nothing but keeps time like a device would (voices end when their
// clip has run out) and records every start, pause, resume and stop, so
// tests and headless runs can check what the game played.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

namespace engine {

struct AudioEvent {
    enum class Kind { Play, Pause, UnPause, Stop, End };
    Kind kind = Kind::Play;
    std::string clip;    ///< resource path or name of the clip
    std::string source;  ///< name of the source's object
    float volume = 0;    ///< the voice's volume at the event (0..1, groups applied)
    std::uint64_t frame = 0;
};

std::string_view ToString(AudioEvent::Kind kind);

class NullAudioBackend final : public AudioBackend {
public:
    /// Older events are dropped beyond this many, so long runs stay small.
    static constexpr std::size_t MAX_EVENTS = 4096;

    std::string_view name() const override { return "null"; }
    bool isMuted() const override { return true; }

    ClipHandle DecodeClip(std::string_view bytes, ClipFormat& format, std::string& error) override;
    VoiceId Play(ClipHandle clip, bool loop, float volume, const VoiceLabel& label) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Release(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Advance(double seconds) override;
    bool IsActive(VoiceId voice) const override;
    double Position(VoiceId voice) const override;

    const std::deque<AudioEvent>& events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    /// Events of a kind, optionally only those of one clip (path or name).
    std::size_t Count(AudioEvent::Kind kind, std::string_view clip = {}) const;

    /// What is sounding now (voices started and not stopped or ended).
    struct VoiceState {
        VoiceId id;
        std::string clip;
        std::string source;
        float volume;
        double position;
        bool loop;
        bool paused;
    };
    std::vector<VoiceState> voices() const;
    /// The volume of the voice playing on the named source, if any.
    std::optional<float> VolumeOf(std::string_view source) const;

private:
    struct Voice {
        VoiceLabel label;
        float volume = 0;
        detail::VoiceClock clock;
    };
    void Record(AudioEvent::Kind kind, const Voice& voice);
    std::vector<double> _clipLengths{0.0};  // [0] is "no clip"
    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    std::deque<AudioEvent> _events;
};

}  // namespace engine
