// Fuzz target: scene, template and configuration asset files, through the
// real asset loader with every class the player registers (engine,
// framework, game), and instantiation of what loads.
//
// Each input is written three times into an asset folder of its own that
// searches the game's assets after it: as Scenes/FuzzInput.scene.json,
// Templates/FuzzInput.template.json and Config/FuzzInput.asset.json. Then:
// - the configuration asset is loaded;
// - the template is loaded and, when it loads, instantiated and destroyed;
// - the scene is loaded into a fresh runtime (creation hooks run, no frame).
// Every failure must be an engine::AssetError whose message begins with the
// file it names ("<file>: <pointer>: ..."); any other exception escaping a
// load is a library message leaking out, and breaks the rule.
// A broken rule aborts the process with a message on stderr.
//
// Built for libFuzzer with clang and HAULSTEAD_FUZZ=ON, otherwise as the
// plain corpus runner (FuzzSupport.hpp); corpus: tests/fuzz/corpus/asset.

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "FuzzSupport.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/diagnostics/Diagnostics.hpp"
#include "framework/FrameworkComponents.hpp"
#include "game/GameComponents.hpp"

const char* const fuzz::TARGET = "asset_fuzz";

namespace {

const fuzz::ScratchFolder& Folder() {
    static const fuzz::ScratchFolder folder;
    return folder;
}

std::string GameAssets() {
    if (const char* env = std::getenv("HAULSTEAD_ASSETS")) return env;
    return HAULSTEAD_ASSETS_DIR;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineComponents();
    engine::RegisterDiagnosticsComponents();
    Tavelic::RegisterFrameworkComponents();
    Tavelic::Haulstead::RegisterGameComponents();
    engine::Application::SetPersistentDataPath(Folder().path() + "/data");
    engine::Assets::SetRoot(Folder().path() + "/assets");
    engine::Assets::AddSearchRoot(GameAssets());
    engine::Assets::AddSearchRoot(HAULSTEAD_GENERATED_ASSETS_DIR);
}

void CheckError(const engine::AssetError& e, std::string_view input) {
    const std::string_view what = e.what();
    if (e.file().empty()) fuzz::Broken(std::string("an asset error names no file: ") + e.what(), input);
    if (!what.starts_with(e.file() + ": "))
        fuzz::Broken(std::string("an asset error does not begin with its file: ") + e.what(), input);
}

/// Runs one load; an AssetError is the expected failure, anything else breaks the rule.
template <typename F>
bool Guarded(const char* what, F&& load, std::string_view input) {
    try {
        load();
        return true;
    } catch (const engine::AssetError& e) {
        CheckError(e, input);
        if (fuzz::Verbose()) std::fprintf(stderr, "%s: %s\n", what, e.what());
    } catch (const std::exception& e) {
        fuzz::Broken(std::string(what) + " threw a bare " + typeid(e).name() + ": " + e.what(), input);
    } catch (...) {
        fuzz::Broken(std::string(what) + " threw something that is not an exception", input);
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    Setup();
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    engine::LogCapture quiet;  // creation hooks log what they refuse
    const fuzz::ScratchFolder& folder = Folder();
    folder.Write("assets/Scenes/FuzzInput.scene.json", input);
    folder.Write("assets/Templates/FuzzInput.template.json", input);
    folder.Write("assets/Config/FuzzInput.asset.json", input);
    engine::Assets::Clear();

    Guarded(
        "loading a configuration asset", [] { engine::detail::LoadConfigAsset("Config/FuzzInput"); }, input);

    {
        engine::Runtime runtime;
        std::shared_ptr<const engine::TemplateAsset> asset;
        if (Guarded(
                "loading a template", [&] { asset = engine::Assets::LoadTemplate("Templates/FuzzInput"); }, input)) {
            Guarded(
                "instantiating a template",
                [&] {
                    engine::SceneObject& copy = engine::Instantiate(*asset);
                    runtime.DestroyImmediate(copy);
                },
                input);
        }
    }

    {
        engine::Runtime runtime;
        runtime.SetSceneLoader([&](std::string_view name, engine::Scene& scene, std::string& error) {
            return Guarded(
                       "loading a scene", [&] { engine::Assets::BuildScene(name, scene); }, input) ||
                   (error = "refused", false);
        });
        runtime.LoadScene("FuzzInput");
        runtime.FlushSceneLoads();
    }
    return 0;
}

HAULSTEAD_FUZZ_MAIN
