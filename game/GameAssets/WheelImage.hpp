/*
 * Ties one wheel type to its sprite; GameAssetsProvider keeps a list of these apart from the block
 * icons and searches it by wheelType.
 */
#pragma once
// The icon of one wheel type.

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::GameAssets {

struct WheelImage {
    Static::WheelType wheelType{};
    engine::SpriteRef icon;

    static void DescribeFields(engine::FieldTable<WheelImage>& fields) {
        fields.Add("wheelType", &WheelImage::wheelType).Add("icon", &WheelImage::icon);
    }
};

}  // namespace Tavelic::Haulstead::GameAssets
