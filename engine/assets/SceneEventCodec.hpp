#pragma once
// The file form of engine::SceneEvent (format in engine/core/SceneEvent.hpp):
//   {"listeners": [{"component": <id>, "method": "<name>"}, ...]}

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldList.hpp"
#include "engine/assets/RegisteredType.hpp"
#include "engine/core/SceneEvent.hpp"

namespace engine {

namespace detail {
void ReadSceneEvent(SceneEvent& out, const JSON& in, ReadContext& ctx, const JSONPath& at);
void WriteSceneEvent(const SceneEvent& value, JSON& out, WriteContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<SceneEvent> {
    static void Read(SceneEvent& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        detail::ReadSceneEvent(out, in, ctx, at);
    }
    static void Write(const SceneEvent& value, JSON& out, WriteContext& ctx) {
        detail::WriteSceneEvent(value, out, ctx);
    }
};

}  // namespace engine
