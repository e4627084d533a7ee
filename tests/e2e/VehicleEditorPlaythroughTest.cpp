// The vehicle editor through the real player, headless, with scripted
// pointer input through the UI: from a data folder with level 1 completed
// the editor opens; a part dragged out of the panel snaps to a free point
// and is paid for and saved; the remover takes a part off for a full
// refund; Play starts level 2 with the vehicle as edited. Each step is its
// own run over the same data folder, so what it saved is checked on disk.
//
// The runs are deterministic (fixed frame time, 1280 x 720): the pointer
// positions below are where the parts and buttons are drawn. The editor
// frames the vehicle it loads, so the points move with each vehicle.

#include "app/Player.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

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

// The balance's start vehicle: a base, two connectors and two hubs on wheels.
constexpr const char* START_VEHICLE =
    "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;"
    "wheel_joints=2_0_0,4_0_1;";
// ...with a connector (block 5) standing on the base's top point (point 2).
constexpr const char* WITH_MAST =
    "blocks=0_1,1_4,2_2,3_4,4_2,5_4;wheels=0_1,1_1;block_joints=0_0_1_0,0_1_3_1,0_2_5_0,1_1_2_0,3_0_4_1;"
    "wheel_joints=2_0_0,4_0_1;";
// ...and a second connector (block 6) on top of the first.
constexpr const char* WITH_TALL_MAST =
    "blocks=0_1,1_4,2_2,3_4,4_2,5_4,6_4;wheels=0_1,1_1;"
    "block_joints=0_0_1_0,0_1_3_1,0_2_5_0,1_1_2_0,3_0_4_1,5_1_6_0;wheel_joints=2_0_0,4_0_1;";
constexpr int START_BALANCE = 500;
constexpr int CONNECTOR_PRICE = 10;

// Screen points (pixels, y up). Panel: the remover, then the unlocked items
// in unlock order (hub, connector, ...). The drag point floats 200 px above
// the pointer, so the pointer ends 200 px below where the part should go.
constexpr const char* REMOVER_ITEM = "97 102";
constexpr const char* CONNECTOR_ITEM = "405 100";
constexpr const char* PLAY_BUTTON = "1073 85";

using engine::testing::TempDir;
std::string ReadFile(const std::string& path) { return engine::testing::ReadRaw(path); }
void WriteFile(const std::string& path, const std::string& text) { engine::testing::WriteRaw(path, text); }

/// Press on `from`, go up out of the panel, then on to `to` and hold there
/// (the part snaps, then turns green), then release.
std::string DragScript(const std::string& from, int toX, int toY) {
    std::istringstream f(from);
    int x = 0, y = 0;
    f >> x >> y;
    std::ostringstream s;
    s << "40 mouse_move " << x << " " << y << "\n"
      << "41 mouse_down 0\n";
    // Straight up first: the item tells a take from a scroll by the first movement.
    for (int i = 1; i <= 3; ++i) s << 42 + i << " mouse_move " << x << " " << y + 20 * i << "\n";
    for (int i = 1; i <= 6; ++i)
        s << 45 + i << " mouse_move " << x + (toX - x) * i / 6 << " " << (y + 60) + (toY - y - 60) * i / 6 << "\n";
    s << "66 mouse_up 0\n";
    return s.str();
}

class VehicleEditorPlaythrough : public ::testing::Test {
protected:
    VehicleEditorPlaythrough() {
        // A player who has completed level 1 and never placed a part.
        fs::create_directories(Data("data_storage"));
        Store("game_version", "1.2.0");
        Store("campaign_completed_levels_count", "1");
        Store("inventory_soft_currency", std::to_string(START_BALANCE));
        Store("inventory_unlocked_blocks", "2;4;3;7");
        Store("inventory_unlocked_wheels", "1;2");
        Store("garage_current_vehicle", START_VEHICLE);
        Store("tutorial_completed_steps", "first_level_deliver_cargo");
    }

    /// One headless run of the real game over the shared data folder; returns the log.
    std::string Play(const std::string& name, const std::string& input, int frames,
                     std::vector<std::string> extra = {}) {
        const std::string inputFile = _tmp / (name + ".input");
        WriteFile(inputFile, input);
        const std::string logFile = _tmp / (name + ".log");
        std::vector<std::string> args = {
            "--headless", "--frames", std::to_string(frames), "--assets", HAULSTEAD_ASSETS_DIR, "--data-dir", Data(""),
            "--input",    inputFile,  "--log-file",           logFile,    "--language",         "en"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out, err;
        EXPECT_EQ(RunPlayer(args, out, err), EXIT_OK) << err.str();
        return ReadFile(logFile);
    }
    std::string Data(const std::string& name) const { return _tmp / ("data/" + name); }
    void Store(const std::string& key, const std::string& value) const {
        WriteFile(Data("data_storage/" + key + ".data"), value);
    }
    std::string Stored(const std::string& key) const { return ReadFile(Data("data_storage/" + key + ".data")); }
    int Balance() const { return std::stoi(Stored("inventory_soft_currency")); }

    /// The level numbers of the run's "level_start" events.
    std::vector<int> LevelStarts() const {
        std::vector<int> levels;
        std::istringstream lines(ReadFile(Data("analytics.jsonl")));
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            auto event = nlohmann::json::parse(line);
            if (event.at("name") == "level_start") levels.push_back(event.at("params").at("level_number").get<int>());
        }
        return levels;
    }
    static std::vector<std::string> Errors(const std::string& log) {
        std::vector<std::string> errors;
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("Error", 0) == 0) errors.push_back(line);
        return errors;
    }

    TempDir _tmp;
};

