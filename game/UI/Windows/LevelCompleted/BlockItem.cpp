/*
 * Turns a block or wheel type into the sprite of one image, through the assets provider fetched
 * when the item is created.
 */
#include "game/UI/Windows/LevelCompleted/BlockItem.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/render/Sprite.hpp"
#include "framework/Common/GameContext.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"

namespace Tavelic::Haulstead::UI::Windows::LevelCompleted {

namespace {
// An empty reference clears the sprite instead of leaving the previous one in place; a missing
// image is skipped.
void Show(engine::Image* image, const engine::SpriteRef& icon) {
    if (image) image->SetSprite(icon ? engine::Sprite::Load(icon) : nullptr);
}
}  // namespace

void BlockItem::DescribeFields(engine::FieldTable<BlockItem>& fields) { fields.Add("_icon", &BlockItem::_icon); }

// Both Initialize overloads read this pointer, so they have to run after creation; without a
// provider they show no sprite.
void BlockItem::OnCreated() { _gameAssetsProvider = GameContext::Get<GameAssets::GameAssetsProvider>(); }

void BlockItem::Initialize(Static::BlockType blockType) {
    Show(_icon.Get(), _gameAssetsProvider ? _gameAssetsProvider->GetBlockIcon(blockType) : engine::SpriteRef());
}

void BlockItem::Initialize(Static::WheelType wheelType) {
    Show(_icon.Get(), _gameAssetsProvider ? _gameAssetsProvider->GetWheelIcon(wheelType) : engine::SpriteRef());
}

}  // namespace Tavelic::Haulstead::UI::Windows::LevelCompleted
