#include "engine/audio/AudioClip.hpp"

#include <array>
#include <exception>

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Wav.hpp"

namespace engine {

namespace {
// The formats the SDL_mixer build decodes; the muted backend times WAV and Ogg Vorbis.
constexpr std::array<std::string_view, 3> CLIP_EXTENSIONS = {".ogg", ".wav", ".mp3"};
}  // namespace

std::optional<std::string> detail::FindAudioFile(std::string_view path, std::string& error) {
    try {
        return Assets::ResolvePath(path, CLIP_EXTENSIONS);
    } catch (const std::exception& e) {
        // A path that would leave the asset folder.
        error = e.what();
        return std::nullopt;
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) { return AudioSystem::Get().LoadClip(path); }

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency) {
    return AudioSystem::Get().CreateClip(std::move(name), Wav::Encode16(samples, channels, frequency));
}

}  // namespace engine
