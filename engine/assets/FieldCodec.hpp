#pragma once
// The built-in value codecs of field tables.
//
//   bool                      true / false
//   integers                  whole numbers in the type's range (3.0 counts as 3)
//   float, double             numbers; written as the shortest text that reads back the same
//   std::string               strings
//   enums                     their integer value
//   Vector2, Vector2Int       [x, y]
//   Vector3                   [x, y, z]
//   Quaternion                Euler angles in degrees [x, y, z]
//   Color                     [r, g, b] or [r, g, b, a], channels 0..1, or "#RRGGBB" / "#RRGGBBAA"
//   std::vector, std::array   arrays (a std::array of exactly its size)
//   std::optional             null or the value
//   std::map<std::string, F>  objects
//   classes with fields       objects of their fields (DescribeFields)
//   Handle<SceneObject>       {"object": id}
//   Handle<C> (a component)   {"component": id}; a transform also as {"object": id}
//   asset references          see References.hpp
// Every reference may be null.

#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/FieldList.hpp"
#include "engine/assets/References.hpp"
#include "engine/assets/RegisteredType.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace detail {

/// "a string", or the number itself for numbers.
std::string Describe(const JSON& value);
/// Fails unless the value is an array of exactly n numbers, then reads them.
void ReadFloats(float* out, std::size_t n, const JSON& in, ReadContext& ctx, const JSONPath& at, const char* shape);
/// The double nearest to the float's shortest decimal text, so that 0.1f is
/// written as 0.1 rather than 0.10000000149011612.
double FloatForJSON(float value);
/// An Euler angle rounded to 1e-4 degrees in [0, 360), so that 90 does not
/// come back as 89.99999 and drift on every round trip.
double EulerForJSON(float degrees);
Color ReadColor(const JSON& in, ReadContext& ctx, const JSONPath& at);

/// Reads {"<key>": <integer>}; accepts any of the keys given. Returns the
/// index of the key found.
int ReadIdReference(const JSON& in, std::int64_t& id, std::initializer_list<std::string_view> keys, ReadContext& ctx,
                    const JSONPath& at);
/// Reads {"<key>": "<path>"}.
const std::string& ReadPathReference(const JSON& in, std::string_view key, ReadContext& ctx, const JSONPath& at);
/// The file of the path, or a failure naming the field.
std::string RequireResource(const std::string& path, ResourceKind kind, ReadContext& ctx, const JSONPath& at);
JSON PathReference(std::string_view key, const std::string& path);

template <typename I>
void ReadInteger(I& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
    using L = std::numeric_limits<I>;
    auto fail = [&]() {
        ctx.Fail(at, "expected an integer in " + std::to_string(L::min()) + ".." + std::to_string(L::max()) +
                         ", found " + Describe(in));
    };
    if (in.is_number_unsigned()) {
        auto v = in.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(L::max())) fail();
        out = static_cast<I>(v);
    } else if (in.is_number_integer()) {
        auto v = in.get<std::int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<std::int64_t>(L::min()) || v > static_cast<std::int64_t>(L::max())) fail();
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(L::max())) fail();
        }
        out = static_cast<I>(v);
    } else if (in.is_number_float()) {
        double d = in.get<double>();
        // max + 1 is a power of two, exact as a double even for 64 bits.
        double upper = static_cast<double>(L::max()) + 1.0;
        if (!(d == std::trunc(d)) || d < static_cast<double>(L::min()) || d >= upper) fail();
        out = static_cast<I>(d);
    } else {
        fail();
    }
}

template <typename T>
inline constexpr bool TRANSFORM_COMPATIBLE = std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>;

}  // namespace detail

// Values read from their JSON and the asset caches alone (see Preparable).
template <typename F>
    requires(std::is_arithmetic_v<F> || std::is_enum_v<F>)
