/*
 * Drives the player-data storage through real folders of one-value files and checks what is
 * loaded, repaired, marked as changed and written back. Tests usually fill a folder, load a
 * storage over it, change or just read it, save, and compare the file names or bytes. Marks are
 * kept per group of keys, so saving after one change rewrites that whole group together with the
 * version. Later tests swap the folder for a store whose answers the test releases itself, to
 * check the order in which loads, saves, deletes and failures meet. The last ones call the static
 * text helpers directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"

namespace Tavelic::Haulstead::GameData {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Static::BlockType;
using Static::WheelType;
using Testing::PlayerDataFolder;

const std::string FULL_FIXTURE = std::string(HAULSTEAD_TEST_DATA) + "/playerdata/full";
// Sections end with a semicolon, items are parted by commas and the fields of an item by
// underscores, so 2_-7 is an item with the fields 2 and -7. The garage file of the fixture folder
// must hold exactly this text, because the first test compares the loaded vehicle with it.
constexpr const char* WORKED_EXAMPLE =
    "blocks=0_1,1_2,2_-7;wheels=0_1;block_joints=0_2_1_0,1_1_2_0;wheel_joints=1_0_0;";

/// File names of the keys, as a Save writes them.
std::set<std::string> Names(const std::map<std::string, std::string>& files) {
    // Drops the bytes, so a test can compare which files a save produced without caring about
    // their values. The set also makes the order of writing irrelevant.
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) names.insert(name);
    return names;
}

// Every key, every group: the fixture folder loads and writes back byte for byte.
TEST(GameDataStorageFiles, FixtureLoadsAndSavesBackToTheSameBytes) {
    PlayerDataFolder folder;
    folder.CopyFrom(FULL_FIXTURE);
    const auto fixture = folder.Files();
    // One version file, three settings, one garage, four inventory, one campaign and one tutorial
    // file make 11. The count also stops the test early if the fixture folder was not found or was
    // copied in part, since two empty folders would compare equal further down.
    ASSERT_EQ(fixture.size(), 11u);

    auto storage = folder.Load();
    EXPECT_FALSE(storage->isFirstLaunch());
    EXPECT_FALSE(storage->isMusicEnabled());
    EXPECT_TRUE(storage->isSoundsEnabled());
    EXPECT_EQ(storage->selectedLanguage(), std::nullopt) << "the language is stored, never read";
    EXPECT_EQ(storage->currentVehicle(), WORKED_EXAMPLE);
    EXPECT_EQ(storage->softCurrency(), 1234);
    EXPECT_EQ(storage->hardCurrency(), -5);
    EXPECT_EQ(storage->unlockedBlocks(),
              (std::vector{BlockType::Hub, BlockType::Connector, BlockType::Spacer, BlockType::Bend90}));
    EXPECT_EQ(storage->unlockedWheels(), (std::vector{WheelType::Small, WheelType::Big}));
    EXPECT_EQ(storage->completedLevelsCount(), 3);
    EXPECT_EQ(storage->completedTutorialSteps(),
              (std::vector<std::string>{"first_level_deliver_cargo", "vehicle_editor_add_block"}));
    EXPECT_FALSE(storage->isDirty()) << "loading marks nothing";

    // Mark every group without changing a value, then write into an empty folder.
    storage->SetMusicEnabled(true);
    // Setting a flag to the value it has marks nothing, so the flag goes to true and back to the
    // stored false. The vehicle is set to none and back below for the same reason.
    storage->SetMusicEnabled(false);
    // Loading leaves the language unset, so it has to be chosen again here. Without this call the
    // save would write 10 files and the comparison with the fixture would fail.
    storage->SelectLanguage("de");
    storage->SetCurrentVehicle(std::nullopt);
    storage->SetCurrentVehicle(WORKED_EXAMPLE);
    // Adding zero leaves 1234 in place but still marks the inventory, which brings all four of its
    // files into the save.
    storage->AddSoftCurrency(0);
    // The reset marks the campaign group whatever the count was, and completing level 3 then
    // restores the stored value.
    storage->ResetLevel();
    storage->CompleteLevel(3);
    // Steps are saved in the order they were completed, so after the reset they must be added in
    // the fixture's order or the bytes would differ.
    storage->ResetTutorialSteps();
    storage->CompleteTutorialStep("first_level_deliver_cargo");
    storage->CompleteTutorialStep("vehicle_editor_add_block");
    // The copied fixture files are still in the folder. If they stayed, the comparison below would
    // pass even if the save wrote nothing.
    folder.Clear();
    storage->Save();

    EXPECT_EQ(folder.Files(), fixture);
    EXPECT_FALSE(storage->isDirty());
}

TEST(GameDataStorageFiles, FirstLaunchHasTheDefaultsAndWritesOnlyWhatChanged) {
    PlayerDataFolder folder;
    // Built by hand instead of through the folder's Load, so that the test can pass its own
    // completion callback. The version is an unusual one to show that the written text comes from
    // the settings.
    auto storage = std::make_unique<GameDataStorage>(folder.NewStore(), PlayerDataFolder::WithVersion("7.8.9"));
    int completions = 0;
    storage->Initialize([&] { ++completions; });

    EXPECT_TRUE(storage->isInitialized());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(storage->isFirstLaunch());
    EXPECT_TRUE(storage->isMusicEnabled());
    EXPECT_TRUE(storage->isSoundsEnabled());
    EXPECT_EQ(storage->currentVehicle(), std::nullopt);
    EXPECT_EQ(storage->softCurrency(), 0);
    EXPECT_EQ(storage->hardCurrency(), 0);
    EXPECT_TRUE(storage->unlockedBlocks().empty());
    EXPECT_TRUE(storage->unlockedWheels().empty());
    EXPECT_EQ(storage->completedLevelsCount(), 0);
    EXPECT_TRUE(storage->completedTutorialSteps().empty());

    storage->Save();
    EXPECT_TRUE(folder.Files().empty()) << "nothing changed, so not even the version is written";

    // What start-up applies on a first launch: the garage and the inventory.
    storage->UnlockBlock(BlockType::Hub);
    storage->UnlockWheel(WheelType::Small);
    storage->SetCurrentVehicle("blocks=0_1;");
    storage->Save();
    // Only the garage and the inventory were touched, so there is no settings, campaign or
    // tutorial file. The two balances appear although nobody changed them, because a group is
    // written as a whole. Block and wheel types are stored as their numbers, here 2 for Hub and 1
    // for Small.
    EXPECT_EQ(folder.Files(), (std::map<std::string, std::string>{
                                  {"game_version.data", "7.8.9"},
                                  {"garage_current_vehicle.data", "blocks=0_1;"},
                                  {"inventory_soft_currency.data", "0"},
                                  {"inventory_hard_currency.data", "0"},
                                  {"inventory_unlocked_blocks.data", "2"},
                                  {"inventory_unlocked_wheels.data", "1"},
                              }));
}

TEST(GameDataStorageFiles, TheApplicationVersionIsWrittenWhenNoneIsGiven) {
    PlayerDataFolder folder;
    // Settings without a version make the storage fall back to the version of the running
    // application, which the next save then writes.
    auto storage = folder.Load(GameDataStorage::Settings{});
    storage->CompleteLevel(1);
    storage->Save();
    EXPECT_EQ(folder.Read("game_version"), engine::Application::version());
}

// Which files one Save writes after each mutator.
TEST(GameDataStorageFiles, EachMutatorMarksOnlyItsGroup) {
    // The sets below are the groups as they reach the disk. The version file belongs to each group
    // that is written, and the language is left out of the settings because it gets a file only
    // once it has a non-empty value.
    const std::set<std::string> settings{"game_version.data", "settings_is_music_enabled.data",
                                         "settings_is_sounds_enabled.data"};
    const std::set<std::string> garage{"game_version.data", "garage_current_vehicle.data"};
    const std::set<std::string> inventory{"game_version.data", "inventory_soft_currency.data",
                                          "inventory_hard_currency.data", "inventory_unlocked_blocks.data",
                                          "inventory_unlocked_wheels.data"};
    const std::set<std::string> campaign{"game_version.data", "campaign_completed_levels_count.data"};
    const std::set<std::string> tutorial{"game_version.data", "tutorial_completed_steps.data"};
    const std::set<std::string> nothing;
    struct Case {
        const char* name;
        std::function<void(GameDataStorage&)> change;
        std::set<std::string> written;
    };
    // The cases separate calls that mark their group from calls that do not. Repeating a default,
    // a refused subtraction and level 0 mark nothing, while adding zero and resetting an already
    // empty campaign or tutorial do mark. An empty language marks the settings but yields no
    // language file. A mutator that gains or loses such a shortcut changes the files a save writes
    // and fails here.
    const std::vector<Case> cases{
        {"music off", [](GameDataStorage& s) { s.SetMusicEnabled(false); }, settings},
        {"music on, as it is", [](GameDataStorage& s) { s.SetMusicEnabled(true); }, nothing},
        {"sounds off", [](GameDataStorage& s) { s.SetSoundsEnabled(false); }, settings},
        {"language",
         [](GameDataStorage& s) { s.SelectLanguage("fr"); },
         {"game_version.data", "settings_is_music_enabled.data", "settings_is_sounds_enabled.data",
          "settings_selected_language.data"}},
        {"empty language", [](GameDataStorage& s) { s.SelectLanguage(""); }, settings},
        {"vehicle", [](GameDataStorage& s) { s.SetCurrentVehicle("blocks=0_1;"); }, garage},
        {"no vehicle, as it is", [](GameDataStorage& s) { s.SetCurrentVehicle(std::nullopt); }, nothing},
        {"block", [](GameDataStorage& s) { s.UnlockBlock(BlockType::Jaw); }, inventory},
        {"wheel", [](GameDataStorage& s) { s.UnlockWheel(WheelType::Big); }, inventory},
        {"add nothing", [](GameDataStorage& s) { s.AddSoftCurrency(0); }, inventory},
        {"hard currency", [](GameDataStorage& s) { s.AddHardCurrency(3); }, inventory},
        {"refused subtraction", [](GameDataStorage& s) { s.SubtractSoftCurrency(1); }, nothing},
        {"level", [](GameDataStorage& s) { s.CompleteLevel(2); }, campaign},
        {"level 0", [](GameDataStorage& s) { s.CompleteLevel(0); }, nothing},
        {"reset levels", [](GameDataStorage& s) { s.ResetLevel(); }, campaign},
        {"tutorial step", [](GameDataStorage& s) { s.CompleteTutorialStep("x"); }, tutorial},
        {"reset tutorial", [](GameDataStorage& s) { s.ResetTutorialSteps(); }, tutorial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and storage for each case keep the marks and files of one mutator out of
        // the next comparison.
        PlayerDataFolder folder;
        auto storage = folder.Load();
        c.change(*storage);
        EXPECT_EQ(storage->isDirty(), !c.written.empty());
        storage->Save();
        EXPECT_EQ(Names(folder.Files()), c.written);
        storage->Save();
        EXPECT_FALSE(storage->isDirty());
    }
}

TEST(GameDataStorageFiles, ListsAreJoinedWithSemicolonsAndAnEmptyListIsAnEmptyFile) {
    PlayerDataFolder folder;
    auto storage = folder.Load();
    storage->UnlockBlock(BlockType::Claw);
    storage->UnlockBlock(BlockType::Base);
    storage->UnlockBlock(BlockType::HydraulicCylinder);
    storage->UnlockBlock(BlockType::Claw);
    storage->CompleteTutorialStep("a");
    storage->CompleteTutorialStep("b");
    storage->Save();
    // The numbers follow the order of unlocking, not the order of the types, and the second Claw
    // adds nothing. The wheels were not touched, but share the inventory group, so their empty
    // list is written as a file with no bytes rather than left out.
    EXPECT_EQ(folder.Read("inventory_unlocked_blocks"), "3;1;12");
    EXPECT_TRUE(folder.Has("inventory_unlocked_wheels"));
    EXPECT_EQ(folder.Read("inventory_unlocked_wheels"), "");
    EXPECT_EQ(folder.Read("tutorial_completed_steps"), "a;b");

    // Reading back shows that an empty file means an empty list, and that the unlock order
    // survives the round trip.
    auto reloaded = folder.Load();
    EXPECT_TRUE(reloaded->unlockedWheels().empty());
    EXPECT_EQ(reloaded->unlockedBlocks(),
              (std::vector{BlockType::Claw, BlockType::Base, BlockType::HydraulicCylinder}));
}

// ---- The version rule ----------------------------------------------------------

TEST(GameDataStorageVersion, StoredVersionDecidesWhetherTheDataIsKept) {
    struct Case {
        std::optional<std::string> version;  // none: no version file
        bool kept;                           // the other values are read
        // Kept apart from the flag above because the two can both be true: with no version file
        // the values are read, yet the launch still counts as the first.
        bool firstLaunch;
    };
    // Parts are compared as numbers from left to right, so 1.10.0 is above 1.2.0 although it sorts
    // below it as text, and 1.02.0 equals 1.2.0. A part that is absent ranks below zero, which
    // drops 1.2 but keeps 1.2.0.0. Text with fewer than two or more than four parts, a sign, an
    // empty part, a leading space or a number too large for an int is no version at all, and then
    // the data is kept.
    const std::vector<Case> cases{
        {std::nullopt, true, true},  // values without a version: read, and still a first launch
        {"1.2.0", true, false},
        {"1.2.1", true, false},
        {"1.10.0", true, false},
        {"2.0", true, false},
        {"1.2.0.0", true, false},
        {"1.3", true, false},
        {"1.2", false, true},  // a missing build counts as lower than 0
        {"1.1.99", false, true},
        {"0.9.9.9", false, true},
        {"1.02.0", true, false},
        {"1.1", false, true},
        {"0.0", false, true},
        // Not versions: compared with nothing, read normally.
        {"1", true, false},
        {"1.2.0.0.0", true, false},
        {"1.-2.0", true, false},
        {"1..2", true, false},
        {"v1.0", true, false},
        {" 1.0.0", true, false},
        {"99999999999.0", true, false},
        {"garbage", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or("(none)"));
        PlayerDataFolder folder;
        if (c.version) folder.Write("game_version", *c.version);
        // One inventory value and one campaign value are enough to show that the decision covers
        // more than a single group.
        folder.Write("inventory_soft_currency", "77");
        folder.Write("campaign_completed_levels_count", "4");

        auto storage = folder.Load();
        EXPECT_EQ(storage->isFirstLaunch(), c.firstLaunch);
        EXPECT_EQ(storage->softCurrency(), c.kept ? 77 : 0);
        EXPECT_EQ(storage->completedLevelsCount(), c.kept ? 4 : 0);
        // Outdated data is removed from the store during the load itself, without waiting for a
        // save. The load also leaves the storage unmarked, so the version file stays absent until
        // something changes.
        EXPECT_EQ(folder.Has("inventory_soft_currency"), c.kept) << "old data is deleted from the store";
        EXPECT_EQ(folder.Has("game_version"), c.kept && c.version.has_value());
        EXPECT_FALSE(storage->isDirty());
    }
}

// ---- Reading stored texts ------------------------------------------------------------

TEST(GameDataStorageParsing, FlagsAndNumbersThatDoNotParseKeepTheirDefaults) {
    struct Case {
        const char* text;
        // Each text is stored under both flags and both balances, so a single row states how it
        // reads as a flag and how it reads as a number. The two readings are independent: 1 is a
        // number but not a flag.
        std::optional<bool> flag;  // none: the default stays
        std::optional<int> number;
    };
    // Surrounding white space and letter case do not matter for a flag, and a number may carry a
    // plus sign. The whole text must be used up, so 12x, 1 2 and 1.5 are refused instead of being
    // read as 12 or 1. Both ends of the int range are accepted, and one step beyond either end is
    // refused rather than wrapped or clamped.
    const std::vector<Case> cases{
        {"True", true, std::nullopt},
        {"false", false, std::nullopt},
        {" FALSE\n", false, std::nullopt},
        {"\tTrUe ", true, std::nullopt},
        {"yes", std::nullopt, std::nullopt},
        {"1", std::nullopt, 1},
        {"Tru", std::nullopt, std::nullopt},
        {"True False", std::nullopt, std::nullopt},
        {"42", std::nullopt, 42},
        {" +42 ", std::nullopt, 42},
        {"-7", std::nullopt, -7},
        {"-2147483648", std::nullopt, INT_MIN},
        {"2147483647", std::nullopt, INT_MAX},
        {"2147483648", std::nullopt, std::nullopt},
        {"-2147483649", std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        PlayerDataFolder folder;
        folder.Write("game_version", "1.2.0");
        folder.Write("settings_is_music_enabled", c.text);
        folder.Write("settings_is_sounds_enabled", c.text);
        folder.Write("inventory_soft_currency", c.text);
        folder.Write("inventory_hard_currency", c.text);

        LogCapture log;
        auto storage = folder.Load();
        // Both flags default to true, so the rows that read as false are the ones that prove the
        // stored text was used.
        EXPECT_EQ(storage->isMusicEnabled(), c.flag.value_or(true));
        EXPECT_EQ(storage->isSoundsEnabled(), c.flag.value_or(true));
        EXPECT_EQ(storage->softCurrency(), c.number.value_or(0));
        EXPECT_EQ(storage->hardCurrency(), c.number.value_or(0));
        // A balance that does not read is repaired like the other values: said
        // in the log and written back by the next save.
        const bool repaired = !c.number.has_value();
        // The mark depends on the balances alone. For 42 neither flag can be read, yet the storage
        // stays unmarked, while for True the flags are fine and the unreadable balances mark the
        // inventory.
        EXPECT_EQ(storage->isDirty(), repaired);
        EXPECT_EQ(
            log.Count(LogLevel::Warning, "the stored soft currency \"" + std::string(c.text) + "\" is not a number"),
            repaired ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Warning, "the stored hard currency"), repaired ? 1u : 0u);
        if (repaired) {
            storage->Save();
            EXPECT_EQ(folder.Read("inventory_soft_currency"), "0");
        }
    }
}

TEST(GameDataStorageParsing, UnlockListsKeepKnownTypesOnceInStoredOrder) {
    struct Case {
        const char* blocks;
        const char* wheels;
        std::vector<BlockType> expectedBlocks;
        std::vector<WheelType> expectedWheels;
        bool repaired;  // a type the game does not know was dropped
    };
    // A repeated number, an empty item or an item that is no number, such as x, disappears without
    // counting as a repair. A number outside the known types does count: of 0;13;-1;2 only 2
    // survives and the list is marked. Spaces around an item are ignored. In the row with block 5
    // the blocks are fine and the wheels 0 and 3 cause the repair, since one mark covers both
    // lists.
    const std::vector<Case> cases{
        {"3;3;x;4", "2", {BlockType::Claw, BlockType::Connector}, {WheelType::Big}, false},
        {"1;;2;", "2;1;2", {BlockType::Base, BlockType::Hub}, {WheelType::Big, WheelType::Small}, false},
        {" 12 ;11", ";", {BlockType::HydraulicCylinder, BlockType::Servo}, {}, false},
        {"0;13;-1;2;99999999999", "1", {BlockType::Hub}, {WheelType::Small}, true},
        {"5", "0;3;1", {BlockType::Connector30}, {WheelType::Small}, true},
        {"-3", "-1", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.blocks) + " / " + c.wheels);
        PlayerDataFolder folder;
        folder.Write("game_version", "1.2.0");
        folder.Write("inventory_unlocked_blocks", c.blocks);
        folder.Write("inventory_unlocked_wheels", c.wheels);
        LogCapture log;
        auto storage = folder.Load();
        EXPECT_EQ(storage->unlockedBlocks(), c.expectedBlocks);
        EXPECT_EQ(storage->unlockedWheels(), c.expectedWheels);
        EXPECT_EQ(storage->isDirty(), c.repaired) << "a repaired list is written back by the next save";
        EXPECT_EQ(log.Count(LogLevel::Warning, "unknown types") > 0, c.repaired);
    }
}

TEST(GameDataStorageParsing, TutorialStepsAreSplitUntrimmedAndTheLanguageIsNeverRead) {
    PlayerDataFolder folder;
    folder.Write("game_version", "1.2.0");
    // Empty items between separators are dropped, but spaces stay part of a step's name, unlike in
    // the unlock lists. The middle step is therefore stored and looked up with its spaces.
    folder.Write("tutorial_completed_steps", ";a; b ;;c;");
    folder.Write("settings_selected_language", "ru");
    auto storage = folder.Load();
    EXPECT_EQ(storage->completedTutorialSteps(), (std::vector<std::string>{"a", " b ", "c"}));
    EXPECT_TRUE(storage->IsTutorialStepCompleted(" b "));
    EXPECT_FALSE(storage->IsTutorialStepCompleted("b"));
    EXPECT_EQ(storage->selectedLanguage(), std::nullopt);
}

TEST(GameDataStorageRepair, CompletedLevelCountIsClampedToTheCampaign) {
    struct Case {
        const char* stored;
        std::optional<int> campaignLength;
        int expected;
    };
    // The count is held between 0 and the campaign length, so 13 of 12 becomes 12 and -1 becomes
    // 0. Without a known length only the lower bound applies, which lets 99 through but still
    // raises -4 to 0. A length of 0 is a real limit and not the same as an unknown one, so 3
    // becomes 0.
    const std::vector<Case> cases{
        {"5", 12, 5},           {"12", 12, 12}, {"13", 12, 12},           {"2147483647", 12, 12},  {"-1", 12, 0},
        {"-2147483648", 12, 0}, {"0", 12, 0},   {"99", std::nullopt, 99}, {"-4", std::nullopt, 0}, {"3", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " of " + (c.campaignLength ? std::to_string(*c.campaignLength) : "?"));
        PlayerDataFolder folder;
        folder.Write("game_version", "1.2.0");
        folder.Write("campaign_completed_levels_count", c.stored);
        auto settings = PlayerDataFolder::WithVersion();
        settings.campaignLevelsCount = c.campaignLength;
        auto storage = folder.Load(settings);
        EXPECT_EQ(storage->completedLevelsCount(), c.expected);

        // Comparing texts works because the stored values here are written just as to_string would
        // write them. A count already in range must stay unmarked, or each launch would cause a
        // needless write.
        const bool repaired = std::to_string(c.expected) != c.stored;
        EXPECT_EQ(storage->isDirty(), repaired);
        storage->Save();
        if (repaired) {
            EXPECT_EQ(folder.Read("campaign_completed_levels_count"), std::to_string(c.expected));
        }
    }
}

TEST(GameDataStorageRepair, AVehicleThatCannotBeUsedIsReplacedByTheStartVehicle) {
    const std::string start = "blocks=0_1;wheels=0_1;";
    struct Case {
        const char* name;
        std::string stored;
        // An empty function means that no extra check is set, and then the format alone decides
        // whether the stored text is accepted.
        GameDataStorage::VehicleValidator validator;
        std::optional<std::string> fallback;
        std::optional<std::string> expected;
    };
    auto rejectAll = [](const std::string&) { return false; };
    // An exception from the check must count as a rejection and not escape from the load, or a bad
    // vehicle would stop the game from starting.
    auto throwing = [](const std::string&) -> bool { throw std::runtime_error("no template"); };
    // A section with an unknown name passes, but a known section must be whole: each item needs
    // all its fields, the fields must be ints, and an empty item between two commas spoils the
    // text. The check comes on top of this, so it can turn down a well-formed vehicle. Without a
    // start vehicle the result is no vehicle at all.
    const std::vector<Case> cases{
        {"reads", WORKED_EXAMPLE, {}, start, WORKED_EXAMPLE},
        {"unknown sections read as nothing", "foo=1;", {}, start, "foo=1;"},
        {"format failure", "blocks=x;", {}, start, start},
        {"missing field", "blocks=0;", {}, start, start},
        {"overflow", "blocks=0_99999999999;", {}, start, start},
        {"empty item", "blocks=0_1,,1_2;", {}, start, start},
        {"rejected by the check", WORKED_EXAMPLE, rejectAll, start, start},
        {"the check throws", WORKED_EXAMPLE, throwing, start, start},
        {"no start vehicle", "blocks=x;", {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataFolder folder;
        folder.Write("game_version", "1.2.0");
        folder.Write("garage_current_vehicle", c.stored);
        auto settings = PlayerDataFolder::WithVersion();
        settings.vehicleValidator = c.validator;
        settings.fallbackVehicleData = c.fallback;

        LogCapture log;
        auto storage = folder.Load(settings);
        EXPECT_EQ(storage->currentVehicle(), c.expected);
        // A replacement shows in three places at once: an error in the log, a marked garage group,
        // and the new text in the file after the save. An accepted vehicle shows in none of them
        // and its file keeps its bytes.
        const bool replaced = c.expected != c.stored;
        EXPECT_EQ(log.Count(LogLevel::Error, "stored vehicle") > 0, replaced);
        EXPECT_EQ(storage->isDirty(), replaced);
        storage->Save();
        // Having no vehicle is written as an empty file, so the unusable text is overwritten even
        // when there is nothing to put in its place.
        EXPECT_EQ(folder.Read("garage_current_vehicle"), replaced ? c.expected.value_or("") : c.stored);
    }
}

// ---- Currency ------------------------------------------------------------------

struct Wallet {
    // Wraps the calls for one currency behind common signatures, so the same scripts run against
    // both and a rule changed for one of them alone is noticed.
    const char* name;
    std::function<void(GameDataStorage&, int)> add;
    std::function<bool(GameDataStorage&, int)> subtract;
    std::function<int(const GameDataStorage&)> balance;
    std::function<engine::Event<int>&(GameDataStorage&)> changed;
};

// The last function of each entry names its reference return type because a lambda would otherwise
// return the event by value, and the test would subscribe to a temporary instead of the storage's
// own event.
const std::vector<Wallet> WALLETS{
    {"soft", [](GameDataStorage& s, int v) { s.AddSoftCurrency(v); },
     [](GameDataStorage& s, int v) { return s.SubtractSoftCurrency(v); },
     [](const GameDataStorage& s) { return s.softCurrency(); },
     [](GameDataStorage& s) -> engine::Event<int>& { return s.softCurrencyChanged(); }},
    {"hard", [](GameDataStorage& s, int v) { s.AddHardCurrency(v); },
     [](GameDataStorage& s, int v) { return s.SubtractHardCurrency(v); },
     [](const GameDataStorage& s) { return s.hardCurrency(); },
     [](GameDataStorage& s) -> engine::Event<int>& { return s.hardCurrencyChanged(); }},
};

TEST(GameDataStorageCurrency, ArithmeticSaturatesAndRefusesNegativeOrUncoveredSubtraction) {
    struct Step {
        char op;  // '+' add, '-' subtract
        int value;
        int balance;           // after the step
        // An addition is not refused, so its steps leave this at true. It also tells whether the
        // step must raise the event and mark the inventory.
        bool accepted = true;  // a subtraction's result
    };
    // Sums stop at the ends of the int range: INT_MAX plus 1 stays INT_MAX, and -5 plus INT_MIN
    // stays INT_MIN. From there adding INT_MAX gives -1, which shows that nothing was lost or
    // wrapped. A subtraction needs a value of at least 0 that the balance covers, so taking 0 from
    // 0 is accepted, but taking 0 from -3 is refused.
    const std::vector<std::vector<Step>> scripts{
        {{'+', INT_MAX, INT_MAX}, {'+', 1, INT_MAX}, {'+', INT_MAX, INT_MAX}, {'-', INT_MAX, 0}},
        {{'+', -5, -5}, {'+', INT_MIN, INT_MIN}, {'+', -1, INT_MIN}, {'+', INT_MAX, -1}},
        {{'+', 10, 10}, {'-', 10, 0}, {'-', 1, 0, false}, {'-', 0, 0}},
        {{'+', 10, 10}, {'-', -5, 10, false}, {'-', INT_MIN, 10, false}, {'-', 11, 10, false}},
        {{'+', -3, -3}, {'-', 0, -3, false}, {'-', -4, -3, false}},
    };
    for (const Wallet& wallet : WALLETS) {
        for (std::size_t i = 0; i < scripts.size(); ++i) {
            SCOPED_TRACE(std::string(wallet.name) + " script " + std::to_string(i));
            PlayerDataFolder folder;
            auto storage = folder.Load();
            std::vector<int> raised;
            wallet.changed(*storage).Subscribe([&](int balance) { raised.push_back(balance); });
            for (const Step& step : scripts[i]) {
                SCOPED_TRACE(std::string(1, step.op) + std::to_string(step.value));
                raised.clear();
                // Saving and clearing before the step means that the mark and the events seen
                // afterwards come from this step alone.
                storage->Save();
                if (step.op == '+') {
                    wallet.add(*storage, step.value);
                } else {
                    EXPECT_EQ(wallet.subtract(*storage, step.value), step.accepted);
                }
                EXPECT_EQ(wallet.balance(*storage), step.balance);
                // An accepted step raises exactly one event with the resulting balance, even when
                // saturation or a zero leaves the balance unchanged. A refused one raises none.
                EXPECT_EQ(raised, step.accepted ? std::vector<int>{step.balance} : std::vector<int>{});
                EXPECT_EQ(storage->isDirty(), step.accepted);
            }
            storage->Save();
            // A second storage reads the final balance from the folder, so negative and extreme
            // values are also proven to survive being written as text.
            EXPECT_EQ(wallet.balance(*folder.Load()), scripts[i].back().balance);
        }
    }
}

// ---- Events --------------------------------------------------------------------

TEST(GameDataStorageEvents, UnlocksRaiseOnlyForNewTypesAndLoadingRaisesNothing) {
    PlayerDataFolder folder;
    folder.CopyFrom(FULL_FIXTURE);
    // Built without loading, so the subscribers are in place before Initialize reads the fixture.
    // A storage that came back loaded could no longer show whether loading raises events.
    auto storage = std::make_unique<GameDataStorage>(folder.NewStore(), PlayerDataFolder::WithVersion());
    int blocks = 0, wheels = 0, soft = 0, hard = 0;
    storage->blocksChanged().Subscribe([&] { ++blocks; });
    storage->wheelsChanged().Subscribe([&] { ++wheels; });
    storage->softCurrencyChanged().Subscribe([&](int) { ++soft; });
    storage->hardCurrencyChanged().Subscribe([&](int) { ++hard; });
    storage->Initialize();
    EXPECT_EQ(blocks + wheels + soft + hard, 0);

    storage->UnlockBlock(BlockType::Hub);  // stored already
    EXPECT_EQ(blocks, 0);
    std::size_t countWhenRaised = 0;
    // The subscriber reads the list from inside the event. The fixture holds four blocks, so it
    // must see five once Servo is added; four would mean that the event came before the change.
    storage->blocksChanged().Subscribe([&] { countWhenRaised = storage->unlockedBlocks().size(); });
    storage->UnlockBlock(BlockType::Servo);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(countWhenRaised, 5u) << "raised after the list has changed";
    EXPECT_TRUE(storage->IsBlockUnlocked(BlockType::Servo));
    EXPECT_FALSE(storage->IsBlockUnlocked(BlockType::Jaw));

    // The fixture already holds this wheel, so unlocking it again succeeds quietly and raises
    // nothing.
    storage->UnlockWheel(WheelType::Big);
    EXPECT_EQ(wheels, 0);
    EXPECT_TRUE(storage->IsWheelUnlocked(WheelType::Big));
}

// ---- Deleting ------------------------------------------------------------------

TEST(GameDataStorageDelete, DeleteAllEmptiesTheStoreAndMemorySoTheNextLaunchIsAFirstLaunch) {
    PlayerDataFolder folder;
    folder.CopyFrom(FULL_FIXTURE);
    auto storage = folder.Load();
    // Leaves the inventory marked with a balance of 1235 before the delete. If DeleteAll kept that
    // mark, the save further down would write the inventory again and the next launch would find
    // files.
    storage->AddSoftCurrency(1);
    std::vector<int> soft;
    int blocks = 0;
    storage->softCurrencyChanged().Subscribe([&](int balance) { soft.push_back(balance); });
    storage->blocksChanged().Subscribe([&] { ++blocks; });

    storage->DeleteAll();
    EXPECT_TRUE(folder.Files().empty()) << "every key is deleted, also the language that was never read";
    EXPECT_TRUE(storage->isFirstLaunch());
    EXPECT_FALSE(storage->isDirty());
    EXPECT_EQ(storage->softCurrency(), 0);
    EXPECT_EQ(storage->hardCurrency(), 0);
    EXPECT_TRUE(storage->unlockedBlocks().empty());
    EXPECT_TRUE(storage->unlockedWheels().empty());
    EXPECT_EQ(storage->currentVehicle(), std::nullopt);
    EXPECT_EQ(storage->completedLevelsCount(), 0);
    EXPECT_TRUE(storage->completedTutorialSteps().empty());
    // The fixture stores False here, so true shows that the default came back and not just that
    // the files are gone.
    EXPECT_TRUE(storage->isMusicEnabled());
    EXPECT_EQ(storage->selectedLanguage(), std::nullopt);
    // Clearing raises the event once with the new balance 0, so listeners can follow the reset.
    // The addition above came before the subscription and is not in the list.
    EXPECT_EQ(soft, std::vector<int>{0});
    EXPECT_EQ(blocks, 1);

    storage->Save();
    EXPECT_TRUE(folder.Files().empty()) << "the changes made before the delete are gone too";
    EXPECT_TRUE(folder.Load()->isFirstLaunch());
}

// ---- Failed writes -------------------------------------------------------------

TEST(GameDataStorageFailure, AFailedWriteKeepsItsGroupsForTheNextSave) {
    PlayerDataFolder folder;
    auto storage = folder.Load();
    storage->CompleteLevel(4);
    storage->SetMusicEnabled(false);

    // A regular file where the folder was: nothing can be written.
    std::filesystem::remove_all(folder.path());
    // A file in the folder's place makes the writes fail for a privileged user too, whom missing
    // write permission would not stop.
    engine::testing::WriteRaw(folder.path(), "in the way");
    {
        LogCapture log;
        storage->Save();
        EXPECT_GT(log.Count(LogLevel::Error, "GameDataStorage.Save"), 0u);
    }
    EXPECT_TRUE(storage->isDirty());

    // With the obstacle gone the save has to create the folder again. The two changed values must
    // come from the marks kept after the failure, as no mutator is called in between.
    std::filesystem::remove(folder.path());
    storage->Save();
    EXPECT_FALSE(storage->isDirty());
    EXPECT_EQ(folder.Read("campaign_completed_levels_count"), "4");
    EXPECT_EQ(folder.Read("settings_is_music_enabled"), "False");
    EXPECT_FALSE(folder.Has("inventory_soft_currency")) << "only the groups of the failed save";
}

// ---- A store that answers later ------------------------------------------------

/// Keeps every request's callback until the test answers it.
class DeferredStore : public DataStorage::IDataStorageModule {
public:
    // The store reports itself ready at once, so the answer to the read is what keeps the storage
    // waiting.
    bool isInitialized() const override { return true; }
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void ForceSetQueuedData() override {}
    void Get(const std::string&, GetCallback) override {}
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override {
        // The keys are captured by copy because the caller's list may be gone when the test
        // answers. The answer follows the order of the request, and a key the test did not supply
        // becomes an empty value, as for a missing file.
        pendingGet = [keys, onComplete](std::map<std::string, std::string> stored) {
            std::vector<Value> values;
            for (const auto& key : keys) values.push_back(stored.count(key) ? Value(stored[key]) : Value());
            onComplete(values);
        };
    }
    void Set(const std::string&, const Value&, CompletionCallback) override {}
    void Set(const std::vector<std::string>& keys, const std::vector<Value>&, CompletionCallback onComplete) override {
        // Keys and callbacks are appended together, so the same index in both lists refers to the
        // same save.
        setKeys.push_back(keys);
        pendingSets.push_back(std::move(onComplete));
    }
    void Delete(const std::string&, CompletionCallback) override {}
    // The completion is dropped, so what the test sees after DeleteAll has to be in place without
    // waiting for the store.
    void Delete(const std::vector<std::string>&, CompletionCallback) override { ++deletes; }

    std::function<void(std::map<std::string, std::string>)> pendingGet;
    std::vector<std::vector<std::string>> setKeys;
    std::vector<CompletionCallback> pendingSets;
    int deletes = 0;
};

TEST(GameDataStorageAsync, LoadEndsWhenTheStoreAnswersAndLateAnswersAreSafe) {
    auto store = std::make_shared<DeferredStore>();
    auto storage = std::make_unique<GameDataStorage>(store, PlayerDataFolder::WithVersion());
    int completions = 0;
    storage->Initialize([&] { ++completions; });
    // A second call while the load is still under way must have its callback kept too. Both run on
    // the one answer, hence the count of 2 below.
    storage->Initialize([&] { ++completions; });
    EXPECT_FALSE(storage->isInitialized());
    EXPECT_EQ(completions, 0);

    // A language chosen while the answer is on its way adds a settings key,
    // but the answer is read by the keys that were asked for.
    storage->SelectLanguage("de");
    // Keys left out here, such as the music flag, reach the storage as empty values and keep their
    // defaults. If the values were matched against a key list rebuilt after the language was
    // chosen, they could land on the wrong keys.
    store->pendingGet({{"game_version", "1.3.0"},
                       {"settings_is_sounds_enabled", "False"},
                       {"garage_current_vehicle", WORKED_EXAMPLE},
                       {"inventory_soft_currency", "9"}});
    EXPECT_TRUE(storage->isInitialized());
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(storage->isSoundsEnabled());
    EXPECT_EQ(storage->currentVehicle(), WORKED_EXAMPLE);
    EXPECT_EQ(storage->softCurrency(), 9);
    storage->Save();

    // A failure reported after DeleteAll does not bring the emptied groups back.
    storage->CompleteLevel(1);
    storage->Save();
    storage->DeleteAll();
    // Normally a failed save marks its groups again. Here DeleteAll has emptied them in the
    // meantime, and marking them would make the next save write defaults into a store that was
    // meant to stay empty.
    store->pendingSets.back()(false);
    EXPECT_FALSE(storage->isDirty());

    // A failure reported after a later change marks the failed group again.
    storage->SetSoundsEnabled(false);
    storage->Save();
    storage->CompleteLevel(2);
    // The settings save was still open when the campaign was marked. Its failure must add the
    // settings to the marks and leave the campaign mark alone, so the next save carries both
    // groups. No language key is among them, because DeleteAll cleared the chosen language.
    store->pendingSets.back()(false);
    storage->Save();
    EXPECT_EQ(store->setKeys.back(),
              (std::vector<std::string>{"game_version", "settings_is_music_enabled", "settings_is_sounds_enabled",
                                        "campaign_completed_levels_count"}));

    // Answers that come after the storage is gone are dropped.
    auto callback = store->pendingSets.back();
    // The copied callback outlives the storage. It must notice that its owner is gone, since
    // touching the destroyed object would be undefined behaviour.
    storage.reset();
    callback(false);
}

TEST(GameDataStorageAsync, AStoreAnsweringTooFewValuesReadsTheRestAsNone) {
    class ShortStore : public DeferredStore {
    public:
        using DeferredStore::Get;
        // Answers inside the call itself and with two values only. They belong to the first two
        // keys asked for, the version and the music flag, so the launch is not a first one and the
        // music is off. The remaining keys must read as none instead of being taken from beyond
        // the end of the list.
        void Get(const std::vector<std::string>&, GetListCallback onComplete) override {
            onComplete({Value("1.2.0"), Value("False")});
        }
    };
    LogCapture log;
    GameDataStorage storage(std::make_shared<ShortStore>());
    storage.Initialize();
    EXPECT_TRUE(storage.isInitialized());
    EXPECT_FALSE(storage.isMusicEnabled());
    EXPECT_FALSE(storage.isFirstLaunch());
    EXPECT_GT(log.Count(LogLevel::Error, "answered 2 values"), 0u);
}

// ---- Text conventions ------------------------------------------------------------

TEST(GameDataStorageText, JoinSplitAndPairs) {
    EXPECT_EQ(GameDataStorage::JoinList({}), "");
    EXPECT_EQ(GameDataStorage::JoinList({"1"}), "1");
    EXPECT_EQ(GameDataStorage::JoinList({"1", "2", "5"}), "1;2;5");
    EXPECT_EQ(GameDataStorage::SplitList(std::nullopt), std::vector<std::string>{});
    EXPECT_EQ(GameDataStorage::SplitList("1;;2;"), (std::vector<std::string>{"1", "2"}));

    EXPECT_EQ(GameDataStorage::ParseData(std::nullopt).size(), 0u);
    // A piece needs exactly one equals sign, so c and d=1=2 are skipped. An empty key is allowed,
    // and of two entries for a the later one wins. Empty pieces are passed over.
    EXPECT_EQ(GameDataStorage::ParseData("a=1;;b=2;c;d=1=2;=e;a=3"),
              (std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}, {"", "e"}}));
    EXPECT_EQ(GameDataStorage::SerializeData(std::map<std::string, std::string>{{"a", "1"}, {"b", ""}}), "a=1;b=");
    // Pairs come out in the map's key order, not in the order they were given, and there is no
    // semicolon after the last one.
    EXPECT_EQ(GameDataStorage::SerializeData(std::map<int, int>{{3, -4}, {1, 2}}), "1=2;3=-4");
    EXPECT_EQ(GameDataStorage::SerializeData(std::map<int, int>{}), "");

    std::optional<bool> flag;
    // A failed parse leaves the target as it was, here without a value. Callers can thus hold a
    // default in it beforehand.
    EXPECT_FALSE(GameDataStorage::TryToParseBool(flag, "maybe"));
    EXPECT_EQ(flag, std::nullopt);
    EXPECT_TRUE(GameDataStorage::TryToParseBool(flag, " false "));
    EXPECT_EQ(flag, false);
}

TEST(GameDataStorageText, DatesParseOnlyWhenWhole) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;  // as DateTime::ToString writes it
    };
    // A date alone means midnight, seconds may be left out, and a space or T may part date and
    // time. The date must exist, so 29 February passes in 2024 but not in 2023. Hour 24 and a
    // month of one digit are refused.
    const std::vector<Case> cases{
        {"2024-02-29", "2024-02-29 00:00:00"},
        {" 2024-02-29 13:05 ", "2024-02-29 13:05:00"},
        {"2024-02-29T13:05:09", "2024-02-29 13:05:09"},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-01 24:00", std::nullopt},
        {"2024-1-01", std::nullopt},
        {"2024-01-01x13:00", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<Time::DateTime> value;
        EXPECT_EQ(GameDataStorage::TryToParseDatetime(value, c.text), c.expected.has_value());
        // Checks the value along with the result, so a refused text must not leave a half-read
        // date behind.
        EXPECT_EQ(value ? std::optional<std::string>(value->ToString()) : std::nullopt, c.expected);
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::GameData
