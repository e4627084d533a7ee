#pragma once
// The soft-currency price of one block type: paid when such a block is
// placed in the editor and refunded in full when it is removed.

#include "engine/assets/FieldTable.hpp"
#include "game/Static/BlockType.hpp"

namespace Tavelic::Haulstead::GameBalance {

struct BlockPrice {
    Static::BlockType blockType{};
    int cost = 0;

    static void DescribeFields(engine::FieldTable<BlockPrice>& fields) {
        fields.Add("blockType", &BlockPrice::blockType).Add("cost", &BlockPrice::cost);
    }
};

}  // namespace Tavelic::Haulstead::GameBalance
