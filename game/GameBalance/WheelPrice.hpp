#pragma once
// The soft-currency price of one wheel type, paid and refunded like a block's.

#include "engine/assets/FieldTable.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::GameBalance {

struct WheelPrice {
    Static::WheelType wheelType{};
    int cost = 0;

    static void DescribeFields(engine::FieldTable<WheelPrice>& fields) {
        fields.Add("wheelType", &WheelPrice::wheelType).Add("cost", &WheelPrice::cost);
    }
};

}  // namespace Tavelic::Haulstead::GameBalance
