// Level 1 played through the real player, headless, from a fresh data
// folder: the pointer holds the level window's on-screen drive button (a
// press through the UI event system, not a key) until the cargo is
// delivered, the level-completed window pays and records the level, and its
// exit button leads to the editor. Left alone, the level never completes.

#include "app/Player.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/TempDir.hpp"

namespace haulstead {
namespace {

namespace fs = std::filesystem;

// The player's headless screen is 1280 x 720; the screens are laid out for
// 1920 x 1080, so every reference point is scaled by 2/3 (y from the bottom).
// Accelerate: the lower left corner's second button, centred at (415, 155).
constexpr const char* DRIVE_BUTTON = "277 103";
// The level-completed window's exit button, centred at (960, 220).
constexpr const char* EXIT_BUTTON = "640 147";

constexpr int PRESS_FRAME = 120;
constexpr int RELEASE_FRAME = PRESS_FRAME + 60 * 45;  // 45 s of holding is plenty
constexpr int EXIT_FRAME = RELEASE_FRAME + 20;
constexpr int LAST_FRAME = EXIT_FRAME + 240;

using engine::testing::TempDir;
std::string ReadFile(const std::string& path) { return engine::testing::ReadRaw(path); }
void WriteFile(const std::string& path, const std::string& text) { engine::testing::WriteRaw(path, text); }

/// The names of the analytics events of a run, in order.
std::vector<std::string> Events(const std::string& dataDir) {
    std::vector<std::string> names;
    std::istringstream lines(ReadFile(dataDir + "/analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
}

class FirstLevelPlaythrough : public ::testing::Test {
protected:
    /// One headless run of the real game; returns the log.
    std::string Play(const std::string& name, const std::string& input, int frames) {
        const std::string inputFile = _tmp / (name + ".input");
        WriteFile(inputFile, input);
        _dataDir = _tmp / (name + "-data");
        const std::string logFile = _tmp / (name + ".log");
        std::vector<std::string> args = {
            "--headless", "--frames", std::to_string(frames), "--assets", HAULSTEAD_ASSETS_DIR, "--data-dir", _dataDir,
            "--input",    inputFile,  "--log-file",           logFile,    "--language",         "en"};
        std::ostringstream out, err;
        EXPECT_EQ(RunPlayer(args, out, err), EXIT_OK) << err.str();
        return ReadFile(logFile);
    }
    std::string Stored(const std::string& key) const { return ReadFile(_dataDir + "/data_storage/" + key + ".data"); }
    bool IsStored(const std::string& key) const { return fs::exists(_dataDir + "/data_storage/" + key + ".data"); }

    /// Level 1's record of the campaign.
    static nlohmann::json LevelOne() {
        auto balance = nlohmann::json::parse(
            ReadFile(std::string(HAULSTEAD_ASSETS_DIR) + "/Config/GameBalanceProvider.asset.json"));
        return balance.at("fields").at("_campaignLevels").at(0);
    }

    TempDir _tmp;
    std::string _dataDir;
};

/// Press and hold the drive button, then (optionally) press the exit button.
std::string DriveInput(bool pressExit) {
    std::ostringstream input;
    input << PRESS_FRAME - 1 << " mouse_move " << DRIVE_BUTTON << "\n"
          << PRESS_FRAME << " mouse_down 0\n"
          << RELEASE_FRAME << " mouse_up 0\n";
    if (pressExit)
        input << EXIT_FRAME - 1 << " mouse_move " << EXIT_BUTTON << "\n"
              << EXIT_FRAME << " mouse_down 0\n"
              << EXIT_FRAME + 2 << " mouse_up 0\n";
    return input.str();
}

TEST_F(FirstLevelPlaythrough, HoldingTheDriveButtonDeliversTheCargoAndTheExitLeadsToTheEditor) {
    // Without the exit: the delivery is paid and recorded, and the first-level
    // step is still only in memory (it is saved by the next scene change).
    std::string log = Play("stay", DriveInput(false), LAST_FRAME);
    EXPECT_EQ(Events(_dataDir), (std::vector<std::string>{"level_start", "level_complete"})) << log;
    EXPECT_EQ(Stored("campaign_completed_levels_count"), "1");
    EXPECT_FALSE(IsStored("tutorial_completed_steps") &&
                 Stored("tutorial_completed_steps").find("first_level_deliver_cargo") != std::string::npos);

    log = Play("drive", DriveInput(true), LAST_FRAME);

    // The level started and was completed once, by the level-completed window.
    EXPECT_EQ(Events(_dataDir), (std::vector<std::string>{"level_start", "level_complete"})) << log;

    // The window's bookkeeping reached the disk: reward, record and unlocks.
    const nlohmann::json level = LevelOne();
    EXPECT_EQ(Stored("inventory_soft_currency"), std::to_string(level.at("softCurrencyReward").get<int>()));
    EXPECT_EQ(Stored("campaign_completed_levels_count"), "1");
    std::vector<std::string> unlocked;
    {
        std::istringstream list(Stored("inventory_unlocked_blocks"));
        for (std::string item; std::getline(list, item, ';');) unlocked.push_back(item);
    }
    ASSERT_FALSE(level.at("unlockBlocks").empty());
    for (const auto& type : level.at("unlockBlocks"))
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), std::to_string(type.get<int>())), unlocked.end())
            << "block " << type << " not unlocked: " << Stored("inventory_unlocked_blocks");

    // The exit led to a scene change (it saved the first-level step) that
    // started no level: the vehicle editor, loaded without a complaint.
    EXPECT_NE(Stored("tutorial_completed_steps").find("first_level_deliver_cargo"), std::string::npos) << log;
    EXPECT_EQ(log.find("GameController.LoadVehicleEditor"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

TEST_F(FirstLevelPlaythrough, LeftAloneTheLevelDoesNotCompleteInSixtySeconds) {
    const std::string log = Play("idle", "", 60 * 62);
    EXPECT_EQ(Events(_dataDir), (std::vector<std::string>{"level_start"})) << log;
    EXPECT_FALSE(IsStored("campaign_completed_levels_count") && Stored("campaign_completed_levels_count") != "0");
    EXPECT_FALSE(IsStored("inventory_soft_currency") && Stored("inventory_soft_currency") != "0");
}

}  // namespace
}  // namespace haulstead
