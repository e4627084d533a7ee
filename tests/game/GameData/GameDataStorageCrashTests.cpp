// A saving process killed at random moments must leave every player-data
// file holding either its previous or its new value, never a torn or empty
// one, and the next launch must load what is there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"

namespace Tavelic::Haulstead::GameData {
namespace {

using Testing::PlayerDataFolder;

constexpr int ROUNDS = 40;
constexpr const char* VEHICLE_PREFIX = "blocks=0_1;n=";

std::string VehicleOf(int iteration) { return VEHICLE_PREFIX + std::to_string(iteration) + ";"; }

/// Runs in the child: saves a new set of values in a loop until it is killed.
/// Iteration i stores i as both balances, the completed-level count and in
/// the vehicle text, so a torn save shows as values of different iterations.
[[noreturn]] void SaveUntilKilled(const PlayerDataFolder& folder, int readyPipe) {
    engine::Log::SetConsoleEnabled(false);
    auto storage = folder.Load();
    storage->UnlockBlock(Static::BlockType::Hub);
    storage->UnlockWheel(Static::WheelType::Small);
    storage->CompleteTutorialStep("step");
    int iteration = storage->softCurrency();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool announced = false;
    while (std::chrono::steady_clock::now() < deadline) {
        ++iteration;
        storage->SetMusicEnabled(iteration % 2 == 0);
        storage->SetSoundsEnabled(iteration % 2 != 0);
        storage->SetCurrentVehicle(VehicleOf(iteration));
        storage->AddSoftCurrency(iteration - storage->softCurrency());
        storage->AddHardCurrency(iteration - storage->hardCurrency());
        storage->CompleteLevel(iteration);
        storage->Save();
        if (!announced) {
            char byte = 1;
            if (::write(readyPipe, &byte, 1) != 1) ::_exit(3);
            announced = true;
        }
    }
    ::_exit(0);  // never killed: the parent reports it
}

std::optional<int> NumberIn(const std::map<std::string, std::string>& files, const std::string& key) {
    auto it = files.find(key + ".data");
    if (it == files.end()) return std::nullopt;
    return std::stoi(it->second);
}

/// A killed process loses nothing that reached the page cache, so the
/// memory file system shows the same outcomes as a disk, without the wait
/// for each write to reach the disk.
std::string FastTemporaryFolder() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
}

TEST(GameDataStorageCrash, KilledWhileSavingLeavesEveryFileOldOrNew) {
    PlayerDataFolder folder(FastTemporaryFolder());
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    std::map<std::string, int> lastSeen;  // per file, the iteration it held after the previous kill
    int tornSaves = 0;                    // kills that landed inside a save (for the record)

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            SaveUntilKilled(folder, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saver died before its first save";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended on its own";

        // Every value file is whole: non-empty and well formed.
        std::map<std::string, std::string> files;
        for (const auto& [name, bytes] : folder.Files()) {
            if (!name.ends_with(".data")) continue;  // a writer's temporary
            EXPECT_FALSE(bytes.empty()) << name;
            files[name] = bytes;
        }
        ASSERT_EQ(files.size(), 10u) << "the first save has completed, so every key but the language has a file";
        EXPECT_EQ(files["game_version.data"], "1.2.0");
        EXPECT_EQ(files["inventory_unlocked_blocks.data"], "2");
        EXPECT_EQ(files["inventory_unlocked_wheels.data"], "1");
        EXPECT_EQ(files["tutorial_completed_steps.data"], "step");
        for (const char* flag : {"settings_is_music_enabled.data", "settings_is_sounds_enabled.data"})
            EXPECT_TRUE(files[flag] == "True" || files[flag] == "False") << files[flag];

        const std::string& vehicle = files["garage_current_vehicle.data"];
        ASSERT_TRUE(vehicle.starts_with(VEHICLE_PREFIX) && vehicle.ends_with(";")) << vehicle;
        std::map<std::string, int> iterations{
            {"garage", std::stoi(vehicle.substr(std::string(VEHICLE_PREFIX).size()))},
            {"soft", *NumberIn(files, "inventory_soft_currency")},
            {"hard", *NumberIn(files, "inventory_hard_currency")},
            {"campaign", *NumberIn(files, "campaign_completed_levels_count")},
        };
        // One save writes these keys in this order, so a kill inside it
        // leaves a prefix at the new iteration and the rest at the old one.
        EXPECT_GE(iterations["garage"], iterations["soft"]);
        EXPECT_GE(iterations["soft"], iterations["hard"]);
        EXPECT_GE(iterations["hard"], iterations["campaign"]);
        EXPECT_LE(iterations["garage"] - iterations["campaign"], 1);
        if (iterations["garage"] != iterations["campaign"]) ++tornSaves;
        for (const auto& [name, iteration] : iterations) {
            EXPECT_GE(iteration, lastSeen[name]) << name << " went back";
            lastSeen[name] = iteration;
        }

        // The next launch reads it.
        auto storage = folder.Load();
        EXPECT_FALSE(storage->isFirstLaunch());
        EXPECT_EQ(storage->currentVehicle(), vehicle);
        EXPECT_EQ(storage->completedLevelsCount(), iterations["campaign"]);
        if (HasFatalFailure() || HasFailure()) break;
    }
    EXPECT_GE(lastSeen["campaign"], ROUNDS) << "every round saved at least once";
    RecordProperty("torn_saves", tornSaves);
}

}  // namespace
}  // namespace Tavelic::Haulstead::GameData
