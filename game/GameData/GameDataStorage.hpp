#pragma once
// Everything the game remembers about the player between runs: the music and
// sound switches, the current vehicle, the soft and hard currency, the
// unlocked block and wheel types, the completed campaign levels and the
// completed tutorial steps.
//
// Values live in memory. They are loaded once through the key-to-string
// store and written back only by Save. Each value has its own store key and
// belongs to one of five groups (settings, garage, inventory, campaign,
// tutorial), each with a changed mark; Save writes the marked groups in one
// list request, and a group whose write failed stays marked for the next Save.
//
// The class is split over one source file per group
// (GameDataStorage.<Group>.cpp) plus GameDataStorage.cpp for the load, the
// save, the delete and the text conventions shared by the groups.
//
// Stored values are repaired where they cannot be right: a completed-level
// count outside 0..campaign length is clamped, unlock lists keep only types
// the game knows, and a vehicle text the validator rejects is replaced by the
// fallback vehicle. A repaired group is marked changed, so the next Save
// writes the repaired value back.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/Common/IInitializable.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "framework/Time/DateTime.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::GameBalance {
class GameBalanceProvider;
}

namespace Tavelic::Haulstead::GameData {

class GameDataStorage : public virtual IInitializable {
public:
    using Value = DataStorage::IDataStorageProvider::Value;
    /// Whether a stored vehicle text can be used. It must not throw; one that
    /// does counts as a rejection.
    using VehicleValidator = std::function<bool(const std::string& vehicleText)>;

    struct Settings {
        /// The campaign's length: a stored completed-level count above it is
        /// cut to it. None: no upper bound.
        std::optional<int> campaignLevelsCount;
        /// Replaces a stored vehicle text that the validator rejects. None:
        /// the rejected vehicle is dropped and the player has none.
        std::optional<std::string> fallbackVehicleData;
        /// Empty: a text is accepted when the vehicle text reader accepts it.
        VehicleValidator vehicleValidator;
        /// Written under GAME_VERSION_KEY by every Save. Empty: the
        /// application's version.
        std::string gameVersion;

        /// The campaign length and the start vehicle of the balance.
        static Settings FromBalance(const GameBalance::GameBalanceProvider& balance);
    };

    static constexpr std::string_view GAME_VERSION_KEY = "game_version";
    static constexpr std::string_view MUSIC_KEY = "settings_is_music_enabled";
    static constexpr std::string_view SOUNDS_KEY = "settings_is_sounds_enabled";
    static constexpr std::string_view LANGUAGE_KEY = "settings_selected_language";
    /// Data stored by an older version is dropped at load: the launch then
    /// counts as the first.
    static constexpr std::string_view MIN_COMPATIBLE_VERSION = "1.2.0";

    explicit GameDataStorage(std::shared_ptr<DataStorage::IDataStorageModule> dataStorageModule,
                             Settings settings = {});
    ~GameDataStorage() override;
    GameDataStorage(const GameDataStorage&) = delete;
    GameDataStorage& operator=(const GameDataStorage&) = delete;

    // ---- Start and persistence ---------------------------------------------

    /// True once the stored values have been loaded.
    bool isInitialized() const override { return _isInitialized; }
    /// Loads every stored value, then calls onComplete. With the disk store
    /// this ends before the call returns. Loading happens once per instance;
    /// a later call only calls onComplete once the load has ended.
    void Initialize(std::function<void()> onComplete = {}) override;
    /// True when nothing was stored by an earlier run (no version stored),
    /// or the data was stored by a version older than MIN_COMPATIBLE_VERSION.
    bool isFirstLaunch() const { return _isFirstLaunch; }

    /// Writes the groups marked changed, with the version, in one request.
    /// Does nothing when no group is marked.
    void Save();
    /// Deletes every stored key (a stored language too) and puts memory back to the first-launch
    /// state with no group marked, so the next launch is a first launch.
    /// Raises the change events of the values that changed.
    void DeleteAll();
    /// Whether any group is marked changed.
    bool isDirty() const;

