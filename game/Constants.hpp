#pragma once
// The game's fixed names and numbers. Scene names match the scene assets;
// tutorial step ids are stored verbatim in the player data, in a list whose
// items are separated by ';', so an id must never contain one.

#include <string_view>

namespace Tavelic::Haulstead::Constants {

namespace Scenes {
/// Loaded, replacing every open scene, at the start of every scene change.
inline constexpr std::string_view EMPTY = "Empty";
/// Shared by every level; the level's own scene is added to it.
inline constexpr std::string_view LEVEL = "Level";
inline constexpr std::string_view VEHICLE_EDITOR = "VehicleEditor";
}  // namespace Scenes

namespace UI::Stages {
inline constexpr int LOADING = 99;
}  // namespace UI::Stages

namespace Music {
inline constexpr std::string_view MAIN = "Main";
}  // namespace Music

namespace Sounds {
inline constexpr std::string_view CLICK = "click";
}  // namespace Sounds

namespace TutorialSteps {
inline constexpr std::string_view FIRST_LEVEL_DELIVER_CARGO = "first_level_deliver_cargo";
inline constexpr std::string_view VEHICLE_EDITOR_ADD_BLOCK = "vehicle_editor_add_block";
}  // namespace TutorialSteps

}  // namespace Tavelic::Haulstead::Constants
