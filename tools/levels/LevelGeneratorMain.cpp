// level_generator [--check] [LEVELS_DIR ASSETS_DIR]
// Regenerates every assets/Scenes/LevelN.scene.json and its terrain art from
// tools/levels/levels/LevelN.json. With --check nothing is written; the exit
// code is 1 when a committed file differs from what would be generated.

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/levels/LevelGenerator.hpp"

namespace levels = Tavelic::Haulstead::Tools::Levels;

namespace {

// Returns false only when a write fails. A differing file under --check still returns true, so the
// caller carries on and lists every stale file. `stale` is set but never cleared here, so one flag
// gathers the result over all levels.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text, bool check, bool& stale) {
    std::string current;
    try {
        // An unreadable or missing output leaves `current` empty, so it counts as different from
        // any non-empty text and is reported or written like a stale one.
        current = levels::ReadText(path);
    } catch (const levels::LevelDescriptionError&) {
    }
    if (current == text) return true;
    stale = true;
    if (check) {
        std::cout << "stale: " << path.string() << "\n";
        return true;
    }
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the generated line ends byte for byte.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test matters: buffered text may reach the disk only now, and a failed
    // flush then shows in the stream state.
    out.close();
    if (!out) {
        std::cerr << path.string() << ": cannot be written\n";
        return false;
    }
    std::cout << "wrote " << path.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::filesystem::path levelsDir = std::filesystem::path(HAULSTEAD_SOURCE_DIR) / "tools" / "levels" / "levels";
    std::filesystem::path assetsDir = std::filesystem::path(HAULSTEAD_SOURCE_DIR) / "assets";
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << "usage: level_generator [--check] [LEVELS_DIR ASSETS_DIR]\n";
            return 0;
        } else if (positional == 0) {
            levelsDir = argv[i];
            ++positional;
        } else if (positional == 1) {
            assetsDir = argv[i];
            ++positional;
        } else {
            std::cerr << "level_generator: unexpected argument " << argv[i] << "\n";
            return 2;
        }
    }
    // One folder alone is refused, since it would pair the caller's levels with the default
    // assets.
    if (positional == 1) {
        std::cerr << "level_generator: give both LEVELS_DIR and ASSETS_DIR, or neither\n";
        return 2;
    }
    try {
        bool stale = false;
        for (int number : levels::FindLevelDescriptions(levelsDir)) {
            const auto source = levels::DescriptionPath(levelsDir, number);
            const levels::GeneratedLevel level =
                levels::GenerateLevel(levels::ReadText(source), number, assetsDir, source.string());
            // The scene goes first, and a failed write ends the run before the terrain or any
            // later level.
            if (!WriteIfChanged(levels::ScenePath(assetsDir, number), level.scene, check, stale) ||
                !WriteIfChanged(levels::TerrainPath(assetsDir, number), level.terrainSvg, check, stale))
                return 1;
        }
        // Only --check turns a difference into exit code 1; a normal run that rewrote files
        // returns 0.
        return check && stale ? 1 : 0;
    } catch (const levels::LevelDescriptionError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
