/*
 * Ties one block type to its sprite and lists both members by name, so that GameAssetsProvider can
 * hold a list of them as an asset field.
 */
#pragma once
// The icon of one block type.

#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "game/Static/BlockType.hpp"

namespace Tavelic::Haulstead::GameAssets {

struct BlockImage {
    Static::BlockType blockType{};
    engine::SpriteRef icon;

    static void DescribeFields(engine::FieldTable<BlockImage>& fields) {
        fields.Add("blockType", &BlockImage::blockType).Add("icon", &BlockImage::icon);
    }
};

}  // namespace Tavelic::Haulstead::GameAssets
