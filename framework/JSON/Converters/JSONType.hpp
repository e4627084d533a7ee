#pragma once
// How one C++ type is read and written by each JSON machinery. The converter
// interface cannot have virtual templates, so its typed calls hand the
// implementation this table for the type instead; each implementation picks
// the entries of its own machinery.
//
// The general-purpose library side (nlohmann-json) handles lists, string-keyed
// maps and optionals itself so that custom converters reach their elements;
// every other type goes to the library's to_json/from_json. The engine side
// is the engine's JSON utility: types with field tables and the values its
// field codecs know.
//
// A type a machinery cannot handle still compiles: the call throws
// UnsupportedJSONType.

#include <array>
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/assets/JSONUtility.hpp"
#include "framework/JSON/Converters/JSONConverter.hpp"

namespace Tavelic::JSON::Converters {

/// A value of a type that the converter in use cannot read or write.
class UnsupportedJSONType : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// The custom converters of one call, in list order; null entries are skipped.
class JSONConverterSet {
public:
    JSONConverterSet() = default;
    explicit JSONConverterSet(JSONConverterList converters) : _converters(std::move(converters)) {}

    /// The first converter that takes the type, or nullptr.
    const JSONConverter* Find(std::type_index type) const {
        for (const auto& converter : _converters)
            if (converter && converter->CanConvert(type)) return converter.get();
        return nullptr;
    }

private:
    JSONConverterList _converters;
};

namespace detail {

template <typename T>
std::string TypeName() {
    return engine::detail::DemangledName(typeid(T));
}

template <typename T>
struct LibraryContainer : std::false_type {};
template <typename E, typename A>
struct LibraryContainer<std::vector<E, A>> : std::true_type {};
template <typename E, typename C, typename A>
struct LibraryContainer<std::map<std::string, E, C, A>> : std::true_type {};
template <typename E>
struct LibraryContainer<std::optional<E>> : std::true_type {};

template <typename T>
concept LibraryWritable = requires(nlohmann::json& j, const T& v) {
    nlohmann::adl_serializer<T>::to_json(j, v);
};
template <typename T>
concept LibraryReadable = requires(const nlohmann::json& j, T& v) {
    nlohmann::adl_serializer<T>::from_json(j, v);
};

template <typename T>
nlohmann::json WriteLibrary(const T& value, const JSONConverterSet& converters);
template <typename T>
void ReadLibrary(const nlohmann::json& json, T& out, const JSONConverterSet& converters);

template <typename T>
nlohmann::json WriteLibrary(const T& value, const JSONConverterSet& converters) {
    if (const JSONConverter* converter = converters.Find(typeid(T))) return converter->WriteJSON(&value, typeid(T));
    if constexpr (LibraryContainer<T>::value) {
        if constexpr (requires { value.has_value(); }) {
            return value ? WriteLibrary(*value, converters) : nlohmann::json(nullptr);
        } else if constexpr (requires { typename T::key_type; }) {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, item] : value) out[key] = WriteLibrary(item, converters);
            return out;
        } else {
            nlohmann::json out = nlohmann::json::array();
            for (const auto& item : value) out.push_back(WriteLibrary(item, converters));
            return out;
        }
    } else if constexpr (LibraryWritable<T>) {
        nlohmann::json out;
        nlohmann::adl_serializer<T>::to_json(out, value);
        return out;
    } else {
        throw UnsupportedJSONType("no JSON converter writes " + TypeName<T>());
    }
}

template <typename T>
void ReadLibrary(const nlohmann::json& json, T& out, const JSONConverterSet& converters) {
    if (const JSONConverter* converter = converters.Find(typeid(T))) {
        converter->ReadJSON(json, &out, typeid(T));
        return;
    }
    if constexpr (LibraryContainer<T>::value) {
        if constexpr (requires { out.has_value(); }) {
            if (json.is_null()) {
                out.reset();
                return;
            }
            typename T::value_type item{};
            ReadLibrary(json, item, converters);
            out = std::move(item);
        } else if constexpr (requires { typename T::key_type; }) {
            if (!json.is_object())
                throw nlohmann::json::type_error::create(
                    302, std::string("type must be object, but is ") + json.type_name(), &json);
            T items;
            for (auto it = json.begin(); it != json.end(); ++it) ReadLibrary(it.value(), items[it.key()], converters);
            out = std::move(items);
        } else {
            if (!json.is_array())
                throw nlohmann::json::type_error::create(
                    302, std::string("type must be array, but is ") + json.type_name(), &json);
            T items;
            items.reserve(json.size());
            for (const nlohmann::json& element : json) {
                // Read into a value of its own: std::vector<bool> has no element references.
                typename T::value_type item{};
                ReadLibrary(element, item, converters);
                items.push_back(std::move(item));
            }
            out = std::move(items);
        }
    } else if constexpr (LibraryReadable<T>) {
        nlohmann::adl_serializer<T>::from_json(json, out);
    } else {
        throw UnsupportedJSONType("no JSON converter reads " + TypeName<T>());
    }
}

// What the engine's field codecs know; containers are looked through so that
// a list of an unknown type counts as unknown.
template <typename T>
struct EngineCodable {
    static constexpr bool value = requires(const T& v, engine::JSON& j, engine::WriteContext& c) {
        engine::FieldCodec<T>::Write(v, j, c);
    };
};
template <typename E, typename A>
struct EngineCodable<std::vector<E, A>> : EngineCodable<E> {};
// The engine's list codec reads through element references, which
// std::vector<bool> does not have.
template <typename A>
struct EngineCodable<std::vector<bool, A>> : std::false_type {};
template <typename E, std::size_t N>
struct EngineCodable<std::array<E, N>> : EngineCodable<E> {};
template <typename E>
struct EngineCodable<std::map<std::string, E>> : EngineCodable<E> {};
template <typename E>
struct EngineCodable<std::optional<E>> : EngineCodable<E> {};

}  // namespace detail

/// The table of one type; JSONTypeOf<T>() gives the one instance per type.
struct JSONType {
    std::type_index type;
    std::string name;
    nlohmann::json (*writeLibrary)(const void* value, const JSONConverterSet& converters);
    void (*readLibrary)(const nlohmann::json& json, void* out, const JSONConverterSet& converters);
    std::string (*writeEngine)(const void* value);
    void (*readEngine)(std::string_view text, void* out);
};

template <typename T>
const JSONType& JSONTypeOf() {
    static const JSONType type{
        std::type_index(typeid(T)),
        detail::TypeName<T>(),
        [](const void* value, const JSONConverterSet& converters) {
            return detail::WriteLibrary(*static_cast<const T*>(value), converters);
        },
        [](const nlohmann::json& json, void* out, const JSONConverterSet& converters) {
            detail::ReadLibrary(json, *static_cast<T*>(out), converters);
        },
        [](const void* value) -> std::string {
            if constexpr (detail::EngineCodable<T>::value)
                return engine::JSONUtility::ToJSON(*static_cast<const T*>(value));
            else
                throw UnsupportedJSONType("the engine's JSON utility cannot write " + detail::TypeName<T>());
        },
        [](std::string_view text, void* out) {
            if constexpr (detail::EngineCodable<T>::value)
                engine::JSONUtility::FromJSONOverwrite(text, *static_cast<T*>(out));
            else
                throw UnsupportedJSONType("the engine's JSON utility cannot read " + detail::TypeName<T>());
        },
    };
    return type;
}

}  // namespace Tavelic::JSON::Converters
