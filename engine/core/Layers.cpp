/*
 * Keeps one mutable name table for the layers, searched linearly by name and indexed directly by
 * number.
 */
#include "engine/core/Layers.hpp"

namespace engine {

namespace {
// Indexes not set here, such as 3, hold an empty string, which marks an unnamed layer.
std::array<std::string, LAYER_COUNT> DefaultNames() {
    std::array<std::string, LAYER_COUNT> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, LAYER_COUNT>& Names() {
    static std::array<std::string, LAYER_COUNT> names = DefaultNames();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed layer, index 3 by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (n[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return IsValidLayer(layer) ? Names()[static_cast<std::size_t>(layer)] : std::string{};
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (IsValidLayer(layer)) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetNames() { Names() = DefaultNames(); }

}  // namespace engine
