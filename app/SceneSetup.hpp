#pragma once
// Which scene the player starts with, and how the runtime finds scenes.

#include <string>

#include "app/CommandLine.hpp"

namespace engine {
class Runtime;
}

namespace haulstead {

struct StartScene {
    /// The scene's name as the runtime knows it.
    std::string name;
    /// Its file.
    std::string file;
};

/// The start-up scene, or a --scene given as a name under <assets>/Scenes or
/// as a path to a .scene.json file inside the asset folder. Throws PlayerExit
/// when there is no such file.
StartScene ResolveStartScene(const PlayerOptions& options);

/// Points the asset layer at the asset folder and lets the runtime load
/// scenes by name from it.
void InstallScenes(engine::Runtime& runtime, const PlayerOptions& options);

}  // namespace haulstead
