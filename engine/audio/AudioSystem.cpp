/*
 * Connects sources and clips to one output backend. Clips come from LoadClip, which caches them by
 * path, or from CreateClip, which leaves ownership to the caller; both have the backend decode the
 * bytes and stamp the clip with this system's id, which Owns checks. Sources are kept as handles,
 * and EndFrame advances the backend before it syncs each live source. The destructor detaches
 * sources and clips while the backend still exists.
 */
#include "engine/audio/AudioSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/io/Files.hpp"

namespace engine {

namespace {

// Clip handles are small numbers that repeat from one backend to the next, so the id is what tells
// which system decoded a clip.
std::uint64_t g_nextSystemId = 1;

/// "/Audio/Music/Main/" -> "Audio/Music/Main".
std::string NormalisePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// A null backend is replaced here, so the other methods can use _backend without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), _id(g_nextSystemId++) {}

AudioSystem::~AudioSystem() {
    // The runtime destroys objects before systems; anything still alive
    // (a system owned outside a runtime) is cut loose rather than left dangling.
    for (auto& h : _sources)
        if (AudioSource* s = h.Get()) {
            s->EndVoice(false);
            s->_system = nullptr;
        }
    // Callers may still hold these clips; a zero handle makes Owns refuse them.
    for (auto& [path, clip] : _clips) clip->_handle = 0;
    for (auto& weak : _madeClips)
        if (auto clip = weak.lock()) clip->_handle = 0;
}

// If the runtime already has an audio system, settings is ignored, even when it asks for a
// different output.
AudioSystem& AudioSystem::Install(Runtime& runtime, const AudioSettings& settings) {
    if (AudioSystem* existing = runtime.GetSystem<AudioSystem>()) return *existing;
    std::unique_ptr<AudioBackend> backend;
    if (settings.useDevice) {
        std::string error;
        backend = SdlAudioBackend::Open(settings.device, error);
        if (!backend) Log::Warning("Audio: no audio device (" + error + "); the game runs muted");
    }
    if (!backend) {
        backend = std::make_unique<NullAudioBackend>();
        Log::Debug("Audio: muted output (null backend)");
    }
    return *runtime.AddSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

AudioSystem* AudioSystem::Find() {
    Runtime* r = Runtime::current();
    return r ? r->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Get() {
    if (AudioSystem* s = Find()) return *s;
    return Install(Runtime::Get(), AudioSettings::Muted());
}

bool AudioSystem::isMuted() const { return _backend->isMuted(); }
std::string_view AudioSystem::backendName() const { return _backend->name(); }
NullAudioBackend* AudioSystem::recorder() const { return dynamic_cast<NullAudioBackend*>(_backend.get()); }

// Values outside the range are clamped (1.5 becomes 1), but infinity and NaN both give 0, because
// NaN would pass through clamp unchanged.
void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

// The normalised path is the key, so "/Audio/Click/" and "Audio/Click" share one clip. A path that
// failed once is remembered in _missing and returns nullptr from then on without another look at
// the disk.
std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view rawPath) {
    std::string path = NormalisePath(rawPath);
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    if (_missing.contains(path)) return nullptr;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    // An empty path skips the search and leaves error empty, so it is reported as "no such
    // resource".
    if (auto file = path.empty() ? std::nullopt : detail::FindAudioFile(path, error)) {
        ReadResult bytes = File::ReadAllBytes(*file);
        if (!bytes.ok()) {
            error = bytes.error;
        } else {
            auto made = std::make_shared<AudioClip>(AudioClip::Token{}, LastPart(path), path);
            made->_handle = _backend->DecodeClip(bytes.content, made->_format, error);
            if (made->_handle) {
                made->_systemId = _id;
                clip = std::move(made);
            } else {
                error = *file + ": " + error;
            }
        }
    } else if (error.empty()) {
        error = "no such resource";
    }
    if (!clip) {
        // Once per path, so a missing click sound does not flood the log.
        Log::Warning("AudioClip.Load: cannot load audio clip \"" + path + "\": " + error);
        _missing.insert(path);
        return nullptr;
    }
    _clips.emplace(path, clip);
    return clip;
}

// Nothing is cached: two calls with the same bytes give two clips. The system keeps only a weak
// pointer, so that its destructor can reach clips that are still in use.
std::shared_ptr<AudioClip> AudioSystem::CreateClip(std::string name, std::string_view bytes) {
    auto clip = std::make_shared<AudioClip>(AudioClip::Token{}, name, name);
    std::string error;
    clip->_handle = _backend->DecodeClip(bytes, clip->_format, error);
    if (!clip->_handle) {
        Log::Warning("AudioClip.Create: cannot decode \"" + name + "\": " + error);
        return nullptr;
    }
    clip->_systemId = _id;
    // Dropping expired entries on each call keeps the list from growing with clips long gone.
    std::erase_if(_madeClips, [](const std::weak_ptr<AudioClip>& w) { return w.expired(); });
    _madeClips.push_back(clip);
    return clip;
}

bool AudioSystem::Owns(const AudioClip& clip) const { return clip._systemId == _id && clip._handle != 0; }

void AudioSystem::Register(AudioSource& source) { _sources.emplace_back(&source); }

void AudioSystem::Unregister(AudioSource& source) {
    std::erase_if(_sources, [&](const Handle<AudioSource>& h) { return h.Get() == &source || !h; });
}

std::size_t AudioSystem::sourceCount() const {
    return static_cast<std::size_t>(
        std::count_if(_sources.begin(), _sources.end(), [](auto& h) { return static_cast<bool>(h); }));
}

// Warns once per system; the flag stays set when the count falls back to one.
void AudioSystem::ListenerEnabled() {
    ++_listeners;
    if (_listeners > 1 && !_warnedListeners) {
        _warnedListeners = true;
        Log::Warning("Audio: " + std::to_string(_listeners) + " audio listeners are active; one is enough");
    }
}

// The backend moves first, so a voice that runs out in this frame is already inactive when its
// source is synced. The index advances only past live entries, since erasing a dead one moves the
// next into its place.
void AudioSystem::EndFrame() {
    _backend->Advance(Time::unscaledDeltaTime());
    for (std::size_t i = 0; i < _sources.size();) {
        AudioSource* s = _sources[i].Get();
        if (!s) {
            _sources.erase(_sources.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        s->Sync();
        ++i;
    }
}

}  // namespace engine
