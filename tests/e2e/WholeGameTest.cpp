// The whole game through the real player executable, headless, with nothing
// but pointer input on the screens: first launch and the first-level hint,
// level 1 won, the editor and its add-block hint, the level 2 reference
// vehicle bought and placed part by part out of the blocks panel, level 2
// won with the on-screen drive button, the shop's rewarded advertisement,
// both sound switches turned off, and a last start that finds all of it
// kept. Each step is its own process over one data folder (its input file
// in tests/data/wholegame ends with a quit); after each, the data folder is
// checked against what the screens of that run showed (screenshots, log,
// analytics).
//
// Runs are deterministic (--headless --fixed-delta, 1280 x 720); the input
// files name the screen points they press.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/TempDir.hpp"

namespace haulstead {
namespace {

namespace fs = std::filesystem;
using engine::testing::ReadRaw;
using engine::testing::TempDir;

const std::string INPUTS = std::string(HAULSTEAD_TEST_DATA) + "/wholegame";
const std::string CAMPAIGN = std::string(HAULSTEAD_TEST_DATA) + "/campaign";

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    for (const std::string& n : Split(text, '_')) numbers.push_back(std::stoi(n));
    return numbers;
}

/// A vehicle text written out from the Base, depth first in point order, so
/// two texts of the same vehicle compare equal whatever ids the editor gave
/// its parts: "type(point>childPoint:child ... wMount=wheelType ...)".
std::string CanonicalVehicle(const std::string& text) {
    std::map<std::string, std::vector<std::string>> sections;
    for (const std::string& section : Split(Trimmed(text), ';')) {
        const auto eq = section.find('=');
        if (eq == std::string::npos) return "malformed: " + text;
        sections[section.substr(0, eq)] = Split(section.substr(eq + 1), ',');
    }
    std::map<int, int> blockType, wheelType;
    for (const std::string& b : sections["blocks"]) blockType[Numbers(b).at(0)] = Numbers(b).at(1);
    for (const std::string& w : sections["wheels"]) wheelType[Numbers(w).at(0)] = Numbers(w).at(1);
    // block -> point -> (other block, other point); block -> mount -> wheel type
    std::map<int, std::map<int, std::pair<int, int>>> links;
    for (const std::string& j : sections["block_joints"]) {
        const std::vector<int> n = Numbers(j);
        links[n.at(0)][n.at(1)] = {n.at(2), n.at(3)};
        links[n.at(2)][n.at(3)] = {n.at(0), n.at(1)};
    }
    std::map<int, std::map<int, int>> mounts;
    for (const std::string& j : sections["wheel_joints"]) {
        const std::vector<int> n = Numbers(j);
        mounts[n.at(0)][n.at(1)] = wheelType.at(n.at(2));
    }
    std::set<int> visited;
    std::function<std::string(int)> write = [&](int block) {
        visited.insert(block);
        std::string out = std::to_string(blockType.at(block)) + "(";
        for (const auto& [point, other] : links[block]) {
            if (visited.count(other.first)) continue;
            out += std::to_string(point) + ">" + std::to_string(other.second) + ":" + write(other.first) + " ";
        }
        for (const auto& [mount, type] : mounts[block])
            out += "w" + std::to_string(mount) + "=" + std::to_string(type) + " ";
        return out + ")";
    };
    return write(0);
}

struct Pixel {
    int r = 0, g = 0, b = 0;
    bool green() const { return g > r + 50 && g > b + 40; }
    int sum() const { return r + g + b; }
};
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

/// One screenshot; points are in screen pixels from the top left, as an
/// image viewer shows them.
class Shot {
public:
    explicit Shot(const std::string& file) : _file(file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() { SDL_FreeSurface(_surface); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    bool loaded() const { return _surface != nullptr; }
    Pixel At(int x, int y) const {
        if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return {};
        const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    std::string _file;
    SDL_Surface* _surface = nullptr;
};

class WholeGame : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string log;
    };

    /// One start of the real executable over the shared data folder, playing
    /// tests/data/wholegame/<step>.input; `shots` are frames to photograph
    /// into <tmp>/<step>-<frame>.png.
    Run Play(const std::string& step, const std::vector<int>& shots = {}) {
        const std::string exe = HAULSTEAD_PLAYER_EXE;
        const std::string logFile = _tmp / (step + ".log");
        std::vector<std::string> args = {exe,          "--headless", "--fixed-delta", "0.0166667",
                                         "--frames",   "4000",       "--assets",      HAULSTEAD_ASSETS_DIR,
                                         "--data-dir", Data(""),     "--input",       INPUTS + "/" + step + ".input",
                                         "--log-file", logFile,      "--language",    "en"};
        for (int frame : shots) {
            args.push_back("--screenshot");
            args.push_back(std::to_string(frame) + ":" + ShotFile(step, frame));
        }
        Run run;
        const pid_t pid = ::fork();
        if (pid < 0) return run;
        if (pid == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (!std::freopen("/dev/null", "w", stderr)) std::_Exit(126);
            ::execv(exe.c_str(), argv.data());
            std::_Exit(127);
        }
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        run.log = ReadRaw(logFile);
        return run;
    }

    std::string ShotFile(const std::string& step, int frame) const {
        return _tmp / (step + "-" + std::to_string(frame) + ".png");
    }
    std::string Data(const std::string& name) const { return _tmp / ("data/" + name); }
    bool IsStored(const std::string& key) const { return fs::exists(Data("data_storage/" + key + ".data")); }
    std::string Stored(const std::string& key) const { return ReadRaw(Data("data_storage/" + key + ".data")); }
    int Balance() const { return std::stoi(Stored("inventory_soft_currency")); }

    /// Every stored key with its value.
    std::map<std::string, std::string> Storage() const {
        std::map<std::string, std::string> values;
        for (const auto& entry : fs::directory_iterator(Data("data_storage")))
            values[entry.path().stem().string()] = ReadRaw(entry.path().string());
        return values;
    }

    /// "name level" of every analytics event so far.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Split(ReadRaw(Data("analytics.jsonl")), '\n')) {
            const auto event = nlohmann::json::parse(line);
            std::string text = event.at("name").get<std::string>();
            if (event.contains("params") && event["params"].contains("level_number"))
                text += " " + std::to_string(event["params"]["level_number"].get<int>());
            events.push_back(text);
        }
        return events;
    }