struct Preparable<F> : std::true_type {};
template <>
struct Preparable<std::string> : std::true_type {};
template <>
struct Preparable<Vector2> : std::true_type {};
template <>
struct Preparable<Vector3> : std::true_type {};
template <>
struct Preparable<Vector2Int> : std::true_type {};
template <>
struct Preparable<Quaternion> : std::true_type {};
template <>
struct Preparable<Color> : std::true_type {};
template <>
struct Preparable<SpriteRef> : std::true_type {};
template <>
struct Preparable<ResourceRef> : std::true_type {};
template <typename T>
struct Preparable<TemplateRef<T>> : std::true_type {};
template <typename T>
struct Preparable<ConfigRef<T>> : std::true_type {};
template <typename T>
struct Preparable<LazyRef<T>> : std::true_type {};
template <typename F>
struct Preparable<std::vector<F>> : Preparable<F> {};
template <typename F, std::size_t N>
struct Preparable<std::array<F, N>> : Preparable<F> {};
template <typename F>
struct Preparable<std::optional<F>> : Preparable<F> {};
template <typename F>
struct Preparable<std::map<std::string, F>> : Preparable<F> {};

template <>
struct FieldCodec<bool> {
    static void Read(bool& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_boolean()) ctx.Fail(at, "expected true or false, found " + detail::Describe(in));
        out = in.get<bool>();
    }
    static void Write(const bool& value, JSON& out, WriteContext&) { out = value; }
};

template <std::integral I>
    requires(!std::same_as<I, bool>)
struct FieldCodec<I> {
    static void Read(I& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        detail::ReadInteger(out, in, ctx, at);
    }
    static void Write(const I& value, JSON& out, WriteContext&) {
        if constexpr (std::is_signed_v<I>)
            out = static_cast<std::int64_t>(value);
        else
            out = static_cast<std::uint64_t>(value);
    }
};

template <std::floating_point R>
struct FieldCodec<R> {
    static void Read(R& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_number()) ctx.Fail(at, "expected a number, found " + detail::Describe(in));
        double d = in.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<R>::max()))
            ctx.Fail(at, "the number " + detail::Describe(in) + " is out of range");
        out = static_cast<R>(d);
    }
    static void Write(const R& value, JSON& out, WriteContext&) {
        if constexpr (std::is_same_v<R, float>)
            out = detail::FloatForJSON(value);
        else
            out = static_cast<double>(value);
    }
};

template <typename E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    using U = std::underlying_type_t<E>;
    static void Read(E& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        U v{};
        detail::ReadInteger(v, in, ctx, at);
        out = static_cast<E>(v);
    }
    static void Write(const E& value, JSON& out, WriteContext& ctx) {
        FieldCodec<U>::Write(static_cast<U>(value), out, ctx);
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(std::string& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_string()) ctx.Fail(at, "expected a string, found " + detail::Describe(in));
        out = in.get_ref<const std::string&>();
    }
    static void Write(const std::string& value, JSON& out, WriteContext&) { out = value; }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(Vector2& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        float v[2];
        detail::ReadFloats(v, 2, in, ctx, at, "[x, y]");
        out = {v[0], v[1]};
    }
    static void Write(const Vector2& value, JSON& out, WriteContext&) {
        out = JSON::array({detail::FloatForJSON(value.x), detail::FloatForJSON(value.y)});
    }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(Vector3& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        float v[3];
        detail::ReadFloats(v, 3, in, ctx, at, "[x, y, z]");
        out = {v[0], v[1], v[2]};
    }
    static void Write(const Vector3& value, JSON& out, WriteContext&) {
        out =
            JSON::array({detail::FloatForJSON(value.x), detail::FloatForJSON(value.y), detail::FloatForJSON(value.z)});
    }
};

template <>
struct FieldCodec<Vector2Int> {
    static void Read(Vector2Int& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_array() || in.size() != 2) ctx.Fail(at, "expected [x, y], found " + detail::Describe(in));
        detail::ReadInteger(out.x, in[0], ctx, at.Index(0));
        detail::ReadInteger(out.y, in[1], ctx, at.Index(1));
    }
    static void Write(const Vector2Int& value, JSON& out, WriteContext&) { out = JSON::array({value.x, value.y}); }
};

template <>
struct FieldCodec<Quaternion> {
    static void Read(Quaternion& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        float v[3];
        detail::ReadFloats(v, 3, in, ctx, at, "Euler angles [x, y, z]");
        out = Quaternion::Euler(v[0], v[1], v[2]);
    }
    static void Write(const Quaternion& value, JSON& out, WriteContext&) {
        Vector3 e = value.eulerAngles();
        out = JSON::array({detail::EulerForJSON(e.x), detail::EulerForJSON(e.y), detail::EulerForJSON(e.z)});
    }
};

