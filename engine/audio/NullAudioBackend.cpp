/*
 * Simulates playback with clocks instead of sound. DecodeClip keeps only a clip's length and
 * returns its index as the handle; Play starts a clock with that length, and Advance moves all the
 * clocks. An ended voice stays in the map until Stop or Release removes it, so its position can
 * still be read. Starts, pauses, resumes and removals go through Record into a bounded event list,
 * which Count searches.
 */
#include "engine/audio/NullAudioBackend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/Wav.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace detail {

// Moves the position and handles the end of the clip. With length 2 and position 1.9, a step of
// 0.3 reaches 2.2: a looping clock wraps to 0.2, a one-shot stops at 2 and is ended. Once ended, a
// clock ignores further steps.
void VoiceClock::Advance(double seconds) {
    if (paused || ended) return;
    // The first step after a resume is skipped, because its seconds also cover time before the
    // voice was running. A paused clock returns earlier and so keeps the flag.
    if (fresh) {
        fresh = false;
        return;
    }
    position += seconds;
    // This case has to return before the fmod below, which gives NaN for a zero length.
    if (length <= 0) {
        // Unknown length: a looping voice runs on, a one-shot is over.
        position = 0;
        ended = !loop;
        return;
    }
    if (position >= length) {
        if (loop) {
            // fmod also covers a step longer than several passes: length 0.5 and position 1.7 give
            // 0.2.
            position = std::fmod(position, length);
        } else {
            position = length;
            ended = true;
        }
    }
}

}  // namespace detail

namespace {

/// Length of an Ogg Vorbis stream from its identification header and the
/// granule position of its last page; 0 when it cannot tell.
double OggVorbisLength(std::string_view b) {
    if (b.size() < 27 || b.substr(0, 4) != "OggS") return 0;
    std::size_t segments = static_cast<unsigned char>(b[26]);
    // The segment table follows the 27 fixed header bytes, one byte per segment, so with one
    // segment the packet starts at offset 28.
    std::size_t packet = 27 + segments;
    if (b.size() < packet + 16 || b.substr(packet, 7) != "\x01vorbis") return 0;
    std::uint32_t rate = 0;
    // Little-endian: the bytes 44 AC 00 00 give 44100.
    for (int i = 0; i < 4; ++i)
        rate |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[packet + 12 + static_cast<std::size_t>(i)]))
                << (8 * i);
    std::size_t last = b.rfind("OggS");
    if (rate == 0 || last == std::string_view::npos || last + 14 > b.size()) return 0;
    std::uint64_t granule = 0;
    for (int i = 0; i < 8; ++i)
        granule |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[last + 6 + static_cast<std::size_t>(i)]))
                   << (8 * i);
    // The granule position counts samples per channel, so 88200 at 44100 Hz is 2 seconds.
    return static_cast<double>(granule) / rate;
}

}  // namespace

std::string_view ToString(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play:
            return "Play";
        case AudioEvent::Kind::Pause:
            return "Pause";
        case AudioEvent::Kind::UnPause:
            return "UnPause";
        case AudioEvent::Kind::Stop:
            return "Stop";
        case AudioEvent::Kind::End:
            return "End";
    }
    return "?";
}

// WAV is tried first, then Ogg by its first four bytes. An Ogg stream whose length cannot be read
// still gets a valid handle with length 0. The WAV reader's message is passed on only for data
// that starts with "RIFF".
ClipHandle NullAudioBackend::DecodeClip(std::string_view bytes, ClipFormat& format, std::string& error) {
    std::string wavError;
    if (auto info = Wav::ReadInfo(bytes, &wavError)) {
        format = {info->channels, info->sampleRate, info->frames, info->lengthSeconds()};
    } else if (bytes.substr(0, 4) == "OggS") {
        format = {};
        format.length = OggVorbisLength(bytes);
    } else {
        error = bytes.substr(0, 4) == "RIFF" ? wavError : "unsupported audio format";
        return 0;
    }
    _clipLengths.push_back(format.length);
    // Entry 0 is taken from the start, so the first clip gets handle 1 and 0 can mean failure.
    return static_cast<ClipHandle>(_clipLengths.size() - 1);
}

VoiceId NullAudioBackend::Play(ClipHandle clip, bool loop, float volume, const VoiceLabel& label) {
    if (clip == 0 || clip >= _clipLengths.size()) return 0;
    VoiceId id = _nextVoice++;
    Voice& v = _voices[id];
    v.label = label;
    v.volume = volume;
    v.clock.Start(_clipLengths[clip], loop);
    Record(AudioEvent::Kind::Play, v);
    return id;
}

// Pausing a voice that is already paused records nothing, so events count real changes.
void NullAudioBackend::Pause(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || it->second.clock.paused) return;
    it->second.clock.paused = true;
    Record(AudioEvent::Kind::Pause, it->second);
}

void NullAudioBackend::Resume(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end() || !it->second.clock.paused) return;
    it->second.clock.paused = false;
    it->second.clock.fresh = true;
    Record(AudioEvent::Kind::UnPause, it->second);
}

// A voice that ran out before this call is logged as End, not Stop. Recording comes before the
// erase because Record reads the voice.
void NullAudioBackend::Stop(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Record(it->second.clock.ended ? AudioEvent::Kind::End : AudioEvent::Kind::Stop, it->second);
    _voices.erase(it);
}

void NullAudioBackend::Release(VoiceId voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return;
    Record(AudioEvent::Kind::End, it->second);
    _voices.erase(it);
}

// Records no event, but later events carry the new volume: a voice faded to 0.2 and then stopped
// logs 0.2.
void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.clock.loop = loop;
}

void NullAudioBackend::Advance(double seconds) {
    for (auto& [id, v] : _voices) v.clock.Advance(seconds);
}

// A paused voice still counts as active; one that has ended or is unknown does not.
bool NullAudioBackend::IsActive(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && !it->second.clock.ended;
}

double NullAudioBackend::Position(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? 0.0 : it->second.clock.position;
}

// "Click" matches "Audio/Click" but not "Audio/DoubleClick", since the character before the match
// must be a slash. An empty clip matches every event of the kind. Dropped events are not counted.
std::size_t NullAudioBackend::Count(AudioEvent::Kind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(_events.begin(), _events.end(), [&](const AudioEvent& e) {
        if (e.kind != kind) return false;
        if (clip.empty() || e.clip == clip) return true;
        // A bare name matches the last part of a resource path.
        return e.clip.size() > clip.size() && e.clip.ends_with(clip) && e.clip[e.clip.size() - clip.size() - 1] == '/';
    }));
}

// The map has no order; ids rise with each Play, so sorting by id lists the voices in the order
// they started.
std::vector<NullAudioBackend::VoiceState> NullAudioBackend::voices() const {
    std::vector<VoiceState> out;
    for (const auto& [id, v] : _voices)
        if (!v.clock.ended)
            out.push_back({id, v.label.clip, v.label.source, v.volume, v.clock.position, v.clock.loop, v.clock.paused});
    std::sort(out.begin(), out.end(), [](const VoiceState& a, const VoiceState& b) { return a.id < b.id; });
    return out;
}

// If several voices share the source name, the one started first is taken.
std::optional<float> NullAudioBackend::VolumeOf(std::string_view source) const {
    for (const VoiceState& v : voices())
        if (v.source == source) return v.volume;
    return std::nullopt;
}

void NullAudioBackend::Record(AudioEvent::Kind kind, const Voice& voice) {
    if (_events.size() >= MAX_EVENTS) _events.pop_front();
    _events.push_back({kind, voice.label.clip, voice.label.source, voice.volume, Time::frameCount()});
}

}  // namespace engine
