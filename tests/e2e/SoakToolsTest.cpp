// The long-play tools: the random input generator writes a script the
// player accepts, the same for the same seed, with every press released
// and every kind of input in it; the stored-data check tells a torn value
// from a whole one. (tools/soak/soak.sh and kill.sh run them under ctest
// with the label soak.)

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputScript.hpp"
#include "engine/io/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::ScriptedInputEvent;
using engine::testing::ReadRaw;
using engine::testing::TempDir;
using engine::testing::WriteRaw;

/// Runs a command line; returns its exit code and stdout.
std::pair<int, std::string> RunCommand(const std::string& command) {
    std::string out;
    // Standard error is merged into the pipe, so a tool's complaints end up in the returned text
    // and in the failure messages of the tests.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, out};
    // The pipe is read to its end before pclose. Closing it earlier could stop a child that is
    // still writing, and its status would then say nothing about its work.
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // pclose gives a wait status, not an exit code. A child ended by a signal is reported as -1,
    // which no normal exit can produce because exit codes run from 0 to 255.
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The file name depends on the seed alone, so a second call with the same seed and folder writes
// to the same path. The exit code is checked with a non-fatal EXPECT, so the path is returned even
// when the tool failed.
std::string Generate(const TempDir& tmp, int seed, int minutes) {
    const std::string file = tmp / ("seed" + std::to_string(seed) + ".txt");
    auto [code, out] = RunCommand(std::string(HAULSTEAD_SOAK_INPUT_EXE) + " --seed " + std::to_string(seed) +
                                  " --minutes " + std::to_string(minutes) + " --out " + file);
    EXPECT_EQ(code, 0) << out;
    return file;
}

TEST(SoakInput, TheSameSeedWritesTheSameScriptAndAnotherSeedAnother) {
    TempDir tmp;
    // The text is read into a string at once, because the next call with seed 5 writes seed5.txt
    // again.
    const std::string first = ReadRaw(Generate(tmp, 5, 3));
    // Two empty files would also be equal, so the comparison below means something only once the
    // script is known to have content.
    ASSERT_GT(first.size(), 1000u);
    std::string again = ReadRaw(Generate(tmp, 5, 3));
    EXPECT_EQ(again, first);
    EXPECT_NE(ReadRaw(Generate(tmp, 6, 3)), first);
}

TEST(SoakInput, ScriptsParseReleaseEveryPressAndHoldEveryKindOfInput) {
    TempDir tmp;
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<ScriptedInputEvent> events;
        ASSERT_NO_THROW(events = engine::LoadInputScript(Generate(tmp, seed, 10)));
        using Type = ScriptedInputEvent::Type;
        std::map<Type, int> kinds;
        // The three "Down" sets hold what is pressed at the current event. A failed insert means a
        // second press without a release, and an erase that returns 0 means a release without a
        // press. `fingers` is never erased from, so it gathers every finger index used in the
        // script.
        std::set<int> touchesDown, buttonsDown, keysDown, fingers;
        int twoFingers = 0, lastFrame = 0;
        for (const ScriptedInputEvent& e : events) {
            ++kinds[e.type];
            ASSERT_GE(static_cast<int>(e.frame), lastFrame) << "line " << e.line;  // sorted by frame
            lastFrame = static_cast<int>(e.frame);
            // Scroll and key events are left out of the position check. The ranges are half open:
            // x = 1279 passes and x = 1280 fails.
            if (e.type != Type::Scroll && e.type != Type::KeyDown && e.type != Type::KeyUp) {
                EXPECT_TRUE(e.position.x >= 0 && e.position.x < 1280 && e.position.y >= 0 && e.position.y < 720)
                    << "line " << e.line;
            }
            const int key = static_cast<int>(e.key);
            switch (e.type) {
                case Type::TouchBegin:
                    EXPECT_TRUE(touchesDown.insert(e.index).second) << "finger down twice, line " << e.line;
                    fingers.insert(e.index);
                    // Counts the touches that begin while another finger is already down. Finger 0
                    // followed by finger 1 makes the set size 2 and adds one; fingers that take
                    // turns add nothing.
                    if (touchesDown.size() >= 2) ++twoFingers;
                    break;
                case Type::TouchMove:
                    EXPECT_TRUE(touchesDown.count(e.index)) << "a move of a finger that is up, line " << e.line;
                    break;
                case Type::TouchEnd:
                // A cancelled touch lifts the finger just as an ended one does, so both must find
                // it down.
                case Type::TouchCancel:
                    EXPECT_EQ(touchesDown.erase(e.index), 1u) << "line " << e.line;
                    break;
                case Type::MouseDown:
                    EXPECT_TRUE(buttonsDown.insert(e.index).second) << "line " << e.line;
                    break;
                case Type::MouseUp:
                    EXPECT_EQ(buttonsDown.erase(e.index), 1u) << "line " << e.line;
                    break;
                case Type::KeyDown:
                    EXPECT_TRUE(keysDown.insert(key).second) << "key down twice, line " << e.line;
                    break;
                case Type::KeyUp:
                    EXPECT_EQ(keysDown.erase(key), 1u) << "line " << e.line;
                    break;
                default:
                    break;
            }
        }
        // Anything still in a set here was pressed and never released before the script ended.
        EXPECT_TRUE(touchesDown.empty());
        EXPECT_TRUE(buttonsDown.empty());
        EXPECT_TRUE(keysDown.empty());
        // KeyUp and MouseUp need no entry, since a press must exist and the sets above must be
        // empty. TouchEnd is not demanded, as a touch may also finish with TouchCancel.
        for (Type t : {Type::KeyDown, Type::MouseMove, Type::MouseDown, Type::Scroll, Type::TouchBegin, Type::TouchMove,
                       Type::TouchCancel})
            EXPECT_GT(kinds[t], 0) << "no event of kind " << static_cast<int>(t);
        EXPECT_GT(twoFingers, 0) << "no pinch";
        EXPECT_GE(fingers.size(), 3u);
        // Ten minutes at 3600 frames each are 36000 frames, so the last event must come after
        // frame 35400, within about the final 600 frames.
        EXPECT_GT(lastFrame, 10 * 3600 - 600);  // the script lasts the whole run
    }
}

