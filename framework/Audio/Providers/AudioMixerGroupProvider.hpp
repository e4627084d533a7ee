#pragma once
// The mixer-group configuration asset: a list of (id, group) pairs authored
// as a file, e.g. Config/Audio/MixerGroups.asset.json:
//   {"type": "AudioMixerGroupProvider",
//    "fields": {"_audioMixerGroups": [{"id": "music", "group": {"mixerGroup": "Master/Music"}}]}}
// Register the class with RegisterAudioConfigAssets before loading such a file.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/audio/AudioFields.hpp"
#include "framework/Audio/Providers/IAudioMixerGroupProvider.hpp"

namespace Tavelic::Audio::Providers {

struct AudioMixerGroupContainer {
    std::string id;
    std::shared_ptr<engine::AudioMixerGroup> group;

    static void DescribeFields(engine::FieldTable<AudioMixerGroupContainer>& fields);
};

class AudioMixerGroupProvider : public engine::ConfigAsset, public virtual IAudioMixerGroupProvider {
public:
    static void DescribeFields(engine::FieldTable<AudioMixerGroupProvider>& fields);

    AudioMixerGroupProvider() = default;
    /// A provider made in code rather than loaded from a file.
    explicit AudioMixerGroupProvider(std::vector<AudioMixerGroupContainer> groups)
        : _audioMixerGroups(std::move(groups)) {}

    /// The group of the first entry whose id equals id exactly (case counts).
    std::shared_ptr<engine::AudioMixerGroup> Get(const std::string& id) const override;

    const std::vector<AudioMixerGroupContainer>& audioMixerGroups() const { return _audioMixerGroups; }

private:
    std::vector<AudioMixerGroupContainer> _audioMixerGroups;
};

/// Makes the audio configuration asset class known to the asset loaders.
/// Calling it again is harmless.
void RegisterAudioConfigAssets();

}  // namespace Tavelic::Audio::Providers
