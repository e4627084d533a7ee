#include "app/SceneSetup.hpp"

#include <filesystem>
#include <system_error>

#include "app/AssetFolder.hpp"
#include "app/Player.hpp"
#include "app/PlayerExit.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/io/Files.hpp"

namespace haulstead {

namespace {

constexpr std::string_view SCENE_EXTENSION = ".scene.json";

/// A file given by path; otherwise a scene name ("Level3", "Tests/Drive").
bool LooksLikePath(const std::string& scene) { return scene.ends_with(SCENE_EXTENSION) || engine::File::Exists(scene); }

/// The scene name of a file inside <assets>/Scenes ("Level3", "Tests/Drive"),
/// or empty when the file lies elsewhere.
std::string NameInsideScenes(const std::string& file, const std::string& assetsDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path scenes = fs::weakly_canonical(fs::path(assetsDir) / "Scenes", ec);
    if (ec) return {};
    fs::path target = fs::weakly_canonical(fs::path(file), ec);
    if (ec) return {};
    fs::path relative = target.lexically_relative(scenes);
    std::string name = relative.generic_string();
    if (relative.empty() || name.starts_with("..") || !name.ends_with(SCENE_EXTENSION)) return {};
    return name.substr(0, name.size() - SCENE_EXTENSION.size());
}

}  // namespace

StartScene ResolveStartScene(const PlayerOptions& o) {
    StartScene start;
    if (o.sceneGiven && LooksLikePath(o.scene)) {
        if (!engine::File::Exists(o.scene))
            throw PlayerExit{EXIT_USAGE, "--scene: no scene file at \"" + o.scene + "\""};
        // Scenes are loaded through the asset folder, which also resolves
        // what they refer to; a file elsewhere has no folder to resolve from.
        start.name = NameInsideScenes(o.scene, o.assetsDir);
        if (start.name.empty())
            throw PlayerExit{EXIT_USAGE, "--scene: \"" + o.scene + "\" is not a .scene.json file under " +
                                             engine::Path::Combine(o.assetsDir, "Scenes") +
                                             " (choose the asset folder with --assets)"};
        start.file = o.scene;
        return start;
    }
    start.name = o.scene;
    start.file = engine::Path::Combine(o.assetsDir, "Scenes", o.scene + std::string(SCENE_EXTENSION));
    if (!engine::File::Exists(start.file)) {
        if (o.sceneGiven) throw PlayerExit{EXIT_USAGE, "--scene: no scene \"" + o.scene + "\" (no " + start.file + ")"};
        throw PlayerExit{EXIT_FATAL, "the start-up scene \"" + o.scene + "\" does not exist (no " + start.file + ")"};
    }
    return start;
}

void InstallScenes(engine::Runtime& runtime, const PlayerOptions& o) {
    engine::Assets::SetRoot(o.assetsDir);
#ifdef HAULSTEAD_GENERATED_ASSETS_DIR
    // Files the build makes (the audio clips) live in the build tree; an
    // install carries them in its own asset folder.
    if (!IsInstalledAssetsDir(o.assetsDir)) engine::Assets::AddSearchRoot(HAULSTEAD_GENERATED_ASSETS_DIR);
#endif
    engine::Assets::InstallSceneLoader(runtime);
}

}  // namespace haulstead
