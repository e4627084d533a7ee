/*
 * Ties the keys of the mixer-group asset to the members they fill, and answers lookups from the
 * filled list.
 */
#include "framework/Audio/Providers/AudioMixerGroupProvider.hpp"

#include "engine/assets/ComponentRegistry.hpp"

namespace Tavelic::Audio::Providers {

void AudioMixerGroupContainer::DescribeFields(engine::FieldTable<AudioMixerGroupContainer>& fields) {
    fields.Add("id", &AudioMixerGroupContainer::id).Add("group", &AudioMixerGroupContainer::group);
}

void AudioMixerGroupProvider::DescribeFields(engine::FieldTable<AudioMixerGroupProvider>& fields) {
    fields.Add("_audioMixerGroups", &AudioMixerGroupProvider::_audioMixerGroups);
}

// Scans in list order, so of two entries with the same id the earlier one answers, even when its
// group is null.
std::shared_ptr<engine::AudioMixerGroup> AudioMixerGroupProvider::Get(const std::string& id) const {
    for (const AudioMixerGroupContainer& c : _audioMixerGroups)
        if (c.id == id) return c.group;
    return nullptr;
}

void RegisterAudioConfigAssets() { engine::ConfigRegistry::Register<AudioMixerGroupProvider>(); }

}  // namespace Tavelic::Audio::Providers