    // ---- Campaign (GameDataStorage.Campaign.cpp) ---------------------------

    /// The highest completed level number; 0 when none.
    int completedLevelsCount() const { return _completedLevelsCount; }
    /// Records the level when it is above the count.
    void CompleteLevel(int levelNumber);
    void ResetLevel();

    // ---- Garage (GameDataStorage.Garage.cpp) -------------------------------

    /// The player's vehicle in vehicle text; none before one is set.
    const std::optional<std::string>& currentVehicle() const { return _currentVehicle; }
    void SetCurrentVehicle(std::optional<std::string> data);

    // ---- Inventory (GameDataStorage.Inventory.cpp) -------------------------

    /// Raised with the new balance.
    engine::Event<int>& softCurrencyChanged() { return _softCurrencyChanged; }
    engine::Event<int>& hardCurrencyChanged() { return _hardCurrencyChanged; }
    /// A block type was unlocked (or the list was emptied by DeleteAll).
    engine::Event<>& blocksChanged() { return _blocksChanged; }
    engine::Event<>& wheelsChanged() { return _wheelsChanged; }

    int softCurrency() const { return _softCurrency; }
    int hardCurrency() const { return _hardCurrency; }
    /// In unlock order, without duplicates.
    const std::vector<Static::BlockType>& unlockedBlocks() const { return _unlockedBlocks; }
    const std::vector<Static::WheelType>& unlockedWheels() const { return _unlockedWheels; }
    bool IsBlockUnlocked(Static::BlockType blockType) const;
    bool IsWheelUnlocked(Static::WheelType wheelType) const;

    void UnlockBlock(Static::BlockType blockType);
    void UnlockWheel(Static::WheelType wheelType);
    /// Any amount, negative included; the balance stops at the 32-bit limits.
    void AddSoftCurrency(int value);
    /// False, with no change, when the value is negative or above the balance.
    bool SubtractSoftCurrency(int value);
    void AddHardCurrency(int value);
    bool SubtractHardCurrency(int value);

    // ---- Settings (GameDataStorage.Settings.cpp) ---------------------------

    bool isMusicEnabled() const { return _isMusicEnabled; }
    bool isSoundsEnabled() const { return _isSoundsEnabled; }
    /// Stored with the settings while set, never read back by a load.
    const std::optional<std::string>& selectedLanguage() const { return _selectedLanguage; }
    void SetMusicEnabled(bool value);
    void SetSoundsEnabled(bool value);
    void SelectLanguage(std::optional<std::string> value);

    // ---- Tutorial (GameDataStorage.Tutorial.cpp) ---------------------------

    /// Step ids in completion order.
    const std::vector<std::string>& completedTutorialSteps() const { return _completedTutorialSteps; }
    bool IsTutorialStepCompleted(std::string_view id) const;
    void CompleteTutorialStep(const std::string& id);
    void ResetTutorialSteps();

    // ---- Text conventions of the stored values -----------------------------

    /// "a=1;b=2" as pairs; pieces without exactly one '=' are skipped, and
    /// of a key given twice the last pair wins.
    static std::map<std::string, std::string> ParseData(const std::optional<std::string>& data);
    /// "key=value" pairs in the map's order, joined with ';'.
    static std::string SerializeData(const std::map<std::string, std::string>& data);
    static std::string SerializeData(const std::map<int, int>& data);
    /// "True"/"False", case-insensitive, white space around allowed. Sets
    /// value and returns true only when the text parses.
    static bool TryToParseBool(bool& value, const std::optional<std::string>& data);
    static bool TryToParseBool(std::optional<bool>& value, const std::optional<std::string>& data);
    /// A decimal 32-bit integer, white space around and a leading sign allowed.
    static bool TryToParseInt(int& value, const std::optional<std::string>& data);
    /// "yyyy-MM-dd", optionally followed by ' ' or 'T' and "HH:mm" or
    /// "HH:mm:ss", white space around allowed.
    static bool TryToParseDatetime(std::optional<Time::DateTime>& value, const std::optional<std::string>& data);