template <>
struct FieldCodec<Color> {
    static void Read(Color& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        out = detail::ReadColor(in, ctx, at);
    }
    static void Write(const Color& value, JSON& out, WriteContext&) {
        out = JSON::array({detail::FloatForJSON(value.r), detail::FloatForJSON(value.g), detail::FloatForJSON(value.b),
                           detail::FloatForJSON(value.a)});
    }
};

template <typename F>
struct FieldCodec<std::vector<F>> {
    static void Read(std::vector<F>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_array()) ctx.Fail(at, "expected an array, found " + detail::Describe(in));
        std::vector<F> items(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) FieldCodec<F>::Read(items[i], in[i], ctx, at.Index(i));
        out = std::move(items);
    }
    static void Write(const std::vector<F>& value, JSON& out, WriteContext& ctx) {
        out = JSON::array();
        for (const F& item : value) {
            JSON j;
            FieldCodec<F>::Write(item, j, ctx);
            out.push_back(std::move(j));
        }
    }
};

template <typename F, std::size_t N>
struct FieldCodec<std::array<F, N>> {
    static void Read(std::array<F, N>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_array() || in.size() != N)
            ctx.Fail(at, "expected an array of " + std::to_string(N) + ", found " + detail::Describe(in));
        for (std::size_t i = 0; i < N; ++i) FieldCodec<F>::Read(out[i], in[i], ctx, at.Index(i));
    }
    static void Write(const std::array<F, N>& value, JSON& out, WriteContext& ctx) {
        out = JSON::array();
        for (const F& item : value) {
            JSON j;
            FieldCodec<F>::Write(item, j, ctx);
            out.push_back(std::move(j));
        }
    }
};

template <typename F>
struct FieldCodec<std::optional<F>> {
    static void Read(std::optional<F>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (in.is_null()) {
            out.reset();
            return;
        }
        F value{};
        FieldCodec<F>::Read(value, in, ctx, at);
        out = std::move(value);
    }
    static void Write(const std::optional<F>& value, JSON& out, WriteContext& ctx) {
        if (value)
            FieldCodec<F>::Write(*value, out, ctx);
        else
            out = nullptr;
    }
};

template <typename F>
struct FieldCodec<std::map<std::string, F>> {
    static void Read(std::map<std::string, F>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (!in.is_object()) ctx.Fail(at, "expected an object, found " + detail::Describe(in));
        std::map<std::string, F> items;
        for (auto it = in.begin(); it != in.end(); ++it)
            FieldCodec<F>::Read(items[it.key()], it.value(), ctx, at.Key(it.key()));
        out = std::move(items);
    }
    static void Write(const std::map<std::string, F>& value, JSON& out, WriteContext& ctx) {
        out = JSON::object();
        for (const auto& [key, item] : value) FieldCodec<F>::Write(item, out[key], ctx);
    }
};

/// A class with its own field table, as a nested record.
template <Describable S>
struct FieldCodec<S> {
    static void Read(S& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        FieldsOf<S>().ReadObject(&out, in, ctx, at);
    }
    static void Write(const S& value, JSON& out, WriteContext& ctx) { FieldsOf<S>().WriteObject(&value, out, ctx); }
};

template <typename T>
struct FieldCodec<Handle<T>> {
    static_assert(std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>,
                  "scene references are to scene objects or components");

    static void Read(Handle<T>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (in.is_null()) {
            out = nullptr;
            return;
        }
        std::int64_t id = 0;
        if constexpr (std::is_same_v<T, SceneObject>) {
            detail::ReadIdReference(in, id, {"object"}, ctx, at);
            JSONPath idAt = at.Key("object");
            out = ctx.ResolveObject(id, idAt).object;
        } else if constexpr (detail::TRANSFORM_COMPATIBLE<T>) {
            int form = detail::ReadIdReference(in, id, {"component", "object"}, ctx, at);
            if (form == 0) {
                JSONPath idAt = at.Key("component");
                Apply(out, ctx.ResolveComponent(id, idAt), false, id, ctx, idAt);
            } else {
                JSONPath idAt = at.Key("object");
                Apply(out, ctx.ResolveObject(id, idAt), true, id, ctx, idAt);
            }
        } else {
            detail::ReadIdReference(in, id, {"component"}, ctx, at);
            JSONPath idAt = at.Key("component");
            Apply(out, ctx.ResolveComponent(id, idAt), false, id, ctx, idAt);
        }
    }

