#include "engine/assets/FieldCodec.hpp"

#include <cstdlib>

namespace engine {

namespace detail {

namespace {
/// Whether the value has at most `budget` parts, so that printing it is cheap.
bool IsSmall(const JSON& value, int& budget) {
    if (--budget < 0) return false;
    if (value.is_string()) return value.get_ref<const std::string&>().size() <= 40;
    if (value.is_array() || value.is_object())
        for (const JSON& item : value)
            if (!IsSmall(item, budget)) return false;
    return true;
}
}  // namespace

std::string Describe(const JSON& value) {
    if (value.is_number()) return DumpJSON(value);
    int budget = 8;
    if ((value.is_object() || value.is_array()) && IsSmall(value, budget)) return DumpJSON(value);
    return std::string(JSONTypeName(value));
}

void ReadFloats(float* out, std::size_t n, const JSON& in, ReadContext& ctx, const JSONPath& at, const char* shape) {
    if (!in.is_array() || in.size() != n) ctx.Fail(at, std::string("expected ") + shape + ", found " + Describe(in));
    for (std::size_t i = 0; i < n; ++i) FieldCodec<float>::Read(out[i], in[i], ctx, at.Index(i));
}

double FloatForJSON(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);  // written as null
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    return d;
}

double EulerForJSON(float degrees) {
    if (!std::isfinite(degrees)) return static_cast<double>(degrees);
    double d = std::round(static_cast<double>(degrees) * 1e4) / 1e4;
    if (d >= 360.0) d -= 360.0;
    if (d == 0.0) d = 0.0;  // no -0
    return FloatForJSON(static_cast<float>(d));
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color ReadColor(const JSON& in, ReadContext& ctx, const JSONPath& at) {
    if (in.is_string()) {
        const std::string& s = in.get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 1; ok && i < s.size(); i += 2) {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0)
                ok = false;
            else
                channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) ctx.Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
        return {channels[0], channels[1], channels[2], channels[3]};
    }
    if (!in.is_array() || (in.size() != 3 && in.size() != 4))
        ctx.Fail(at, "expected a colour [r, g, b, a] or \"#RRGGBB\", found " + Describe(in));
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < in.size(); ++i) {
        JSONPath channelAt = at.Index(i);
        FieldCodec<float>::Read(channels[i], in[i], ctx, channelAt);
        if (!(channels[i] >= 0.0f && channels[i] <= 1.0f))
            ctx.Fail(channelAt, "colour channels are 0..1, found " + Describe(in[i]));
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

namespace {
std::string Forms(std::initializer_list<std::string_view> keys, std::string_view value) {
    std::string out = "null";
    for (std::string_view k : keys) out += std::string(" or {\"") + std::string(k) + "\": " + std::string(value) + "}";
    return out;
}
}  // namespace

int ReadIdReference(const JSON& in, std::int64_t& id, std::initializer_list<std::string_view> keys, ReadContext& ctx,
                    const JSONPath& at) {
    if (in.is_object() && in.size() == 1) {
        const std::string& key = in.begin().key();
        int index = 0;
        for (std::string_view k : keys) {
            if (key == k) {
                ReadInteger(id, in.begin().value(), ctx, at.Key(key));
                return index;
            }
            ++index;
        }
    }
    ctx.Fail(at, "expected " + Forms(keys, "id") + ", found " + Describe(in));
}

const std::string& ReadPathReference(const JSON& in, std::string_view key, ReadContext& ctx, const JSONPath& at) {
    if (in.is_object() && in.size() == 1 && in.begin().key() == key) {
        const JSON& value = in.begin().value();
        if (!value.is_string()) ctx.Fail(at.Key(key), "expected an asset path, found " + Describe(value));
        return value.get_ref<const std::string&>();
    }
    ctx.Fail(at, "expected " + Forms({key}, "\"path\"") + ", found " + Describe(in));
}

std::string RequireResource(const std::string& path, ResourceKind kind, ReadContext& ctx, const JSONPath& at) {
    std::string error;
    std::optional<std::string> file = ResolveResource(path, kind, &error);
    if (file) return *file;
    if (!error.empty()) ctx.Fail(at, error);
    const char* what = kind == ResourceKind::Template ? "template"
                       : kind == ResourceKind::Config ? "configuration asset"
                       : kind == ResourceKind::Sprite ? "sprite"
                       : kind == ResourceKind::Scene  ? "scene"
                       : kind == ResourceKind::Text   ? "text"
                                                      : "resource";
    ctx.Fail(at, std::string("no ") + what + " \"" + path + "\" in the asset folder");
}

JSON PathReference(std::string_view key, const std::string& path) {
    JSON out = JSON::object();
    out[std::string(key)] = path;
    return out;
}

}  // namespace detail

void FieldCodec<SpriteRef>::Read(SpriteRef& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
    if (in.is_null()) {
        out = {};
        return;
    }
    const std::string& path = detail::ReadPathReference(in, "sprite", ctx, at);
    out = SpriteRef(path, detail::RequireResource(path, detail::ResourceKind::Sprite, ctx, at.Key("sprite")));
}

void FieldCodec<SpriteRef>::Write(const SpriteRef& value, JSON& out, WriteContext&) {
    out = value ? detail::PathReference("sprite", value.path()) : JSON(nullptr);
}

void FieldCodec<ResourceRef>::Read(ResourceRef& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
    if (in.is_null()) {
        out = {};
        return;
    }
    const std::string& path = detail::ReadPathReference(in, "resource", ctx, at);
    out = ResourceRef(path, detail::RequireResource(path, detail::ResourceKind::Any, ctx, at.Key("resource")));
}

void FieldCodec<ResourceRef>::Write(const ResourceRef& value, JSON& out, WriteContext&) {
    out = value ? detail::PathReference("resource", value.path()) : JSON(nullptr);
}

}  // namespace engine
