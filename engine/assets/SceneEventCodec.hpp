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
void ReadSceneEvent(SceneEvent& out, const Json& in, ReadContext& ctx, const JsonPath& at);
void WriteSceneEvent(const SceneEvent& value, Json& out, WriteContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<SceneEvent> {
    static void Read(SceneEvent& out, const Json& in, ReadContext& ctx, const JsonPath& at) {
        detail::ReadSceneEvent(out, in, ctx, at);
    }
    static void Write(const SceneEvent& value, Json& out, WriteContext& ctx) {
        detail::WriteSceneEvent(value, out, ctx);
    }
};

}  // namespace engine
