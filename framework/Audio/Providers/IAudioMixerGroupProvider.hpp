#pragma once
// Maps mixer-group ids, as callers of the audio module name them, to output
// mixer groups.

#include <memory>
#include <string>

#include "engine/audio/AudioMixerGroup.hpp"

namespace Tavelic::Audio::Providers {

class IAudioMixerGroupProvider {
public:
    virtual ~IAudioMixerGroupProvider() = default;
    /// The group for the id, or nullptr when none is known.
    virtual std::shared_ptr<engine::AudioMixerGroup> Get(const std::string& id) const = 0;
};

}  // namespace Tavelic::Audio::Providers
