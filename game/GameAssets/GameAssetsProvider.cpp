/*
 * Keeps two separate lists, one of block icons and one of wheel icons, moved in by the constructor
 * or filled through the described fields. Each getter scans its own list from the front and
 * changes nothing.
 */
#include "game/GameAssets/GameAssetsProvider.hpp"

#include <algorithm>
#include <utility>

namespace Tavelic::Haulstead::GameAssets {

GameAssetsProvider::GameAssetsProvider(std::vector<BlockImage> blockImages, std::vector<WheelImage> wheelImages)
    : _blockImages(std::move(blockImages)), _wheelImages(std::move(wheelImages)) {}

engine::SpriteRef GameAssetsProvider::GetBlockIcon(Static::BlockType blockType) const {
    auto it = std::find_if(_blockImages.begin(), _blockImages.end(),
                           [blockType](const BlockImage& image) { return image.blockType == blockType; });
    // end() has to be ruled out before the entry is read. The reference is returned by value, not
    // as a pointer into the list.
    return it == _blockImages.end() ? engine::SpriteRef() : it->icon;
}

engine::SpriteRef GameAssetsProvider::GetWheelIcon(Static::WheelType wheelType) const {
    auto it = std::find_if(_wheelImages.begin(), _wheelImages.end(),
                           [wheelType](const WheelImage& image) { return image.wheelType == wheelType; });
    return it == _wheelImages.end() ? engine::SpriteRef() : it->icon;
}

}  // namespace Tavelic::Haulstead::GameAssets
