/*
 * Keeps the registry of named groups and works out how loud a group is. Named walks a path part by
 * part and files each group under the path so far, so "Master/Music" and "Master/Voice" share one
 * Master. Volumes are multiplied when asked for, so a change to a parent needs no message to its
 * children.
 */
#include "engine/audio/AudioMixerGroup.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine {

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
    return std::make_shared<AudioMixerGroup>(Token{}, std::move(name), std::move(parent));
}

namespace {

std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> groups;
    return groups;
}

/// "Master//Music/" -> {"Master", "Music"}.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // For "Master" the end counts as a slash at 6; at then becomes 7, past the size, and the loop
    // stops.
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > at) parts.emplace_back(path.substr(at, slash - at));
        at = slash + 1;
    }
    return parts;
}

}  // namespace

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Named(std::string_view path) {
    std::shared_ptr<AudioMixerGroup> group;
    std::string key;
    for (const std::string& part : SplitPath(path)) {
        key += key.empty() ? part : "/" + part;
        auto& slot = Registry()[key];
        if (!slot) {
            slot = Create(part, group);
            slot->_path = key;
        }
        group = slot;
    }
    return group;
}

// Joins the parts again so that "Master//Music/" finds "Master/Music"; unlike Named, it adds
// nothing.
std::shared_ptr<AudioMixerGroup> AudioMixerGroup::FindNamed(std::string_view path) {
    std::string key;
    for (const std::string& part : SplitPath(path)) key += key.empty() ? part : "/" + part;
    auto it = Registry().find(key);
    return it == Registry().end() ? nullptr : it->second;
}

void AudioMixerGroup::SetVolume(float volume) {
    // The test comes first because clamp would let a NaN through. Infinity also gives 0, not 1.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioMixerGroup::effectiveVolume() const {
    float v = _volume;
    // A group at 0.5 under a parent at 0.5 gives 0.25.
    for (const AudioMixerGroup* g = _parent.get(); g; g = g->_parent.get()) v *= g->_volume;
    return v;
}

}  // namespace engine
