#pragma once
// One icon cell of the level-completed window: the picture of a block or
// wheel type that the level unlocked.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Haulstead::GameAssets {
class GameAssetsProvider;
}

namespace Tavelic::Haulstead::UI::Windows::LevelCompleted {

class BlockItem : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<BlockItem>& fields);

    /// The type's icon, or no sprite when the icon table has no entry.
    void Initialize(Static::BlockType blockType);
    void Initialize(Static::WheelType wheelType);

    engine::Image* icon() const { return _icon.Get(); }

protected:
    void OnCreated() override;

private:
    engine::Handle<engine::Image> _icon;
    GameAssets::GameAssetsProvider* _gameAssetsProvider = nullptr;
};

}  // namespace Tavelic::Haulstead::UI::Windows::LevelCompleted