TEST_F(VehicleEditorPlaythrough, PlaceAPartRemoveAPartAndPlayTheNextLevel) {
    // The connector goes onto the base's free top point (drawn at 640, 468).
    std::string log = Play("place", DragScript(CONNECTOR_ITEM, 640, 311), 90);
    EXPECT_TRUE(Errors(log).empty()) << log;
    EXPECT_EQ(Stored("garage_current_vehicle"), WITH_MAST);
    EXPECT_EQ(Balance(), START_BALANCE - CONNECTOR_PRICE);
    // Taking a block out of the panel also completed the editor's hint.
    EXPECT_EQ(Stored("tutorial_completed_steps"), "first_level_deliver_cargo;vehicle_editor_add_block");

    // A second connector onto the first one's free end (now drawn at 640, 505).
    log = Play("place-again", DragScript(CONNECTOR_ITEM, 640, 348), 90);
    EXPECT_TRUE(Errors(log).empty()) << log;
    ASSERT_EQ(Stored("garage_current_vehicle"), WITH_TALL_MAST);
    ASSERT_EQ(Balance(), START_BALANCE - 2 * CONNECTOR_PRICE);

    // The remover onto the top connector (drawn at 640, 505): it goes, paid back in full.
    log = Play("remove", DragScript(REMOVER_ITEM, 640, 305), 90);
    EXPECT_TRUE(Errors(log).empty()) << log;
    EXPECT_EQ(Stored("garage_current_vehicle"), WITH_MAST);
    EXPECT_EQ(Balance(), START_BALANCE - CONNECTOR_PRICE);

    // Play names the first level not yet completed and starts it.
    std::ostringstream play;
    play << "40 mouse_move " << PLAY_BUTTON << "\n41 mouse_down 0\n43 mouse_up 0\n";
    log = Play("play", play.str(), 300);
    EXPECT_EQ(LevelStarts(), std::vector<int>{2});
    EXPECT_TRUE(Errors(log).empty()) << log;
    // The level reads the vehicle as the editor left it.
    EXPECT_EQ(Stored("garage_current_vehicle"), WITH_MAST);
}

TEST_F(VehicleEditorPlaythrough, TheShopsAdvertisementPaysOnceItHasRunAndTheBalanceIsSaved) {
    // Shop button (1096, 652), then the watch-ad button (727, 283). Headless,
    // the simulated advertisement closes by itself after two seconds.
    const std::string input =
        "40 mouse_move 1096 652\n41 mouse_down 0\n43 mouse_up 0\n"
        "60 mouse_move 727 283\n61 mouse_down 0\n63 mouse_up 0\n";
    Play("short", input, 90);
    EXPECT_EQ(Balance(), START_BALANCE);  // still under way when the run ended
    const std::string log = Play("shop", input, 300);
    EXPECT_EQ(Balance(), START_BALANCE + 100) << log;
}

TEST_F(VehicleEditorPlaythrough, TheCheatsOptionShowsTheEditorsCheatsButton) {
    // Cheats button (983, 650), then +1000 (967, 433), then close (640, 100).
    const std::string input =
        "40 mouse_move 983 650\n41 mouse_down 0\n43 mouse_up 0\n"
        "60 mouse_move 967 433\n61 mouse_down 0\n63 mouse_up 0\n"
        "80 mouse_move 640 100\n81 mouse_down 0\n83 mouse_up 0\n";
    Play("no-cheats", input, 100);
    EXPECT_EQ(Balance(), START_BALANCE);
    Play("cheats", input, 100, {"--cheats"});
    EXPECT_EQ(Balance(), START_BALANCE + 1000);
}

TEST_F(VehicleEditorPlaythrough, TheCheatsOptionShowsTheLevelsCheatsButton) {
    // A first launch goes straight to level 1. Its cheats button (69, 654),
    // then +1000 and close as above.
    fs::remove_all(Data("data_storage"));
    const std::string input =
        "150 mouse_move 69 654\n151 mouse_down 0\n153 mouse_up 0\n"
        "170 mouse_move 967 433\n171 mouse_down 0\n173 mouse_up 0\n"
        "190 mouse_move 640 100\n191 mouse_down 0\n193 mouse_up 0\n";
    Play("level-cheats", input, 210, {"--cheats"});
    EXPECT_EQ(LevelStarts(), std::vector<int>{1});
    EXPECT_EQ(Balance(), 1000);
}

}  // namespace
}  // namespace haulstead
