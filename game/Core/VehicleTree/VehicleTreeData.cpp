#include "game/Core/VehicleTree/VehicleTreeData.hpp"

#include <cstdint>
#include <limits>
#include <utility>

#include "game/Core/VehicleTree/VehicleErrors.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

namespace {

constexpr std::string_view BLOCKS_SECTION = "blocks=";
constexpr std::string_view WHEELS_SECTION = "wheels=";
constexpr std::string_view BLOCK_JOINTS_SECTION = "block_joints=";
constexpr std::string_view WHEEL_JOINTS_SECTION = "wheel_joints=";

constexpr char SECTION_END = ';';
constexpr char ITEM_SEPARATOR = ',';
constexpr char FIELD_SEPARATOR = '_';
constexpr char FLIP_FLAG = '-';

/// Splits at every separator, keeping empty pieces ("" gives one empty piece).
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// A 32-bit signed decimal integer: white space around it and one leading
/// sign are accepted, nothing else. The whole field must be well formed
/// before its size is looked at, so "99999999999x" is a format failure.
std::int32_t ParseInt32(std::string_view field) {
    std::size_t begin = 0;
    std::size_t end = field.size();
    while (begin < end && IsWhiteSpace(field[begin])) ++begin;
    while (end > begin && IsWhiteSpace(field[end - 1])) --end;

    bool negative = false;
    if (begin < end && (field[begin] == '+' || field[begin] == '-')) {
        negative = field[begin] == '-';
        ++begin;
    }
    if (begin == end) throw FormatError("vehicle text: " + Quoted(field) + " is not a number");
    for (std::size_t i = begin; i < end; ++i)
        if (field[i] < '0' || field[i] > '9')
            throw FormatError("vehicle text: " + Quoted(field) + " is not a number");

    // Accumulate as a negative value: its range is one larger.
    constexpr std::int64_t LIMIT = -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        magnitude = magnitude * 10 + (field[i] - '0');
        if (magnitude > LIMIT) break;
    }
    if (magnitude > LIMIT || (!negative && magnitude == LIMIT))
        throw OverflowError("vehicle text: " + Quoted(field) + " is outside the 32-bit range");
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

/// The fields of one item, each tested for presence just before it is read.
class ItemReader {
public:
    ItemReader(std::string_view section, std::string_view item)
        : _section(section), _item(item), _fields(Split(item, FIELD_SEPARATOR)) {}

    std::string_view Field(std::size_t index) const {
        if (index >= _fields.size())
            throw IndexOutOfRangeError("vehicle text: item " + Quoted(_item) + " of section " + Quoted(_section) +
                                       " has no field " + std::to_string(index));
        return _fields[index];
    }
    std::int32_t Int(std::size_t index) const { return ParseInt32(Field(index)); }

private:
    std::string_view _section;
    std::string_view _item;
    std::vector<std::string_view> _fields;
};

void AppendJoined(std::string& out, std::string_view name, const auto& records, auto writeItem) {
    out += name;
    bool first = true;
    for (const auto& record : records) {
        if (!first) out += ITEM_SEPARATOR;
        first = false;
        writeItem(record);
    }
    out += SECTION_END;
}

}  // namespace

VehicleTreeData::VehicleTreeData(std::vector<VehicleTreeBlockData> blocks, std::vector<VehicleTreeWheelData> wheels,
                                 std::vector<VehicleTreeBlocksJointData> blockJoints,
                                 std::vector<VehicleTreeWheelJointData> wheelJoints)
    : _blocks(std::move(blocks)),
      _wheels(std::move(wheels)),
      _blockJoints(std::move(blockJoints)),
      _wheelJoints(std::move(wheelJoints)) {}

std::string VehicleTreeData::Serialize() const {
    std::string out;
    auto field = [&out](std::int32_t value) { out += std::to_string(value); };
    auto separator = [&out] { out += FIELD_SEPARATOR; };

    AppendJoined(out, BLOCKS_SECTION, _blocks, [&](const VehicleTreeBlockData& b) {
        field(b.blockId());
        separator();
        if (b.isFlipped()) out += FLIP_FLAG;
        field(static_cast<std::int32_t>(b.blockType()));
    });
    if (!_wheels.empty())
        AppendJoined(out, WHEELS_SECTION, _wheels, [&](const VehicleTreeWheelData& w) {
            field(w.wheelId());
            separator();
            field(static_cast<std::int32_t>(w.wheelType()));
        });
    if (!_blockJoints.empty())
        AppendJoined(out, BLOCK_JOINTS_SECTION, _blockJoints, [&](const VehicleTreeBlocksJointData& j) {
            field(j.firstBlockId());
            separator();
            field(j.firstBlockConnectionPointIndex());
            separator();
            field(j.secondBlockId());
            separator();
            field(j.secondBlockConnectionPointIndex());
        });
    if (!_wheelJoints.empty())
        AppendJoined(out, WHEEL_JOINTS_SECTION, _wheelJoints, [&](const VehicleTreeWheelJointData& j) {
            field(j.blockId());
            separator();
            field(j.blockConnectionPointIndex());
            separator();
            field(j.wheelId());
        });
    return out;
}

void VehicleTreeData::Deserialize(std::string_view data) {
    if (data.empty()) return;

    for (std::string_view section : Split(data, SECTION_END)) {
        // Exact, case-sensitive prefix tests, in this order; anything else
        // (an empty piece, an unknown name) is skipped.
        std::string_view name;
        for (std::string_view candidate : {BLOCKS_SECTION, WHEELS_SECTION, BLOCK_JOINTS_SECTION, WHEEL_JOINTS_SECTION})
            if (section.starts_with(candidate)) {
                name = candidate;
                break;
            }
        if (name.empty()) continue;

        // Each record is appended at once, so a later failure keeps it.
        for (std::string_view item : Split(section.substr(name.size()), ITEM_SEPARATOR)) {
            ItemReader r(name, item);
            if (name == BLOCKS_SECTION) {
                std::int32_t id = r.Int(0);
                std::string_view type = r.Field(1);
                bool flipped = type.starts_with(FLIP_FLAG);
                if (flipped) type.remove_prefix(1);
                _blocks.emplace_back(id, flipped, static_cast<Static::BlockType>(ParseInt32(type)));
            } else if (name == WHEELS_SECTION) {
                std::int32_t id = r.Int(0);
                _wheels.emplace_back(id, static_cast<Static::WheelType>(r.Int(1)));
            } else if (name == BLOCK_JOINTS_SECTION) {
                std::int32_t firstId = r.Int(0);
                std::int32_t firstIndex = r.Int(1);
                std::int32_t secondId = r.Int(2);
                _blockJoints.emplace_back(firstId, firstIndex, secondId, r.Int(3));
            } else {
                std::int32_t blockId = r.Int(0);
                std::int32_t index = r.Int(1);
                _wheelJoints.emplace_back(blockId, index, r.Int(2));
            }
        }
    }
}

}  // namespace Tavelic::Haulstead::Core::VehicleTree
