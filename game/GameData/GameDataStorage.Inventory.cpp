/*
 * Keeps the two currency balances and the unlocked part types, and turns them to and from stored
 * text. A real change updates the value first, then marks the group, then raises the event, so a
 * handler that reads or saves already sees the new state. The stored form is four texts in a fixed
 * order: soft currency, hard currency, blocks, wheels. Parsing raises no event and marks the group
 * only for an unreadable balance or an unknown type number.
 */
#include "game/GameData/GameDataStorage.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.hpp"

namespace Tavelic::Haulstead::GameData {

namespace {

// The sum is built in 64 bits because signed int overflow is undefined. A balance of 2147483000
// plus 1000 gives 2147484000, which is cut to 2147483647.
int SaturatingAdd(int balance, int value) {
    std::int64_t sum = static_cast<std::int64_t>(balance) + value;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// The cast yields a T even for a number the enum does not declare, so the list in EnumMembers
// decides, not the cast.
template <typename T>
bool IsMember(int number) {
    const auto& members = EnumMembers<T>::values;
    return std::find(members.begin(), members.end(), static_cast<T>(number)) != members.end();
}

// Types are stored by number, so renumbering an enum member would change the meaning of saves
// already written.
template <typename T>
std::string JoinTypes(const std::vector<T>& types) {
    std::vector<std::string> items;
    items.reserve(types.size());
    for (T type : types) items.push_back(std::to_string(static_cast<std::int32_t>(type)));
    return GameDataStorage::JoinList(items);
}

/// Appends the listed types that the game knows and the list lacks. Returns
/// false when a piece named a number that is no member of T.
template <typename T>
bool ParseTypes(std::vector<T>& types, const GameDataStorage::Value& data) {
    bool allKnown = true;
    for (const std::string& piece : GameDataStorage::SplitList(data)) {
        int number = 0;
        if (!GameDataStorage::TryToParseInt(number, piece)) continue;
        if (!IsMember<T>(number)) {
            allKnown = false;
            continue;
        }
        T type = static_cast<T>(number);
        // Searching before each append keeps the list free of duplicates: a stored "3;3" adds type
        // 3 once, at its first place.
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    return allKnown;
}

}  // namespace

bool GameDataStorage::IsBlockUnlocked(Static::BlockType blockType) const {
    return std::find(_unlockedBlocks.begin(), _unlockedBlocks.end(), blockType) != _unlockedBlocks.end();
}

bool GameDataStorage::IsWheelUnlocked(Static::WheelType wheelType) const {
    return std::find(_unlockedWheels.begin(), _unlockedWheels.end(), wheelType) != _unlockedWheels.end();
}

void GameDataStorage::UnlockBlock(Static::BlockType blockType) {
    if (IsBlockUnlocked(blockType)) return;
    _unlockedBlocks.push_back(blockType);
    _isInventoryChanged = true;
    _blocksChanged.Raise();
}

void GameDataStorage::UnlockWheel(Static::WheelType wheelType) {
    if (IsWheelUnlocked(wheelType)) return;
    _unlockedWheels.push_back(wheelType);
    _isInventoryChanged = true;
    _wheelsChanged.Raise();
}

// Marks and raises even when the balance did not move, as with a value of 0 or at the limit.
void GameDataStorage::AddSoftCurrency(int value) {
    _softCurrency = SaturatingAdd(_softCurrency, value);
    _isInventoryChanged = true;
    _softCurrencyChanged.Raise(_softCurrency);
}

bool GameDataStorage::SubtractSoftCurrency(int value) {
    // A negative price would be a payment to the player.
    if (value < 0 || _softCurrency < value) return false;
    // Here 0 <= value <= balance holds, so the result cannot overflow or go negative: from 50, a
    // price of 50 leaves 0, while 51 was refused above.
    _softCurrency -= value;
    _isInventoryChanged = true;
    _softCurrencyChanged.Raise(_softCurrency);
    return true;
}

void GameDataStorage::AddHardCurrency(int value) {
    _hardCurrency = SaturatingAdd(_hardCurrency, value);
    _isInventoryChanged = true;
    _hardCurrencyChanged.Raise(_hardCurrency);
}

bool GameDataStorage::SubtractHardCurrency(int value) {
    if (value < 0 || _hardCurrency < value) return false;
    _hardCurrency -= value;
    _isInventoryChanged = true;
    _hardCurrencyChanged.Raise(_hardCurrency);
    return true;
}

// The order must match _inventoryKeys, since Save pairs keys and values by position.
std::vector<GameDataStorage::Value> GameDataStorage::GetInventoryData() const {
    return {std::to_string(_softCurrency), std::to_string(_hardCurrency), JoinTypes(_unlockedBlocks),
            JoinTypes(_unlockedWheels)};
}

void GameDataStorage::ParseInventoryData(std::span<const Value> values) {
    // A balance that does not read keeps its value; the next save writes it back.
    auto readBalance = [this](int& balance, const Value& data, const char* what) {
        // A missing value is normal and passes silently; only a text that is present but
        // unreadable is reported.
        if (!data || TryToParseInt(balance, data)) return;
        engine::Log::Warning(std::string("GameDataStorage: the stored ") + what + " \"" + *data +
                             "\" is not a number; " + std::to_string(balance) + " is used");
        _isInventoryChanged = true;
    };
    readBalance(_softCurrency, values[0], "soft currency");
    readBalance(_hardCurrency, values[1], "hard currency");
    // Types this version does not know would reach the editor's panel and the
    // part templates; they are dropped, and the next save writes the list without them.
    bool blocksKnown = ParseTypes(_unlockedBlocks, values[2]);
    // Both lists are parsed before the test, so an unknown block type cannot short-circuit the
    // reading of the wheels.
    bool wheelsKnown = ParseTypes(_unlockedWheels, values[3]);
    if (!blocksKnown || !wheelsKnown) {
        engine::Log::Warning("GameDataStorage: the stored unlocked parts name unknown types; they are dropped");
        _isInventoryChanged = true;
    }
}

// Raises nothing itself; DeleteAll compares the old and new state and raises the events
// afterwards.
void GameDataStorage::ResetInventory() {
    _softCurrency = 0;
    _hardCurrency = 0;
    _unlockedBlocks.clear();
    _unlockedWheels.clear();
}

}  // namespace Tavelic::Haulstead::GameData
