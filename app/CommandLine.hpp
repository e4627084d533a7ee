#pragma once
// The player's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace haulstead {

struct PlayerOptions {
    bool headless = false;
    /// Stop after this many frames; none: run until a quit.
    std::optional<std::uint64_t> frames;
    /// Seconds every frame advances; none: 1/60 headless, real time in a window.
    std::optional<float> fixedDelta;
    std::string inputFile;
    std::string dataDir;
    std::string assetsDir;
    std::string language;
    /// A scene name under <assets>/Scenes, or a path to a .scene.json file.
    std::string scene = "Startup";
    bool sceneGiven = false;
    std::string logFile;
    bool stats = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    /// Screenshots to save: (frame, PNG file), frames counted from 1.
    std::vector<std::pair<std::uint64_t, std::string>> screenshots;
    /// How the simulated advertisements behave: "fill", "nofill" or "fail".
    std::string ads = "fill";
    bool help = false;
    bool version = false;
    /// Shows the developer cheats buttons of the level and editor screens.
    bool cheats = false;
};

struct CommandLineResult {
    PlayerOptions options;
    /// Empty when the line was good; otherwise one line saying what is wrong.
    std::string error;
};

/// Parses the arguments after the program name. Options take their value as
/// the next argument or after '=' ("--frames 10", "--frames=10").
CommandLineResult ParseCommandLine(const std::vector<std::string>& args, std::string defaultAssetsDir);

/// The text of --help.
std::string UsageText();

}  // namespace haulstead