    static void Write(const Handle<T>& value, JSON& out, WriteContext& ctx) {
        T* target = value.Get();
        if (!target) {
            out = nullptr;
            return;
        }
        out = JSON::object();
        if constexpr (std::is_same_v<T, SceneObject>) {
            out["object"] = ctx.IdFor(*target);
        } else {
            if (auto* t = dynamic_cast<const Transform*>(target))
                out["object"] = ctx.IdFor(t->sceneObject());
            else
                out["component"] = ctx.IdFor(*target);
        }
    }

private:
    static void Apply(Handle<T>& out, const RefTarget& target, bool viaObject, std::int64_t id, ReadContext& ctx,
                      const JSONPath& at) {
        Component* live = viaObject ? (target.object ? &target.object->transform() : nullptr) : target.component;
        if (live) {
            T* typed = dynamic_cast<T*>(live);
            if (!typed)
                ctx.Fail(at, "the id " + std::to_string(id) + " is a " + live->className() + ", not a " +
                                 ShortClassName<T>());
            out = typed;
            return;
        }
        if (target.type && !target.type->template IsA<T>())
            ctx.Fail(at,
                     "the id " + std::to_string(id) + " is a " + target.type->name + ", not a " + ShortClassName<T>());
        out = nullptr;  // checking a file, or the target is gone
    }
};

template <typename T>
struct FieldCodec<TemplateRef<T>> {
    static void Read(TemplateRef<T>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (in.is_null()) {
            out = {};
            return;
        }
        const std::string& path = detail::ReadPathReference(in, "template", ctx, at);
        JSONPath pathAt = at.Key("template");
        detail::RequireResource(path, detail::ResourceKind::Template, ctx, pathAt);
        auto asset = detail::LoadTemplateAsset(path);
        if (!asset->template RootHas<T>())
            ctx.Fail(pathAt, "the root of " + path + " has no " + ShortClassName<T>() + " component");
        out = TemplateRef<T>(std::move(asset));
    }
    static void Write(const TemplateRef<T>& value, JSON& out, WriteContext&) {
        out = value ? detail::PathReference("template", value.path()) : JSON(nullptr);
    }
};

template <typename T>
struct FieldCodec<ConfigRef<T>> {
    static void Read(ConfigRef<T>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (in.is_null()) {
            out = {};
            return;
        }
        const std::string& path = detail::ReadPathReference(in, "config", ctx, at);
        JSONPath pathAt = at.Key("config");
        detail::RequireResource(path, detail::ResourceKind::Config, ctx, pathAt);
        auto asset = detail::LoadConfigAsset(path);
        if (!dynamic_cast<T*>(asset.get()))
            ctx.Fail(pathAt, path + " is a " + asset->className() + ", not a " + ShortClassName<T>());
        out = ConfigRef<T>(asset);
    }
    static void Write(const ConfigRef<T>& value, JSON& out, WriteContext&) {
        out = value ? detail::PathReference("config", value.path()) : JSON(nullptr);
    }
};

template <typename T>
struct FieldCodec<LazyRef<T>> {
    static void Read(LazyRef<T>& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
        if (in.is_null()) {
            out = {};
            return;
        }
        const std::string& path = detail::ReadPathReference(in, LazyRef<T>::KEY, ctx, at);
        constexpr auto kind = detail::IS_CONFIG_TARGET<T> ? detail::ResourceKind::Config
                              : detail::IS_TEXT_TARGET<T> ? detail::ResourceKind::Text
                                                          : detail::ResourceKind::Template;
        detail::RequireResource(path, kind, ctx, at.Key(LazyRef<T>::KEY));
        out = LazyRef<T>(path);
    }
    static void Write(const LazyRef<T>& value, JSON& out, WriteContext&) {
        out = value ? detail::PathReference(LazyRef<T>::KEY, value.path()) : JSON(nullptr);
    }
};

template <>
struct FieldCodec<SpriteRef> {
    static void Read(SpriteRef& out, const JSON& in, ReadContext& ctx, const JSONPath& at);
    static void Write(const SpriteRef& value, JSON& out, WriteContext& ctx);
};

template <>
struct FieldCodec<ResourceRef> {
    static void Read(ResourceRef& out, const JSON& in, ReadContext& ctx, const JSONPath& at);
    static void Write(const ResourceRef& value, JSON& out, WriteContext& ctx);
};

}  // namespace engine
