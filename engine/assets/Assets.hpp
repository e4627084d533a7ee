#pragma once
// Packaged resources: files under the asset folder (the player's --assets),
// addressed by extension-less paths such as "Templates/Blocks/Hub" or
// "Audio/Music/Main". Templates, scenes, configuration assets and texts are
// parsed once and cached for the run (Clear drops the caches). Main thread
// only. The file format is described in AssetFormat.hpp.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/References.hpp"
#include "engine/assets/TemplateAsset.hpp"
#include "engine/core/AsyncOperation.hpp"

namespace engine {

class Runtime;
class Scene;

class Assets {
public:
    static constexpr std::string_view DEFAULT_ROOT = "assets";

    /// The asset folder. Changing it drops every cache.
    static void SetRoot(std::string folder);
    static const std::string& root();
    /// Further folders searched after the root, in the order added (files
    /// the build generates, such as audio). Kept across SetRoot.
    static void AddSearchRoot(std::string folder);
    static void ClearSearchRoots();

    /// Every extension tried by a plain lookup, in order.
    static std::span<const std::string_view> knownExtensions();
    /// The file for an extension-less path: root/path + the first extension
    /// that names an existing file, or nullopt. A path that could leave the
    /// asset folder (empty, absolute, "..", ".", empty parts, backslashes,
    /// NUL) is an AssetError, not a lookup.
    static std::optional<std::string> ResolvePath(std::string_view extensionlessPath,
                                                  std::span<const std::string_view> extensions);
    static std::optional<std::string> ResolvePath(std::string_view extensionlessPath) {
        return ResolvePath(extensionlessPath, knownExtensions());
    }
    /// The text of a packaged text file (.json, .txt), or nullopt when there
    /// is none. A byte-order mark is dropped.
    static std::optional<std::string> ReadText(std::string_view extensionlessPath);

    /// Templates/<...>.template.json, parsed and checked once. Throws
    /// AssetError when it is missing or malformed.
    static std::shared_ptr<const TemplateAsset> LoadTemplate(std::string_view path) {
        return detail::LoadTemplateAsset(path);
    }
    /// Whether a template file exists at the path (refused paths throw).
    static bool HasTemplate(std::string_view path);
    /// A configuration asset (<path>.asset.json) of class T, loaded once:
    /// the same object for the same path for the whole run. Throws AssetError
    /// when it is missing, malformed or of another class.
    template <typename T>
    static T* LoadConfig(std::string_view path) {
        return ConfigRef<T>::Load(path).Get();
    }
    /// A text file as an asset (cached).
    static std::shared_ptr<const TextAsset> LoadText(std::string_view path) { return detail::LoadTextAsset(path); }

    /// Lets the runtime load scenes by name: "Menu" is Scenes/Menu.scene.json,
    /// level scenes are keyed "Level{N}" (Scenes/Level1.scene.json, ...).
    static void InstallSceneLoader(Runtime& runtime);
    /// Builds the scene file into a scene that is being loaded (the
    /// runtime's construction scope is open; it runs the creation hooks).
    /// Throws AssetError.
    static void BuildScene(std::string_view name, Scene& scene);
    /// Adds a scene by key, completing at the end of this frame. A scene
    /// that fails to load completes with the message (and it is logged).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string key);

    /// Drops every cached template, scene, configuration asset, text and
    /// path lookup (for tests). Objects and typed references already made
    /// keep theirs, but pointers returned by LoadConfig may be freed.
    static void Clear();
};

}  // namespace engine
