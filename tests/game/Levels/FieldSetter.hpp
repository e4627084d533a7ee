#pragma once
// Sets a component's serialized field the way a scene file would, so tests
// can build set pieces in code without setters the game has no use for.

#include <string_view>

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/JSON.hpp"

namespace Tavelic::Haulstead::Core::Levels::testing {

/// Resolves every {"component": id} / {"object": id} to the given target.
class FixedTargetContext final : public engine::ReadContext {
public:
    explicit FixedTargetContext(engine::Component* target) : ReadContext("test"), _target(target) {}
    engine::RefTarget ResolveObject(std::int64_t, const engine::JSONPath&) override {
        return {_target ? &_target->sceneObject() : nullptr, nullptr, nullptr};
    }
    engine::RefTarget ResolveComponent(std::int64_t, const engine::JSONPath&) override {
        return {nullptr, _target, nullptr};
    }

private:
    engine::Component* _target;
};

/// Reads `value` into the field `name` of `object`; references resolve to
/// `target`. Throws engine::AssetError for an unknown field or a bad value.
template <typename T>
void SetPrivate(T& object, std::string_view name, const engine::JSON& value, engine::Component* target = nullptr) {
    const engine::FieldInfo* field = engine::FieldsOf<T>().Find(name);
    FixedTargetContext ctx(target);
    engine::JSONPath at;
    if (!field) ctx.Fail(at, "no field " + std::string(name));
    field->Read(&object, value, ctx, at);
}

}  // namespace Tavelic::Haulstead::Core::Levels::testing
