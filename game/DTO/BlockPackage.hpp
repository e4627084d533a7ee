#pragma once
// A block type with a count.

#include "game/Static/BlockType.hpp"

namespace Tavelic::Haulstead::DTO {

struct BlockPackage {
    Static::BlockType blockType{};
    int count = 0;

    BlockPackage() = default;
    BlockPackage(Static::BlockType blockType, int count) : blockType(blockType), count(count) {}
};

}  // namespace Tavelic::Haulstead::DTO
