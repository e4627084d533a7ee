#include "game/Core/VehicleTree/VehicleTreeData.hpp"

#include <algorithm>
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
        if (field[i] < '0' || field[i] > '9') throw FormatError("vehicle text: " + Quoted(field) + " is not a number");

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

/// A field of plain digits that cannot overflow is read in one go; anything
/// else goes the careful way.
std::int32_t ParseField(std::string_view field) {
    if (!field.empty() && field.size() <= 9) {
        std::int32_t value = 0;
        for (char c : field) {
            const unsigned digit = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
            if (digit > 9) return ParseInt32(field);
            value = value * 10 + static_cast<std::int32_t>(digit);
        }
        return value;
    }
    return ParseInt32(field);
}

/// The items of one section and their fields, read from the left in place:
/// each field is tested for presence just before it is read, and fields
/// after the last one read are skipped unread.
class ItemReader {
public:
    ItemReader(std::string_view section, std::string_view items) : _section(section), _items(items) {}

    /// Moves to the next item (the first on the first call); false once the
    /// items are used up. An empty rest is one empty item.
    bool NextItem() {
        if (_started) {
            while (_at < _items.size() && _items[_at] != ITEM_SEPARATOR) ++_at;
            if (_at == _items.size()) return false;
            ++_at;
        }
        _started = true;
        _itemStart = _at;
        _hasField = true;
        return true;
    }

    /// The item's next field; `index` only names it when it is missing.
    std::string_view Field(std::size_t index) {
        if (!_hasField)
            throw IndexOutOfRangeError("vehicle text: item " + Quoted(Item()) + " of section " + Quoted(_section) +
                                       " has no field " + std::to_string(index));
        const std::size_t start = _at;
        while (_at < _items.size() && _items[_at] != FIELD_SEPARATOR && _items[_at] != ITEM_SEPARATOR) ++_at;
        const std::string_view field = _items.substr(start, _at - start);
        if (_at < _items.size() && _items[_at] == FIELD_SEPARATOR) {
            ++_at;
        } else {
            _hasField = false;
        }
        return field;
    }
    std::int32_t Int(std::size_t index) { return ParseField(Field(index)); }

private:
    std::string_view Item() const {
        const std::size_t end = _items.find(ITEM_SEPARATOR, _itemStart);
        return _items.substr(_itemStart, end == std::string_view::npos ? std::string_view::npos : end - _itemStart);
    }

    std::string_view _section;
    std::string_view _items;
    std::size_t _at = 0;
    std::size_t _itemStart = 0;
    bool _started = false;
    bool _hasField = true;
};

/// The next piece of `text` up to `separator` (the whole rest when there is
/// none), keeping empty pieces; false once the text is used up.
class Splitter {
public:
    Splitter(std::string_view text, char separator) : _text(text), _separator(separator) {}
    bool Next(std::string_view& piece) {
        if (_done) return false;
        const std::size_t end = _text.find(_separator, _at);
        if (end == std::string_view::npos) {
            piece = _text.substr(_at);
            _done = true;
        } else {
            piece = _text.substr(_at, end - _at);
            _at = end + 1;
        }
        return true;
    }

private:
    std::string_view _text;
    char _separator;
    std::size_t _at = 0;
    bool _done = false;
};

/// Room for `more` records; grows geometrically, so that many small
/// sections do not reallocate every time.
template <typename T>
void ReserveFor(std::vector<T>& list, std::size_t more) {
    const std::size_t needed = list.size() + more;
    if (needed > list.capacity()) list.reserve(std::max(needed, 2 * list.capacity()));
}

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

    Splitter sections(data, SECTION_END);
    std::string_view section;
    while (sections.Next(section)) {
        // Exact, case-sensitive prefix tests, in this order; anything else
        // (an empty piece, an unknown name) is skipped.
        std::string_view name;
        for (std::string_view candidate : {BLOCKS_SECTION, WHEELS_SECTION, BLOCK_JOINTS_SECTION, WHEEL_JOINTS_SECTION})
            if (section.starts_with(candidate)) {
                name = candidate;
                break;
            }
        if (name.empty()) continue;
        const std::string_view items = section.substr(name.size());
        const std::size_t count = static_cast<std::size_t>(std::count(items.begin(), items.end(), ITEM_SEPARATOR)) + 1;

        // Each record is appended at once, so a later failure keeps it.
        ItemReader r(name, items);
        if (name == BLOCKS_SECTION) {
            ReserveFor(_blocks, count);
            while (r.NextItem()) {
                std::int32_t id = r.Int(0);
                std::string_view type = r.Field(1);
                bool flipped = type.starts_with(FLIP_FLAG);
                if (flipped) type.remove_prefix(1);
                _blocks.emplace_back(id, flipped, static_cast<Static::BlockType>(ParseField(type)));
            }
        } else if (name == WHEELS_SECTION) {
            ReserveFor(_wheels, count);
            while (r.NextItem()) {
                std::int32_t id = r.Int(0);
                _wheels.emplace_back(id, static_cast<Static::WheelType>(r.Int(1)));
            }
        } else if (name == BLOCK_JOINTS_SECTION) {
            ReserveFor(_blockJoints, count);
            while (r.NextItem()) {
                std::int32_t firstId = r.Int(0);
                std::int32_t firstIndex = r.Int(1);
                std::int32_t secondId = r.Int(2);
                _blockJoints.emplace_back(firstId, firstIndex, secondId, r.Int(3));
            }
        } else {
            ReserveFor(_wheelJoints, count);
            while (r.NextItem()) {
                std::int32_t blockId = r.Int(0);
                std::int32_t index = r.Int(1);
                _wheelJoints.emplace_back(blockId, index, r.Int(2));
            }
        }
    }
}

}  // namespace Tavelic::Haulstead::Core::VehicleTree
