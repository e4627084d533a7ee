/*
 * Stores a mixer group in asset files as its registry path, so reading it back leads to the shared
 * group object.
 */
#include "engine/audio/AudioFields.hpp"

namespace engine {

void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Read(std::shared_ptr<AudioMixerGroup>& out, const JSON& in,
                                                        ReadContext& ctx, const JSONPath& at) {
    if (in.is_null()) {
        out = nullptr;
        return;
    }
    const std::string& path = detail::ReadPathReference(in, "mixerGroup", ctx, at);
    out = AudioMixerGroup::Named(path);
    // Named gives nullptr only for a path without a non-empty part, such as "" or "/".
    if (!out) ctx.Fail(at.Key("mixerGroup"), "expected a mixer group path such as \"Master/Music\", found \"\"");
}

void FieldCodec<std::shared_ptr<AudioMixerGroup>>::Write(const std::shared_ptr<AudioMixerGroup>& value, JSON& out,
                                                         WriteContext&) {
    // An unregistered group has no path that Read could look up.
    out = value && !value->path().empty() ? detail::PathReference("mixerGroup", value->path()) : JSON(nullptr);
}

}  // namespace engine
