#pragma once
// Asset-file forms of audio values, for field tables:
//   std::shared_ptr<AudioMixerGroup>   {"mixerGroup": "Master/Music"} (a named group,
//                                      made on first use) or null

#include <memory>

#include "engine/assets/FieldCodec.hpp"
#include "engine/audio/AudioMixerGroup.hpp"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
    static void Read(std::shared_ptr<AudioMixerGroup>& out, const JSON& in, ReadContext& ctx, const JSONPath& at);
    /// A group that is not in the registry has no path and is written as null.
    static void Write(const std::shared_ptr<AudioMixerGroup>& value, JSON& out, WriteContext& ctx);
};

}  // namespace engine
