/*
 * Moves the player data between memory and an asynchronous key-value store, and holds the text
 * parsing the groups share. Initialize requests all keys in one list, and OnDataLoaded cuts the
 * answer into one range per group, so both depend on the same key order. Save collects the marked
 * groups and clears their marks, and a failed write sets them again unless DeleteAll ran in
 * between. Store callbacks that touch the object hold only a weak reference to it, because an
 * answer may arrive after its destruction.
 */
#include "game/GameData/GameDataStorage.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"

namespace Tavelic::Haulstead::GameData {

namespace {

// Nothing escapes these characters: a list item must not contain ';', and a key or value of a pair
// must contain neither.
constexpr char LIST_SEPARATOR = ';';
constexpr char PAIR_SEPARATOR = '=';

// The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
// carriage return.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Only narrows the view, so the result is valid no longer than the text it was taken from.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

/// Digits only, at least one, within 0..INT_MAX.
std::optional<int> ParseUnsigned(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    // from_chars would accept a leading minus for an int, so the digits are checked first. It
    // still catches overflow: "2147483648" is all digits but is refused as out of range.
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<int> ParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Accumulate as a negative value: its range is one larger.
    long long magnitude = 0;
    for (char c : text) {
        magnitude = magnitude * 10 + (c - '0');
        // The bound is 2147483648, one above INT_MAX, so that "-2147483648" passes; the same
        // digits without the minus are refused by the INT_MAX test below. Checking after each
        // digit also keeps a very long text from overflowing the long long.
        if (magnitude > -static_cast<long long>(INT_MIN)) return std::nullopt;
    }
    if (negative) return static_cast<int>(-magnitude);
    if (magnitude > INT_MAX) return std::nullopt;
    return static_cast<int>(magnitude);
}

/// major.minor[.build[.revision]]; an absent part is -1, lower than any
/// written one, so 1.2 is older than 1.2.0.
using Version = std::array<int, 4>;

// Reads one part per pass and cuts it off with its dot. "1.2.0" becomes {1, 2, 0, -1}. A trailing
// or doubled dot leaves an empty part, which fails, and so does a fifth part, before it could be
// written past the array. A single number such as "7" is refused by the minimum of two parts.
std::optional<Version> ParseVersion(std::string_view text) {
    Version version{-1, -1, -1, -1};
    std::size_t count = 0;
    while (true) {
        std::size_t dot = text.find('.');
        std::optional<int> part = ParseUnsigned(text.substr(0, dot));
        if (!part || count == version.size()) return std::nullopt;
        version[count++] = *part;
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2) return std::nullopt;
    return version;
}

bool IsOlderThanCompatible(const std::string& stored) {
    std::optional<Version> version = ParseVersion(stored);
    // A text that is no version cannot be compared, and is not taken for old data.
    if (!version) return false;
    // Parsed once, on first use. The constant must itself be a valid version, because the result
    // is dereferenced unchecked.
    static const Version MIN = *ParseVersion(GameDataStorage::MIN_COMPATIBLE_VERSION);
    // Arrays compare part by part as numbers, so 1.10.0 is newer than 1.2.0, which a text
    // comparison would get wrong.
    return *version < MIN;
}

// Reads the text into a throwaway object; the only result is whether Deserialize threw.
bool VehicleTextReads(const std::string& text) {
    try {
        Core::VehicleTree::VehicleTreeData data;
        data.Deserialize(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

template <typename Map>
std::string SerializePairs(const Map& data, auto toText) {
    std::string text;
    for (const auto& [key, value] : data) {
        text += toText(key);
        text += PAIR_SEPARATOR;
        text += toText(value);
        text += LIST_SEPARATOR;
    }
    // Removes the separator after the last pair. An empty map never enters the loop, and pop_back
    // on an empty string is undefined, hence the test.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace

// Leaves the validator and the version empty, so IsVehicleUsable uses the text reader and Save the
// application's version.
GameDataStorage::Settings GameDataStorage::Settings::FromBalance(const GameBalance::GameBalanceProvider& balance) {
    Settings settings;
    settings.campaignLevelsCount = balance.campaignLevelsCount();
    settings.fallbackVehicleData = balance.startVehicleData();
    return settings;
}

// _self holds a pointer to this object and is its only lasting owner, so the weak references taken
// from it expire with the object. The null test reads the member because the parameter has already
// been moved from.
GameDataStorage::GameDataStorage(std::shared_ptr<DataStorage::IDataStorageModule> dataStorageModule, Settings settings)
    : _dataStorageModule(std::move(dataStorageModule)),
      _settings(std::move(settings)),
      _self(std::make_shared<GameDataStorage*>(this)) {
    if (!_dataStorageModule) throw std::invalid_argument("GameDataStorage: no data storage module");
}

GameDataStorage::~GameDataStorage() = default;

// ---- Load --------------------------------------------------------------------

std::vector<std::string> GameDataStorage::BuildKeys() const {
    // The version comes first and the groups follow in the order in which OnDataLoaded takes its
    // ranges. A new group must be added at the same place in both.
    std::vector<std::string> keys{std::string(GAME_VERSION_KEY)};
    std::vector<std::string> settingsKeys = GetSettingsKeys();
    keys.insert(keys.end(), settingsKeys.begin(), settingsKeys.end());
    for (const auto* group : {&_garageKeys, &_inventoryKeys, &_campaignKeys, &_tutorialKeys})
        keys.insert(keys.end(), group->begin(), group->end());
    return keys;
}

void GameDataStorage::Initialize(std::function<void()> onComplete) {
    if (_isInitialized) {
        if (onComplete) onComplete();
        return;
    }
    // Queued before the _isLoading test, so a call made during a running load still gets its
    // callback when that load ends.
    if (onComplete) _initializationCompleteCallbacks.push_back(std::move(onComplete));
    if (_isLoading) return;
    // Set before the request, since a store may answer inside Get, and OnDataLoaded then clears it
    // again.
    _isLoading = true;

    std::vector<std::string> keys = BuildKeys();
    std::weak_ptr<GameDataStorage*> self = _self;
    const std::size_t settingsCount = GetSettingsKeys().size();
    _dataStorageModule->Get(keys, [self, count = keys.size(), settingsCount](std::vector<Value> values) {
        auto owner = self.lock();
        if (!owner) return;
        if (values.size() != count) {
            engine::Log::Error("GameDataStorage.Initialize: the store answered " + std::to_string(values.size()) +
                               " values for " + std::to_string(count) + " keys; the missing ones read as none");
            // Brings the answer to exactly the requested length, because the ranges cut from it
            // later are not bounds-checked. Added entries are empty and read as not stored.
            values.resize(count);
        }
        (*owner)->OnDataLoaded(std::move(values), settingsCount);
    });
}

void GameDataStorage::OnDataLoaded(std::vector<Value> values, std::size_t settingsCount) {
    // Without a stored version the launch stays a first launch, yet the other values are still
    // parsed.
    const Value& version = values.front();
    if (version) {
        _isFirstLaunch = false;
        if (IsOlderThanCompatible(*version)) {
            engine::Log::Debug("GameDataStorage: the data of version " + *version + " is dropped");
            DeleteAll();
            // The answer still holds the old data after DeleteAll. Emptying it makes the parsers
            // below keep the reset values instead of loading the dropped ones.
            for (Value& value : values) value.reset();
            _isFirstLaunch = true;
        }
    }

    // The ranges follow the key order of BuildKeys at the request; the
    // settings count as it was then, since a language may be selected while
    // a slow store has not answered yet.
    std::span<const Value> rest(values);
    rest = rest.subspan(1);
    // Each call cuts the next count values off the front of rest, so the order of the calls
    // decides which group gets which values. With no language selected at the request, settings
    // take 2, garage 1, inventory 4, campaign 1 and tutorial 1: nine values after the version.
    auto take = [&rest](std::size_t count) {
        std::span<const Value> range = rest.first(count);
        rest = rest.subspan(count);
        return range;
    };
    ParseSettingsData(take(settingsCount));
    ParseGarageData(take(_garageKeys.size()));
    ParseInventoryData(take(_inventoryKeys.size()));
    ParseCampaignData(take(_campaignKeys.size()));
    ParseTutorialData(take(_tutorialKeys.size()));

    // Set before the callbacks run, so a callback that calls Initialize again is answered at once
    // rather than starting a second load.
    _isInitialized = true;
    _isLoading = false;
    auto callbacks = std::exchange(_initializationCompleteCallbacks, {});
    for (auto& callback : callbacks) callback();
}

// ---- Save and delete ---------------------------------------------------------

unsigned GameDataStorage::ChangedGroups() const {
    // Packs the five marks into one mask that a pending write can carry; garage and campaign
    // together give 2 | 8 = 10. MarkChanged is the reverse.
    return (_isSettingsChanged ? SETTINGS : 0u) | (_isGarageChanged ? GARAGE : 0u) |
           (_isInventoryChanged ? INVENTORY : 0u) | (_isCampaignChanged ? CAMPAIGN : 0u) |
           (_isTutorialChanged ? TUTORIAL : 0u);
}

// Only adds marks, so changes made while a write was pending keep theirs.
void GameDataStorage::MarkChanged(unsigned groups) {
    if (groups & SETTINGS) _isSettingsChanged = true;
    if (groups & GARAGE) _isGarageChanged = true;
    if (groups & INVENTORY) _isInventoryChanged = true;
    if (groups & CAMPAIGN) _isCampaignChanged = true;
    if (groups & TUTORIAL) _isTutorialChanged = true;
}

void GameDataStorage::ClearChangedMarks() {
    _isSettingsChanged = _isGarageChanged = _isInventoryChanged = _isCampaignChanged = _isTutorialChanged = false;
}

bool GameDataStorage::isDirty() const { return ChangedGroups() != 0; }

void GameDataStorage::Save() {
    const unsigned groups = ChangedGroups();
    if (groups == 0) return;

    // The version goes along with every write, which is what lets the next load recognise the data
    // and judge its age.
    std::vector<std::string> keys{std::string(GAME_VERSION_KEY)};
    std::vector<Value> values{_settings.gameVersion.empty() ? engine::Application::version() : _settings.gameVersion};
    // Keys and values are matched by index, so each group must supply as many values as keys.
    auto append = [&](const std::vector<std::string>& groupKeys, std::vector<Value> groupValues) {
        keys.insert(keys.end(), groupKeys.begin(), groupKeys.end());
        for (Value& value : groupValues) values.push_back(std::move(value));
    };
    if (groups & SETTINGS) append(GetSettingsKeys(), GetSettingsData());
    if (groups & GARAGE) append(_garageKeys, GetGarageData());
    if (groups & INVENTORY) append(_inventoryKeys, GetInventoryData());
    if (groups & CAMPAIGN) append(_campaignKeys, GetCampaignData());
    if (groups & TUTORIAL) append(_tutorialKeys, GetTutorialData());

    // Cleared before the request: a store that answers inside the call may
    // report a failure, which marks the groups again.
    ClearChangedMarks();
    std::weak_ptr<GameDataStorage*> self = _self;
    // The write carries its mask and the generation it started in. After a failure the next Save
    // writes the values current at that time, not the ones that failed.
    _dataStorageModule->Set(keys, values, [self, groups, generation = _generation](bool success) {
        if (success) return;
        engine::Log::Error(
            "GameDataStorage.Save: the write failed; the changed data is written again by the next save");
        auto owner = self.lock();
        if (owner && (*owner)->_generation == generation) (*owner)->MarkChanged(groups);
    });
}

void GameDataStorage::DeleteAll() {
    // The language key too when no language is selected now: a stored one is
    // never read back, so memory cannot tell whether it exists.
    std::vector<std::string> keys = BuildKeys();
    // Without a language the list starts with version, music and sounds, so index 3 is the
    // language's usual place.
    if (std::find(keys.begin(), keys.end(), LANGUAGE_KEY) == keys.end())
        keys.insert(keys.begin() + 3, std::string(LANGUAGE_KEY));
    _dataStorageModule->Delete(keys, [](bool success) {
        if (!success) engine::Log::Error("GameDataStorage.DeleteAll: not every stored value could be deleted");
    });

    // The old state is noted before the reset so that events go out only for what really changed.
    const int softCurrency = _softCurrency;
    const int hardCurrency = _hardCurrency;
    const bool hadBlocks = !_unlockedBlocks.empty();
    const bool hadWheels = !_unlockedWheels.empty();

    // From here on, a failure reported by an earlier Save no longer matches and cannot mark the
    // emptied groups.
    ++_generation;
    ResetSettings();
    ResetGarage();
    ResetInventory();
    ResetCampaign();
    ResetTutorial();
    // Drops marks left from before the delete; otherwise the next Save would write reset values
    // back under the deleted keys.
    ClearChangedMarks();
    _isFirstLaunch = true;

    // Raised after every group is reset, so a handler that looks at other values does not meet a
    // half-cleared state.
    if (softCurrency != _softCurrency) _softCurrencyChanged.Raise(_softCurrency);
    if (hardCurrency != _hardCurrency) _hardCurrencyChanged.Raise(_hardCurrency);
    if (hadBlocks) _blocksChanged.Raise();
    if (hadWheels) _wheelsChanged.Raise();
}

// ---- Validation ----------------------------------------------------------------

bool GameDataStorage::IsVehicleUsable(const std::string& vehicleText) const {
    // Without a validator, a text counts as usable if it can be deserialized.
    if (!_settings.vehicleValidator) return VehicleTextReads(vehicleText);
    try {
        return _settings.vehicleValidator(vehicleText);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameDataStorage: the vehicle check failed: ") + e.what());
        return false;
    }
}

// ---- Text conventions ------------------------------------------------------------

std::map<std::string, std::string> GameDataStorage::ParseData(const std::optional<std::string>& data) {
    std::map<std::string, std::string> pairs;
    for (const std::string& piece : SplitList(data)) {
        std::size_t separator = piece.find(PAIR_SEPARATOR);
        // Skips a piece with no '=' or with more than one. "a=1;b;c=2=3;a=4" leaves only a, with
        // the value 4.
        if (separator == std::string::npos || piece.find(PAIR_SEPARATOR, separator + 1) != std::string::npos) continue;
        pairs[piece.substr(0, separator)] = piece.substr(separator + 1);
    }
    return pairs;
}

std::string GameDataStorage::SerializeData(const std::map<std::string, std::string>& data) {
    return SerializePairs(data, [](const std::string& text) -> const std::string& { return text; });
}

// Pairs come in ascending key order, so {2: 7, 1: 5} gives "1=5;2=7".
std::string GameDataStorage::SerializeData(const std::map<int, int>& data) {
    return SerializePairs(data, [](int number) { return std::to_string(number); });
}

bool GameDataStorage::TryToParseBool(bool& value, const std::optional<std::string>& data) {
    if (!data) return false;
    std::string_view text = Trim(*data);
    if (EqualsIgnoringCase(text, "true")) {
        value = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        value = false;
        return true;
    }
    return false;
}

// Parses into a local first, so a failure leaves the optional as it was, empty or not.
bool GameDataStorage::TryToParseBool(std::optional<bool>& value, const std::optional<std::string>& data) {
    bool parsed = false;
    if (!TryToParseBool(parsed, data)) return false;
    value = parsed;
    return true;
}

// Writes value only on success; the load relies on this to keep a balance or count whose stored
// text is unreadable.
bool GameDataStorage::TryToParseInt(int& value, const std::optional<std::string>& data) {
    if (!data) return false;
    std::optional<int> parsed = ParseInt32(*data);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

bool GameDataStorage::TryToParseDatetime(std::optional<Time::DateTime>& value, const std::optional<std::string>& data) {
    if (!data) return false;
    std::string_view text = Trim(*data);
    // Fixed-width fields: "yyyy-MM-dd", then optionally " HH:mm" and ":ss".
    auto number = [&text](std::size_t at, std::size_t width) -> std::optional<int> {
        if (at + width > text.size()) return std::nullopt;
        return ParseUnsigned(text.substr(at, width));
    };
    // The three lengths are the date alone, with minutes, and with seconds. This test must come
    // first, as it keeps the fixed-position reads below inside the text.
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return false;
    if (text[4] != '-' || text[7] != '-') return false;
    std::optional<int> year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // A date without a time means midnight, and one without seconds means second 0.
    std::optional<int> hour = 0, minute = 0, second = 0;
    if (text.size() > 10) {
        if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':') return false;
        hour = number(11, 2);
        minute = number(14, 2);
        if (text.size() == 19) {
            if (text[16] != ':') return false;
            second = number(17, 2);
        }
    }
    if (!year || !month || !day || !hour || !minute || !second) return false;
    // The digits alone do not prove a real date; a part the constructor rejects with out_of_range
    // counts as unparsed.
    try {
        value = Time::DateTime(*year, *month, *day, *hour, *minute, *second);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

std::string GameDataStorage::FlagToText(bool value) { return value ? "True" : "False"; }

std::string GameDataStorage::JoinList(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += item;
        text += LIST_SEPARATOR;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// Empty pieces are dropped, so "a;;b;" gives a and b, and the empty text of an empty list gives no
// items. The pieces are copied out and do not refer to data.
std::vector<std::string> GameDataStorage::SplitList(const std::optional<std::string>& data) {
    std::vector<std::string> items;
    if (!data) return items;
    std::string_view text = *data;
    while (!text.empty()) {
        std::size_t end = text.find(LIST_SEPARATOR);
        std::string_view piece = text.substr(0, end);
        if (!piece.empty()) items.emplace_back(piece);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

}  // namespace Tavelic::Haulstead::GameData