/// A data folder as the game leaves it, with one value replaced per case.
class SoakCheck : public ::testing::Test {
protected:
    SoakCheck() {
        fs::create_directories(_tmp / "data/data_storage");
        // Nine values are stored here, and analytics.jsonl makes the tenth file that the passing
        // test expects in the count.
        const std::map<std::string, std::string> whole = {
            {"game_version", "1.2.0"},
            {"garage_current_vehicle",
             "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joints=0_0_1_0,1_1_2_0,0_1_3_1,3_0_4_1;"
             "wheel_joints=2_0_0,4_0_1;"},
            {"inventory_soft_currency", "740"},
            {"inventory_hard_currency", ""},  // no value
            {"inventory_unlocked_blocks", "2;4;10"},
            {"inventory_unlocked_wheels", "1"},
            {"campaign_completed_levels_count", "1"},
            {"settings_is_music_enabled", "False"},
            {"tutorial_completed_steps", "first_level_deliver_cargo;vehicle_editor_add_block"},
        };
        for (const auto& [key, value] : whole) Store(key, value);
        WriteRaw(_tmp / "data/analytics.jsonl", "{\"name\":\"level_start\",\"params\":{},\"time\":1}\n");
    }
    void Store(const std::string& key, const std::string& value) {
        WriteRaw(_tmp / ("data/data_storage/" + key + ".data"), value);
    }
    // `extra` is appended directly after the folder path, so an option must bring its own leading
    // space, as " --no-temporaries" does.
    std::pair<int, std::string> Check(const std::string& extra = "") {
        return RunCommand(std::string(HAULSTEAD_SOAK_CHECK_EXE) + " " + (_tmp / "data") + extra);
    }
    TempDir _tmp;
};

TEST_F(SoakCheck, AWholeFolderPasses) {
    auto [code, out] = Check();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("10 files checked, 0 torn"), std::string::npos) << out;
}

TEST_F(SoakCheck, EachTornValueFails) {
    // The values break in different ways: a pair cut after its underscore, a section name cut
    // short, a vehicle with no blocks section, a letter in a number, a separator with nothing
    // after it, and a word cut in the middle.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"garage_current_vehicle", "blocks=0_1,1_4,2_2;wheels=0_"},
        {"garage_current_vehicle", "blocks=0_1,1_4,2_2,3_4,4_2;wheels=0_1,1_1;block_joi"},
        {"garage_current_vehicle", "wheels=0_1;"},
        {"inventory_soft_currency", "7x"},
        {"game_version", "1."},
        {"inventory_unlocked_blocks", "2;4;"},
        {"settings_is_music_enabled", "Fal"},
        {"tutorial_completed_steps", "first_level_deliver_cargo;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The whole value is kept and put back after the check, so each case has exactly one torn
        // file. Otherwise an earlier case could cause the exit code 1 seen by a later one.
        const std::string whole = ReadRaw(_tmp / ("data/data_storage/" + std::string(c.key) + ".data"));
        Store(c.key, c.value);
        auto [code, out] = Check();
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(std::string("TORN ") + (_tmp / "data/data_storage/") + c.key), std::string::npos) << out;
        Store(c.key, whole);
    }
    // Passing again shows that every value was restored and that the failures came from the torn
    // values alone.
    EXPECT_EQ(Check().first, 0);
}

TEST_F(SoakCheck, ACutAnalyticsLineFailsAndALeftoverTemporaryOnlyWhenAsked) {
    // A leftover temporary is only counted in a plain check, which still exits with 0. The same
    // folder fails once --no-temporaries is given.
    WriteRaw(_tmp / "data/data_storage/.inventory_soft_currency.data.tmp-a1b2c3", "74");
    auto [code, out] = Check();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("1 leftover temporaries"), std::string::npos) << out;
    EXPECT_EQ(Check(" --no-temporaries").first, 1);

    // With the temporary gone, the cut analytics line is the only thing left that can make the
    // next check fail.
    fs::remove(_tmp / "data/data_storage/.inventory_soft_currency.data.tmp-a1b2c3");
    // The first line is complete and the second stops inside a string, with no closing brace or
    // newline.
    WriteRaw(_tmp / "data/analytics.jsonl", "{\"name\":\"level_start\",\"params\":{},\"time\":1}\n{\"name\":\"lev");
    std::tie(code, out) = Check();
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("analytics.jsonl"), std::string::npos) << out;
}

}  // namespace
