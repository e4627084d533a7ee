#pragma once
// The icons of the block and wheel types, a configuration asset. The
// editor's panel and the level-completed window show them.

#include <vector>

#include "engine/assets/ConfigAsset.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/assets/References.hpp"
#include "game/GameAssets/BlockImage.hpp"
#include "game/GameAssets/WheelImage.hpp"

namespace Tavelic::Haulstead::GameAssets {

class GameAssetsProvider : public engine::ConfigAsset {
public:
    GameAssetsProvider() = default;
    GameAssetsProvider(std::vector<BlockImage> blockImages, std::vector<WheelImage> wheelImages);

    static void DescribeFields(engine::FieldTable<GameAssetsProvider>& fields) {
        fields.Add("_blockImages", &GameAssetsProvider::_blockImages)
            .Add("_wheelImages", &GameAssetsProvider::_wheelImages);
    }

    /// The icon of the first entry of the type; an empty reference (no
    /// sprite) when there is none.
    engine::SpriteRef GetBlockIcon(Static::BlockType blockType) const;
    engine::SpriteRef GetWheelIcon(Static::WheelType wheelType) const;

private:
    std::vector<BlockImage> _blockImages;
    std::vector<WheelImage> _wheelImages;
};

}  // namespace Tavelic::Haulstead::GameAssets
