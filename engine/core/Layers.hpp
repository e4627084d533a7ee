#pragma once
// The 32 object layers and their names. Layer names are project data: the
// defaults below can be extended with SetLayerName.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int LAYER_COUNT = 32;

class LayerMask {
public:
    /// Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    /// Names (or renames) a layer; out-of-range indexes are ignored.
    static void SetLayerName(int layer, std::string name);
    /// Restores the default table (tests).
    static void ResetNames();
    static bool IsValidLayer(int layer) { return layer >= 0 && layer < LAYER_COUNT; }
};

/// Default layers: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
inline constexpr int DEFAULT_LAYER = 0;
inline constexpr int IGNORE_RAYCAST_LAYER = 2;
inline constexpr int UI_LAYER = 5;

}  // namespace engine
