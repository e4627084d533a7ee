#pragma once
// One-bit layer masks from layer names and indexes. A mask is a 32-bit signed
// integer in which bit i stands for layer i, so layer 31 is INT32_MIN.

#include <cstdint>
#include <string_view>

namespace Tavelic::Helpers {

class LayerHelper {
public:
    LayerHelper() = delete;

    /// The mask of the named layer. A name that no layer has gives 0 (no
    /// layer at all) and an error in the log.
    static std::int32_t ConvertNameToMask(std::string_view layer);
    /// The mask of layer 0-31. Any other index gives 0 and an error in the log.
    static std::int32_t ConvertIndexToMask(std::int32_t layerIndex);
};

}  // namespace Tavelic::Helpers
