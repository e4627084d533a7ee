// The real player from its own start-up scene, headless, with the game's
// assets and a fresh data folder: every service starts, the first launch
// goes to level 1 and a later one, with a completed level, to the editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Player.hpp"
#include "engine/io/TempDir.hpp"
#include "framework/Common/GameContext.hpp"

namespace {

using engine::testing::ReadRaw;

struct PlayerRun {
    int code = -1;
    std::string err;
    std::string log;
};

class StartupSequence : public ::testing::Test {
protected:
    // Covers a run that leaves Play through an exception, before Play's own UnbindAll. gtest
    // destroys the fixture after each test, so bindings do not reach the next one.
    ~StartupSequence() override { Tavelic::GameContext::UnbindAll(); }

    // Every call in a test uses the same data folder, so a second call acts as a later launch by
    // the same player. The log file is numbered per call (log0, log1), which keeps the errors of
    // one run out of the next one's list.
    PlayerRun Play(int frames) {
        std::ostringstream out, err;
        const std::string logFile = tmp / ("log" + std::to_string(_runs++));
        PlayerRun r;
        r.code = haulstead::RunPlayer({"--headless", "--frames", std::to_string(frames), "--assets",
                                       HAULSTEAD_ASSETS_DIR, "--data-dir", tmp / "data", "--log-file", logFile},
                                      out, err);
        // The run's scene services are gone; nothing may find them any more.
        Tavelic::GameContext::UnbindAll();
        r.err = err.str();
        r.log = ReadRaw(logFile);
        return r;
    }
    std::string Stored(const std::string& key) const { return ReadRaw(tmp / ("data/data_storage/" + key + ".data")); }
    /// Level numbers of the "level_start" events so far.
    std::vector<std::string> LevelStarts() const {
        std::vector<std::string> starts;
        std::istringstream lines(ReadRaw(tmp / "data/analytics.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"level_start\"") == std::string::npos) continue;
            // The number is cut out as text, without parsing the JSON. In `"level_number":1,` the
            // key is 15 characters long, so the value starts at `at` + 15 and stops before the
            // next comma or brace, giving "1". Results are therefore compared as strings.
            const std::string key = "\"level_number\":";
            std::size_t at = line.find(key);
            if (at == std::string::npos) continue;
            std::size_t end = line.find_first_of(",}", at);
            starts.push_back(line.substr(at + key.size(), end - at - key.size()));
        }
        return starts;
    }
    // rfind with position 0 can match only at the start of a line, so a line that merely mentions
    // "Error: " further on is not counted.
    static std::vector<std::string> ErrorLines(const std::string& log) {
        std::vector<std::string> errors;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Error: ", 0) == 0) errors.push_back(line);
        return errors;
    }

    engine::testing::TempDir tmp;

private:
    int _runs = 0;
};

TEST_F(StartupSequence, FirstLaunchReachesLevelOneAndALaterLaunchTheEditor) {
    PlayerRun first = Play(240);
    ASSERT_EQ(first.code, 0) << first.err;
    // Comparing with an empty list, rather than testing for emptiness, makes gtest print the
    // offending lines on failure.
    EXPECT_EQ(ErrorLines(first.log), std::vector<std::string>{}) << first.log;
    EXPECT_EQ(LevelStarts(), std::vector<std::string>{"1"});
    // The first scene change saved the first-launch data.
    EXPECT_FALSE(Stored("garage_current_vehicle").empty());
    EXPECT_EQ(Stored("inventory_unlocked_blocks"), "2;4");
    EXPECT_FALSE(Stored("game_version").empty());

    // Written between the two runs, this makes the next launch see a player with one completed
    // level without having to play it.
    engine::testing::WriteRaw(tmp / "data/data_storage/campaign_completed_levels_count.data", "1");
    PlayerRun later = Play(120);
    ASSERT_EQ(later.code, 0) << later.err;
    EXPECT_EQ(ErrorLines(later.log), std::vector<std::string>{}) << later.log;
    // The list covers the events of both runs. The single "1" comes from the first launch, and a
    // level started by the second would add another entry.
    EXPECT_EQ(LevelStarts(), std::vector<std::string>{"1"}) << "the editor load sends no level event";
}

TEST_F(StartupSequence, StoredVehicleThatCannotBeBuiltIsReplacedAndWrittenBack) {
    // No run has created the storage folder yet, so it is made here and filled before the only
    // launch.
    std::filesystem::create_directories(tmp / "data/data_storage");
    engine::testing::WriteRaw(tmp / "data/data_storage/game_version.data", "1.2.0");
    engine::testing::WriteRaw(tmp / "data/data_storage/campaign_completed_levels_count.data", "2");
    engine::testing::WriteRaw(tmp / "data/data_storage/garage_current_vehicle.data",
                              "blocks=5_-1,1_2;block_joints=5_0_1_0;");
    PlayerRun r = Play(60);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> errors = ErrorLines(r.log);
    // Exactly one error is allowed: the report about the vehicle, with no follow-up errors. The
    // ASSERT also protects the access to errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << r.log;
    EXPECT_NE(errors[0].find("stored vehicle"), std::string::npos);
    const std::string stored = Stored("garage_current_vehicle");
    // The value written above begins with "blocks=5_", so this prefix proves that the file was
    // rewritten. Only the start is compared, which leaves the rest of the replacement vehicle
    // open.
    EXPECT_EQ(stored.rfind("blocks=0_1,", 0), 0u) << stored;
}

}  // namespace
