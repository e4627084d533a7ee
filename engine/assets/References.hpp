#pragma once
// Typed references to other assets, as fields hold them. In files they are
// written as objects naming the asset by its extension-less path:
//   {"template": "Templates/Blocks/Hub"}  TemplateRef<T>: a template whose root has a T
//   {"config": "Config/GameBalance"}      ConfigRef<T>: a configuration asset of class T
//   {"sprite": "Sprites/Blocks/Hub"}      SpriteRef: an image file
//   {"resource": "Audio/Music/Main"}      ResourceRef: any packaged file
// and null for an empty reference. Templates and configurations are loaded
// when the referring file is loaded; LazyRef<T> only checks that the file
// exists and parses it on first Get().

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/core/Object.hpp"

namespace engine {

/// The text of a packaged file (a locale table, for one).
class TextAsset {
public:
    TextAsset(std::string path, std::string text) : _path(std::move(path)), _text(std::move(text)) {}
    const std::string& path() const { return _path; }
    const std::string& text() const { return _text; }

private:
    std::string _path;
    std::string _text;
};

namespace detail {

enum class ResourceKind { Scene, Template, Config, Sprite, Text, Any };

/// The file of a packaged path of that kind, or nullopt when there is none.
/// A path that would leave the asset folder gives nullopt and the reason in
/// *error. Answers are cached until Assets::Clear.
std::optional<std::string> ResolveResource(std::string_view path, ResourceKind kind, std::string* error);

// Loaders behind Assets (they throw AssetError).
std::shared_ptr<const TemplateAsset> LoadTemplateAsset(std::string_view path);
std::shared_ptr<ConfigAsset> LoadConfigAsset(std::string_view path);
std::shared_ptr<const TextAsset> LoadTextAsset(std::string_view path);

[[noreturn]] void ThrowWrongRoot(const TemplateAsset& asset, const std::string& className);
[[noreturn]] void ThrowWrongConfig(const ConfigAsset& asset, const std::string& className);

}  // namespace detail

template <typename T>
class TemplateRef {
public:
    TemplateRef() = default;
    /// Throws AssetError when the template's root has no T.
    explicit TemplateRef(std::shared_ptr<const TemplateAsset> asset) : _asset(std::move(asset)) {
        if (_asset && !_asset->template RootHas<T>()) detail::ThrowWrongRoot(*_asset, ShortClassName<T>());
    }
    /// Loads (once) and checks the template at the path.
    static TemplateRef Load(std::string_view path) { return TemplateRef(detail::LoadTemplateAsset(path)); }

    const TemplateAsset* Get() const { return _asset.get(); }
    const TemplateAsset& operator*() const { return *_asset; }
    const TemplateAsset* operator->() const { return _asset.get(); }
    explicit operator bool() const { return _asset != nullptr; }
    std::string path() const { return _asset ? _asset->path() : std::string{}; }
    const std::shared_ptr<const TemplateAsset>& shared() const { return _asset; }
    bool operator==(const TemplateRef& o) const { return _asset == o._asset; }

private:
    std::shared_ptr<const TemplateAsset> _asset;
};

template <typename T>
class ConfigRef {
    static_assert(std::is_base_of_v<ConfigAsset, T>, "ConfigRef<T> needs a configuration asset class");

public:
    ConfigRef() = default;
    /// Throws AssetError when the asset is not a T.
    explicit ConfigRef(const std::shared_ptr<ConfigAsset>& asset) {
        if (!asset) return;
        _asset = std::dynamic_pointer_cast<T>(asset);
        if (!_asset) detail::ThrowWrongConfig(*asset, ShortClassName<T>());
    }
    static ConfigRef Load(std::string_view path) { return ConfigRef(detail::LoadConfigAsset(path)); }

    T* Get() const { return _asset.get(); }
    T* operator->() const { return _asset.get(); }
    T& operator*() const { return *_asset; }
    explicit operator bool() const { return _asset != nullptr; }
    std::string path() const { return _asset ? _asset->assetPath() : std::string{}; }
    bool operator==(const ConfigRef& o) const { return _asset == o._asset; }

private:
    std::shared_ptr<T> _asset;
};

namespace detail {
/// A packaged file by path: the extension-less path and the file found.
class FileRef {
public:
    FileRef() = default;
    FileRef(std::string path, std::string filePath) : _path(std::move(path)), _filePath(std::move(filePath)) {}
    /// The extension-less path, as written.
    const std::string& path() const { return _path; }
    /// The file on disk (asset folder, path and extension).
    const std::string& filePath() const { return _filePath; }
    explicit operator bool() const { return !_path.empty(); }
    bool operator==(const FileRef&) const = default;

private:
    std::string _path;
    std::string _filePath;
};
}  // namespace detail

/// An image (SVG or PNG); the renderer loads it from filePath().
class SpriteRef : public detail::FileRef {
public:
    using FileRef::FileRef;
    /// Throws AssetError when there is no such sprite.
    static SpriteRef Load(std::string_view path);
};

/// Any packaged file (audio clips, fonts, text).
class ResourceRef : public detail::FileRef {
public:
    using FileRef::FileRef;
    static ResourceRef Load(std::string_view path);
};

namespace detail {
template <typename T>
inline constexpr bool IS_CONFIG_TARGET = std::is_base_of_v<ConfigAsset, T>;
template <typename T>
inline constexpr bool IS_TEXT_TARGET = std::is_same_v<T, TextAsset>;
template <typename T>
using LazyLoaded =
    std::conditional_t<IS_CONFIG_TARGET<T>, ConfigRef<T>,
                       std::conditional_t<IS_TEXT_TARGET<T>, std::shared_ptr<const TextAsset>, TemplateRef<T>>>;
}  // namespace detail

/// A reference whose asset is parsed on first Get(): a template whose root
/// has a T, a configuration asset of class T, or (T = TextAsset) the text
/// of a packaged file. Get() throws AssetError when the file is malformed.
template <typename T>
class LazyRef {
public:
    /// The key a file uses for it: "template", "config" or "resource".
    static constexpr std::string_view KEY = detail::IS_CONFIG_TARGET<T> ? "config"
                                            : detail::IS_TEXT_TARGET<T> ? "resource"
                                                                        : "template";
    LazyRef() = default;
    explicit LazyRef(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    explicit operator bool() const { return !_path.empty(); }
    bool isLoaded() const { return static_cast<bool>(_loaded); }

    /// T* for a configuration, const TextAsset* for text, and for a template
    /// its TemplateRef<T>. Empty for an empty reference.
    auto Get() const {
        if (!_loaded && !_path.empty()) {
            if constexpr (detail::IS_CONFIG_TARGET<T>)
                _loaded = ConfigRef<T>::Load(_path);
            else if constexpr (detail::IS_TEXT_TARGET<T>)
                _loaded = detail::LoadTextAsset(_path);
            else
                _loaded = TemplateRef<T>::Load(_path);
        }
        if constexpr (detail::IS_CONFIG_TARGET<T>)
            return _loaded.Get();
        else if constexpr (detail::IS_TEXT_TARGET<T>)
            return _loaded.get();
        else
            return _loaded;
    }

private:
    std::string _path;
    mutable detail::LazyLoaded<T> _loaded;
};

}  // namespace engine
