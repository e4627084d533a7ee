/*
 * Plays each voice on a mixer channel of its own, with _channelVoices mapping channel numbers to
 * voices. Open sets up the device, and DecodeClip turns bytes into chunks that Play starts on a
 * free channel. Each voice also has a clock, which supplies its position and tells Advance when a
 * pass ends after the loop setting was changed. A finished voice keeps its channel until Stop or
 * Release frees it.
 */
#include "engine/audio/SdlAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Only the starting size; AcquireChannel doubles it when all channels are taken.
constexpr int INITIAL_CHANNELS = 16;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. NaN is caught first, because clamp would let
// it through to lround.
int ToMixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Each failure undoes the steps that had succeeded and copies the error text before shutting
// anything down. Once the backend object exists, its destructor does that work.
std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const AudioDeviceSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // Without the OGG decoder WAV still works, so this is not fatal.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        Log::Debug(std::string("SDL_mixer: no OGG support: ") + Mix_GetError());
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.channels, settings.bufferFrames) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    Mix_QuerySpec(&backend->_frequency, &format, &backend->_channels);
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes.
    backend->_bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * backend->_channels;
    int n = Mix_AllocateChannels(INITIAL_CHANNELS);
    // The table is sized by the count the mixer returned, so that an index is always a channel
    // number.
    backend->_channelVoices.resize(static_cast<std::size_t>(n));
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Debug("Audio: SDL_mixer on driver " + std::string(driver ? driver : "?") + ", " +
               std::to_string(backend->_frequency) + " Hz, " + std::to_string(backend->_channels) + " channels");
    return backend;
}

// Channels are halted before their chunks are freed, because the mixer reads chunk memory while
// playing. The chunks must go before the mixer is closed.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (Clip& c : _clips)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipHandle SdlAudioBackend::DecodeClip(std::string_view bytes, ClipFormat& format, std::string& error) {
    // This wraps the caller's bytes without copying them. The load below reads them all and closes
    // the stream, even on failure, so they need not outlive this call.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        return 0;
    }
    // The chunk is converted to the device's format, so its length follows from that.
    std::size_t frames = _bytesPerFrame > 0 ? chunk->alen / static_cast<Uint32>(_bytesPerFrame) : 0;
    // The format describes the converted data, not the file: a mono file on a stereo device
    // reports 2 channels. At 4 bytes per frame and 44100 Hz, 352800 bytes are 88200 frames, or 2
    // seconds.
    format.channels = _channels;
    format.frequency = _frequency;
    format.frames = frames;
    format.length = _frequency > 0 ? static_cast<double>(frames) / _frequency : 0.0;
    _clips.push_back({chunk, format.length});
    return static_cast<ClipHandle>(_clips.size() - 1);
}

// Returns the lowest channel without a voice. If 16 are all taken, it asks for 32 and returns 16,
// the first new one; -1 means the mixer gave no more. Growing the table can move it, so a Voice
// pointer obtained earlier must not be used afterwards.
int SdlAudioBackend::AcquireChannel() {
    for (std::size_t i = 0; i < _channelVoices.size(); ++i)
        if (_channelVoices[i].id == 0) return static_cast<int>(i);
    int old = static_cast<int>(_channelVoices.size());
    int n = Mix_AllocateChannels(old * 2);
    if (n <= old) return -1;
    _channelVoices.resize(static_cast<std::size_t>(n));
    return old;
}

void SdlAudioBackend::FreeChannel(int channel) {
    if (channel >= 0 && static_cast<std::size_t>(channel) < _channelVoices.size())
        _channelVoices[static_cast<std::size_t>(channel)] = {};
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    // Free channels have id 0, so without this check voice 0 would match one of them.
    if (voice == 0) return -1;
    for (std::size_t i = 0; i < _channelVoices.size(); ++i)
        if (_channelVoices[i].id == voice) return static_cast<int>(i);
    return -1;
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId voice) {
    int ch = ChannelOf(voice);
    return ch < 0 ? nullptr : &_channelVoices[static_cast<std::size_t>(ch)];
}
const SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId voice) const {
    int ch = ChannelOf(voice);
    return ch < 0 ? nullptr : &_channelVoices[static_cast<std::size_t>(ch)];
}

VoiceId SdlAudioBackend::Play(ClipHandle clip, bool loop, float volume, const VoiceLabel& label) {
    if (clip == 0 || clip >= _clips.size() || !_clips[clip].chunk) return 0;
    int ch = AcquireChannel();
    if (ch < 0) {
        Log::Warning("Audio: no free mixer channel for " + label.clip);
        return 0;
    }
    // Volume before start, so the first buffer is already at the right level.
    Mix_Volume(ch, ToMixVolume(volume));
    // A loop count of -1 repeats without end, 0 plays once. On failure the table entry has not
    // been filled in, so the channel stays free.
    if (Mix_PlayChannel(ch, _clips[clip].chunk, loop ? -1 : 0) < 0) {
        Log::Warning("Audio: cannot play " + label.clip + ": " + Mix_GetError());
        return 0;
    }
    Voice& v = _channelVoices[static_cast<std::size_t>(ch)];
    // Ids are not reused, so an old id cannot reach a later voice on the same channel.
    v.id = _nextVoice++;
    v.clip = clip;
    v.chunkLoops = loop;
    v.clock.Start(_clips[clip].length, loop);
    return v.id;
}

void SdlAudioBackend::Pause(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_Pause(ch);
    _channelVoices[static_cast<std::size_t>(ch)].clock.paused = true;
}

// The clock is marked fresh so that the next Advance does not add time spent paused.
void SdlAudioBackend::Resume(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_Resume(ch);
    auto& clock = _channelVoices[static_cast<std::size_t>(ch)].clock;
    clock.paused = false;
    clock.fresh = true;
}

void SdlAudioBackend::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    FreeChannel(ch);
}

void SdlAudioBackend::Release(VoiceId voice) { Stop(voice); }

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

void SdlAudioBackend::SetLoop(VoiceId voice, bool loop) {
    // A playing chunk keeps its loop count; Advance reconciles at the end
    // of the current pass.
    if (Voice* v = Find(voice)) v->clock.loop = loop;
}

// Moves the clocks and brings the mixer into line with a changed loop setting. If a 2 second loop
// is switched off at 1.5, the clock ends about half a second later and the channel is halted then.
// If looping is switched on, the one-shot chunk plays out first and is then restarted as a loop.
void SdlAudioBackend::Advance(double seconds) {
    for (std::size_t i = 0; i < _channelVoices.size(); ++i) {
        Voice& v = _channelVoices[i];
        if (v.id == 0) continue;
        int ch = static_cast<int>(i);
        v.clock.Advance(seconds);
        bool sounding = Mix_Playing(ch) != 0;
        if (v.chunkLoops && !v.clock.loop && v.clock.ended) {
            // Looping was switched off: end after the current pass.
            Mix_HaltChannel(ch);
        } else if (!v.chunkLoops && v.clock.loop && !sounding) {
            // Looping was switched on: start the next pass.
            Mix_PlayChannel(ch, _clips[v.clip].chunk, -1);
            // Recording the new loop mode keeps this branch from running again next frame;
            // restarting the clock lines it up with the new pass.
            v.chunkLoops = true;
            v.clock.Start(_clips[v.clip].length, true);
        }
    }
}

// The mixer decides here, not the clock, so a one-shot lasts until its sound has really finished.
// A paused channel still counts as playing.
bool SdlAudioBackend::IsActive(VoiceId voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

// The position is the clock's sum of frame times, not a value read from the device.
double SdlAudioBackend::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->clock.position : 0.0;
}

}  // namespace engine