    static std::vector<std::string> ErrorLines(const std::string& log) {
        std::vector<std::string> errors;
        for (const std::string& line : Split(log, '\n'))
            if (line.rfind("Error", 0) == 0) errors.push_back(line);
        return errors;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    static nlohmann::json BalanceField(const char* field) {
        static const nlohmann::json balance = nlohmann::json::parse(
            ReadRaw(std::string(HAULSTEAD_ASSETS_DIR) + "/Config/GameBalanceProvider.asset.json"));
        return balance.at("fields").at(field);
    }
    static int Price(const char* list, const char* typeField, int type) {
        for (const auto& entry : BalanceField(list))
            if (entry.at(typeField).get<int>() == type) return entry.at("cost").get<int>();
        ADD_FAILURE() << "no price for " << typeField << " " << type;
        return 0;
    }
    static int BlockPrice(int type) { return Price("_blockPrices", "blockType", type); }
    static int WheelPrice(int type) { return Price("_wheelPrices", "wheelType", type); }
    static int Reward(int level) {
        return BalanceField("_campaignLevels").at(level - 1).at("softCurrencyReward").get<int>();
    }

    TempDir _tmp;
};

// Block and wheel types of the parts this run handles.
constexpr int HUB = 2, CONNECTOR = 4, SPACER = 10, SMALL_WHEEL = 1;

// Screen points (from the top left) that tell the screens apart.
constexpr int HINT_X = 400, HINT_Y = 190;      // inside the first-level hint's panel
constexpr int PLAY_X = 1245, PLAY_Y = 590;     // a corner of the editor's Play button
constexpr int SOUNDS_X = 760, SOUNDS_Y = 303;  // left end of the settings' sounds switch
constexpr int MUSIC_X = 760, MUSIC_Y = 393;    // ... and of its music switch

TEST_F(WholeGame, FromFirstLaunchThroughTwoLevelsTheShopAndSettingsToARestartWithEverythingKept) {
    const std::string exe = HAULSTEAD_PLAYER_EXE;
    if (!fs::exists(exe)) GTEST_SKIP() << "build the haulstead target first: " << exe;

    // 1. First launch: level 1 with its hint (hidden by the first press), won
    //    with the drive button; Continue leads to the editor and its hint.
    Run run = Play("1-first-level", {100, 140, 1690});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_start 1", "level_complete 1"}));
    {
        Shot hint(ShotFile("1-first-level", 100)), pressed(ShotFile("1-first-level", 140));
        ASSERT_TRUE(hint.loaded() && pressed.loaded());
        const Pixel shown = hint.At(HINT_X, HINT_Y), gone = pressed.At(HINT_X, HINT_Y);
        EXPECT_GT(shown.sum(), 650) << "the hint panel is light: " << shown;
        EXPECT_GT(std::abs(shown.sum() - gone.sum()) + std::abs(shown.r - gone.r), 60)
            << "the press hid the hint: " << shown << " then " << gone;
    }
    EXPECT_EQ(Stored("campaign_completed_levels_count"), "1");
    const int afterLevel1 = Reward(1);
    EXPECT_EQ(Balance(), afterLevel1);
    EXPECT_EQ(Stored("inventory_unlocked_blocks"), "2;4;10");  // the start blocks, then level 1's unlock
    EXPECT_EQ(Stored("inventory_unlocked_wheels"), "1");
    EXPECT_EQ(Stored("garage_current_vehicle"), Trimmed(ReadRaw(CAMPAIGN + "/Level1.vehicle.txt")));
    // The first-level step reached the disk with the change to the editor.
    EXPECT_EQ(Stored("tutorial_completed_steps"), "first_level_deliver_cargo");
    EXPECT_FALSE(IsStored("settings_is_music_enabled") || IsStored("settings_is_sounds_enabled"));

    // 2. The editor: the remover takes the front connector (with its hub and
    //    wheel, refunded); two spacers, a connector, a hub and a wheel go on.
    run = Play("2-build-level2-vehicle", {410});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    {
        // The add-block hint dimmed the editor at the end of step 1; the first
        // block taken out of the panel closed it.
        Shot dimmed(ShotFile("1-first-level", 1690)), clear(ShotFile("2-build-level2-vehicle", 410));
        ASSERT_TRUE(dimmed.loaded() && clear.loaded());
        const Pixel before = dimmed.At(PLAY_X, PLAY_Y), after = clear.At(PLAY_X, PLAY_Y);
        EXPECT_TRUE(after.green()) << after;
        EXPECT_LT(before.sum() * 10, after.sum() * 8) << before << " is not darker than " << after;
    }
    EXPECT_EQ(CanonicalVehicle(Stored("garage_current_vehicle")),
              CanonicalVehicle(ReadRaw(CAMPAIGN + "/Level2.vehicle.txt")))
        << Stored("garage_current_vehicle");
    const int refund = BlockPrice(CONNECTOR) + BlockPrice(HUB) + WheelPrice(SMALL_WHEEL);
    const int spent = 2 * BlockPrice(SPACER) + BlockPrice(CONNECTOR) + BlockPrice(HUB) + WheelPrice(SMALL_WHEEL);
    const int afterEditing = afterLevel1 + refund - spent;
    EXPECT_EQ(Balance(), afterEditing);
    EXPECT_EQ(Stored("tutorial_completed_steps"), "first_level_deliver_cargo;vehicle_editor_add_block");
    EXPECT_EQ(Stored("campaign_completed_levels_count"), "1");
    const std::string level2Vehicle = Stored("garage_current_vehicle");

    // 3. Play level 2 with that vehicle, hold the drive button to the end,
    //    Continue back to the editor.
    run = Play("3-second-level");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"level_start 1", "level_complete 1", "level_start 2", "level_complete 2"}));
    EXPECT_EQ(Stored("campaign_completed_levels_count"), "2");
    const int afterLevel2 = afterEditing + Reward(2);
    EXPECT_EQ(Balance(), afterLevel2);
    EXPECT_EQ(Stored("inventory_unlocked_wheels"), "1;2");  // level 2 unlocks the big wheel
    EXPECT_EQ(Stored("garage_current_vehicle"), level2Vehicle);

    // 4. The shop's rewarded advertisement pays 100 once.
    run = Play("4-shop");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    EXPECT_EQ(Count(run.log, "OnRewardedStateChanged, state: Rewarded"), 1) << run.log;
    EXPECT_EQ(Count(run.log, "OnRewardedStateChanged, state: Closed"), 1) << run.log;
    EXPECT_EQ(Balance(), afterLevel2 + 100);

    // 5. Settings: both switches shown on, turned off, stored off.
    const auto beforeSettings = Storage();
    run = Play("5-settings", {60, 150});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    {
        Shot on(ShotFile("5-settings", 60)), off(ShotFile("5-settings", 150));
        ASSERT_TRUE(on.loaded() && off.loaded());
        EXPECT_TRUE(on.At(SOUNDS_X, SOUNDS_Y).green()) << on.At(SOUNDS_X, SOUNDS_Y);
        EXPECT_TRUE(on.At(MUSIC_X, MUSIC_Y).green()) << on.At(MUSIC_X, MUSIC_Y);
        EXPECT_FALSE(off.At(SOUNDS_X, SOUNDS_Y).green()) << off.At(SOUNDS_X, SOUNDS_Y);
        EXPECT_FALSE(off.At(MUSIC_X, MUSIC_Y).green()) << off.At(MUSIC_X, MUSIC_Y);
    }
    EXPECT_EQ(Stored("settings_is_music_enabled"), "False");
    EXPECT_EQ(Stored("settings_is_sounds_enabled"), "False");
    auto expected = beforeSettings;
    expected["settings_is_music_enabled"] = "False";
    expected["settings_is_sounds_enabled"] = "False";
    EXPECT_EQ(Storage(), expected);

    // 6. Started again: the editor (no level starts), the switches still off,
    //    and not one stored value changed.
    run = Play("6-relaunch", {110});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(ErrorLines(run.log).empty()) << run.log;
    EXPECT_EQ(Events().size(), 4u);
    {
        Shot settings(ShotFile("6-relaunch", 110));
        ASSERT_TRUE(settings.loaded());
        EXPECT_FALSE(settings.At(SOUNDS_X, SOUNDS_Y).green()) << settings.At(SOUNDS_X, SOUNDS_Y);
        EXPECT_FALSE(settings.At(MUSIC_X, MUSIC_Y).green()) << settings.At(MUSIC_X, MUSIC_Y);
    }
    EXPECT_EQ(Storage(), expected);
    EXPECT_EQ(Balance(), afterLevel2 + 100);
    EXPECT_EQ(CanonicalVehicle(Stored("garage_current_vehicle")),
              CanonicalVehicle(ReadRaw(CAMPAIGN + "/Level2.vehicle.txt")));
}

}  // namespace
}  // namespace haulstead
