#pragma once
// Output through SDL_mixer.
//
// Every voice, music included, is a Mix_Chunk on a mixer channel of its
// own; Mix_Music is not used. SDL_mixer plays only one Mix_Music stream at a
// time, while music tracks have to overlap when one replaces another, and
// channels give every source the same volume and pause controls. The cost is
// that a music clip is decoded whole into memory (about 10 MB per minute of
// 44.1 kHz stereo), which is fine for the game's one short loop.
//
// Channels are handed out per voice and the channel count grows on demand.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace engine {

struct AudioDeviceSettings {
    int frequency = 44100;
    int channels = 2;
    int bufferFrames = 1024;
};

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device (SDL_AUDIODRIVER is honoured by SDL). Returns
    /// nullptr with the reason in error when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(const AudioDeviceSettings& settings, std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl_mixer"; }
    bool isMuted() const override { return false; }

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

    /// The device's format as opened.
    int frequency() const { return _frequency; }
    int outputChannels() const { return _channels; }

private:
    SdlAudioBackend() = default;
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        double length = 0;
    };
    struct Voice {
        VoiceId id = 0;  // 0: the channel is free
        ClipHandle clip = 0;
        bool chunkLoops = false;  // how the chunk was started on the channel
        detail::VoiceClock clock;
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    int ChannelOf(VoiceId voice) const;
    int AcquireChannel();
    void FreeChannel(int channel);

    std::vector<Clip> _clips{Clip{}};   // [0] is "no clip"
    std::vector<Voice> _channelVoices;  // indexed by mixer channel
    VoiceId _nextVoice = 1;
    int _frequency = 0;
    int _channels = 0;
    int _bytesPerFrame = 0;
};

}  // namespace engine
