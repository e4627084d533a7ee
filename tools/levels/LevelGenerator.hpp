#pragma once
// Builds a level's scene file and its terrain art from a short level
// description (tools/levels/levels/LevelN.json), so that a designer edits a
// page of numbers instead of a scene with hundreds of ids. The output is a
// pure function of the description and the templates it copies (cargos, the
// unload zone, and the sky and parallax layers of the theme's camera rig):
// the committed scenes can be regenerated and compared byte for byte.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tavelic::Haulstead::Tools::Levels {

/// A description that cannot become a level; the message names the file and
/// the member at fault.
class LevelDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GeneratedLevel {
    std::string scene;       ///< assets/Scenes/LevelN.scene.json
    std::string terrainSvg;  ///< assets/Sprites/Levels/Terrain/LevelN.svg
};

/// Generates level `number` from its description text. `assetsDir` is where
/// the copied templates are read from. `sourceName` only names the input in
/// errors.
GeneratedLevel GenerateLevel(const std::string& descriptionText, int number, const std::filesystem::path& assetsDir,
                             const std::string& sourceName);

/// The level numbers that have a description in `levelsDir`, ascending.
std::vector<int> FindLevelDescriptions(const std::filesystem::path& levelsDir);

std::filesystem::path DescriptionPath(const std::filesystem::path& levelsDir, int number);
std::filesystem::path ScenePath(const std::filesystem::path& assetsDir, int number);
std::filesystem::path TerrainPath(const std::filesystem::path& assetsDir, int number);

/// Whole file as text; LevelDescriptionError when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

}  // namespace Tavelic::Haulstead::Tools::Levels