    /// "True" or "False".
    static std::string FlagToText(bool value);
    /// Every item followed by ';', then the last character removed.
    static std::string JoinList(const std::vector<std::string>& items);
    /// The non-empty pieces between ';', untrimmed; none for an empty text.
    static std::vector<std::string> SplitList(const std::optional<std::string>& data);

private:
    enum Group : unsigned {
        SETTINGS = 1u << 0,
        GARAGE = 1u << 1,
        INVENTORY = 1u << 2,
        CAMPAIGN = 1u << 3,
        TUTORIAL = 1u << 4,
    };

    std::vector<std::string> BuildKeys() const;
    void OnDataLoaded(std::vector<Value> values, std::size_t settingsCount);
    unsigned ChangedGroups() const;
    void MarkChanged(unsigned groups);
    void ClearChangedMarks();

    // One triple per group: its keys, its value texts in key order, and the
    // parser of its range of a load answer.
    std::vector<std::string> GetSettingsKeys() const;
    std::vector<Value> GetSettingsData() const;
    void ParseSettingsData(std::span<const Value> values);
    std::vector<Value> GetGarageData() const;
    void ParseGarageData(std::span<const Value> values);
    std::vector<Value> GetInventoryData() const;
    void ParseInventoryData(std::span<const Value> values);
    std::vector<Value> GetCampaignData() const;
    void ParseCampaignData(std::span<const Value> values);
    std::vector<Value> GetTutorialData() const;
    void ParseTutorialData(std::span<const Value> values);

    // Back to the constructed values, with no event and no mark.
    void ResetSettings();
    void ResetGarage();
    void ResetInventory();
    void ResetCampaign();
    void ResetTutorial();

    bool IsVehicleUsable(const std::string& vehicleText) const;

    // campaign
    const std::vector<std::string> _campaignKeys{"campaign_completed_levels_count"};
    bool _isCampaignChanged = false;
    int _completedLevelsCount = 0;

    // core
    bool _isInitialized = false;
    bool _isFirstLaunch = true;
    bool _isLoading = false;
    const std::shared_ptr<DataStorage::IDataStorageModule> _dataStorageModule;
    std::vector<std::function<void()>> _initializationCompleteCallbacks;
    const Settings _settings;
    // Answers of an asynchronous store may come after this object is gone.
    std::shared_ptr<GameDataStorage*> _self;
    // Bumped by DeleteAll, so that a write failure reported afterwards does
    // not mark the emptied groups again.
    std::uint64_t _generation = 0;

    // garage
    std::optional<std::string> _currentVehicle;
    const std::vector<std::string> _garageKeys{"garage_current_vehicle"};
    bool _isGarageChanged = false;

    // inventory
    engine::Event<int> _softCurrencyChanged;
    engine::Event<int> _hardCurrencyChanged;
    engine::Event<> _blocksChanged;
    engine::Event<> _wheelsChanged;
    std::vector<Static::BlockType> _unlockedBlocks;
    std::vector<Static::WheelType> _unlockedWheels;
    const std::vector<std::string> _inventoryKeys{"inventory_soft_currency", "inventory_hard_currency",
                                                  "inventory_unlocked_blocks", "inventory_unlocked_wheels"};
    int _softCurrency = 0;
    int _hardCurrency = 0;
    bool _isInventoryChanged = false;

    // settings
    std::optional<std::string> _selectedLanguage;
    bool _isMusicEnabled = true;
    bool _isSoundsEnabled = true;
    bool _isSettingsChanged = false;

    // tutorial
    std::vector<std::string> _completedTutorialSteps;
    const std::vector<std::string> _tutorialKeys{"tutorial_completed_steps"};
    bool _isTutorialChanged = false;
};

}  // namespace Tavelic::Haulstead::GameData
