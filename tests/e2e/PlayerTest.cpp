// The player run for real, headless, with a fresh data folder and scripted
// input: what a user of the command line sees (exit codes, messages, logs).

#include "app/Player.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/TempDir.hpp"

namespace haulstead {
namespace {

namespace fs = std::filesystem;

// Most tests call RunPlayer inside the test process through Play, which captures both output
// streams as strings, and then judge the exit code, those strings and the log file. PlayerRun adds
// a runner for the Probe scene that numbers the data folder and log of each run, so that whole
// logs can be compared within a test. PlayerErrors puts a table of faulty command lines through
// one shared check. The window tests depend on environment variables of the process, and the last
// test forks the built executable instead of calling RunPlayer.
const std::string TEST_ASSETS = std::string(HAULSTEAD_TEST_DATA) + "/scenes";
const std::string INPUT_DIR = std::string(HAULSTEAD_TEST_DATA) + "/input";

using engine::testing::TempDir;
std::string ReadFile(const std::string& path) { return engine::testing::ReadRaw(path); }
void WriteFile(const std::string& path, const std::string& text) { engine::testing::WriteRaw(path, text); }

// The code starts at -1, which no test here expects, so a result that was never filled in cannot
// pass for a finished run.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// The arguments start with the first option, without a program name. RunPlayer returns when the
// run is over, so both strings are complete.
RunResult Play(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    RunResult r;
    r.code = RunPlayer(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

/// A probe-scene run of 120 frames with its own data folder; returns the log.
class PlayerRun : public ::testing::Test {
protected:
    // Extra options go last, after the defaults. The run must succeed with nothing on standard
    // error, so runs meant to fail belong with Play; standard output stays in _last for the caller
    // to check.
    std::string PlayProbe(const std::string& input, std::vector<std::string> extra = {}) {
        // The first run uses data0 and log0, the next data1 and log1. Data saved by one run
        // therefore cannot change the log of the next.
        std::string tag = std::to_string(_runs++);
        std::vector<std::string> args = {"--headless", "--frames",          "120",
                                         "--assets",   TEST_ASSETS,         "--scene",
                                         "Probe",      "--data-dir",        _tmp / ("data" + tag),
                                         "--log-file", _tmp / ("log" + tag)};
        // An empty input leaves the option out altogether rather than passing an empty path.
        if (!input.empty()) args.insert(args.end(), {"--input", input});
        args.insert(args.end(), extra.begin(), extra.end());
        _last = Play(args);
        // GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a
        // failure here is recorded and the log is still returned.
        EXPECT_EQ(_last.code, 0) << _last.err;
        EXPECT_EQ(_last.err, "");
        return ReadFile(_tmp / ("log" + tag));
    }

    TempDir _tmp;
    // GoogleTest builds a new fixture object for each test, so the numbering starts again at 0
    // together with a new _tmp.
    int _runs = 0;
    // Overwritten by each PlayProbe call; check it before starting another run.
    RunResult _last;
};

TEST_F(PlayerRun, HeadlessProbeSceneRunsToTheLastFrame) {
    std::string log = PlayProbe(INPUT_DIR + "/idle.input");
    EXPECT_NE(log.find("MotionProbe Probe: frame 30 position"), std::string::npos) << log;
    EXPECT_NE(log.find("MotionProbe Probe: frame 120 position"), std::string::npos) << log;
    EXPECT_NE(log.find("MotionProbe Satellite: frame 120 position"), std::string::npos) << log;
    // 150 is the next multiple of 30 after 120, so its absence shows that the run stopped at the
    // frame limit.
    EXPECT_EQ(log.find("frame 150"), std::string::npos);
    EXPECT_EQ(_last.out, "");
}

TEST_F(PlayerRun, SameInputGivesTheSameLogByteForByte) {
    std::string first = PlayProbe(INPUT_DIR + "/drive.input");
    std::string second = PlayProbe(INPUT_DIR + "/drive.input");
    // Two empty logs would also be equal, so that case is ruled out first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(PlayerRun, InputReachesTheProbes) {
    std::string idle = PlayProbe(INPUT_DIR + "/idle.input");
    std::string none = PlayProbe("");
    std::string drive = PlayProbe(INPUT_DIR + "/drive.input");
    EXPECT_EQ(idle, none);  // moving the pointer without pressing changes nothing the probes log
    // Without this, the equality above would also hold if input were ignored completely.
    EXPECT_NE(drive, idle);
    // The tap arrives as the primary pointer, and so does the mouse press.
    EXPECT_NE(drive.find("MotionProbe Probe: frame 80 press at (640.0, 360.0)"), std::string::npos) << drive;
    EXPECT_NE(drive.find("MotionProbe Probe: frame 101 press at (100.0, 200.0)"), std::string::npos) << drive;
}

TEST_F(PlayerRun, FixedDeltaScalesTheMotion) {
    // The scene runs from frame 1, so frame 30 has seen 30 steps at 0.5 m/s.
    std::string normal = PlayProbe("");
    // 30 steps of 1/60 s make 0.5 s, and 0.5 m/s over that time gives 0.25 m.
    EXPECT_NE(normal.find("MotionProbe Probe: frame 30 position (0.2500, 0.0000, 0.0000)"), std::string::npos)
        << normal;
    // This is half of 1/60 s: the same 30 frames now cover 0.25 s, which gives 0.125 m.
    std::string half = PlayProbe("", {"--fixed-delta", "0.0083333333"});
    EXPECT_NE(half.find("MotionProbe Probe: frame 30 position (0.1250, 0.0000, 0.0000)"), std::string::npos) << half;
}

// The two log checks bracket the end of the run: frame 30 was reported and frame 60 was not,
// although the limit is 120. The zero exit code is checked inside PlayProbe.
TEST_F(PlayerRun, QuitEventEndsTheRunWithExitZero) {
    std::string log = PlayProbe(INPUT_DIR + "/quit.input");
    EXPECT_NE(log.find("frame 30 position"), std::string::npos);
    EXPECT_EQ(log.find("frame 60 position"), std::string::npos) << log;
}

TEST_F(PlayerRun, StatsAreReportedAtExit) {
    PlayProbe("", {"--stats"});
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // other tests use it the same way.
    EXPECT_EQ(_last.out.rfind("haulstead: frames 120, frame time ms: min ", 0), 0u) << _last.out;
    EXPECT_NE(_last.out.find("p99 "), std::string::npos);
}

TEST_F(PlayerRun, HeadlessScreenshotsAreSavedAtTheirFrames) {
    std::string first = _tmp / "first.png", last = _tmp / "last.png";
    // Frames 1 and 120 are the two ends of the run, where a frame count that is off by one would
    // show.
    PlayProbe("", {"--window", "320x200", "--screenshot", "1:" + first, "--screenshot", "120:" + last});
    EXPECT_EQ(_last.code, 0) << _last.err;
    for (const std::string& file : {first, last}) {
        std::ifstream png(file, std::ios::binary);
        // Zeroed so that a missing or too short file fails the comparison instead of leaving
        // undefined bytes.
        char magic[8] = {};
        png.read(magic, 8);
        // The PNG signature has the letters "PNG" in bytes 1 to 3; byte 0 is not text and is
        // skipped.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << file;
    }
}

TEST_F(PlayerRun, SceneGivenAsAPathInsideTheAssetFolder) {
    std::string byPath = PlayProbe("", {"--scene", TEST_ASSETS + "/Scenes/Probe.scene.json"});
    std::string byName = PlayProbe("");
    EXPECT_EQ(byPath, byName);
}

TEST(PlayerInfo, HelpAndVersionExitZero) {
    RunResult help = Play({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("Usage: haulstead", 0), 0u);
    EXPECT_NE(help.out.find("--fixed-delta"), std::string::npos);
    RunResult version = Play({"--version"});
    EXPECT_EQ(version.code, 0);
    // Compared whole, so a change of the version number has to be made here too.
    EXPECT_EQ(version.out, "haulstead 1.2.0\n");
    EXPECT_EQ(version.err, "");
}

// The label becomes part of the test's name, so GoogleTest needs it to be unique in the table and
// made of letters, digits or underscores. In the table, code 2 goes with refused arguments and
// code 1 with a scene that was found but cannot be run.
struct ErrorCase {
    std::string label;
    std::vector<std::string> args;
    int code;
    std::string message;  // part of the one-line error
};

class PlayerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PlayerErrors, OneLineAndNonZeroExit) {
    TempDir tmp;
    // A path that exists but is neither a folder nor a scene: one case asks for a data folder
    // beneath it, another passes it to --scene.
    WriteFile(tmp / "a-file", "x");
    // These arguments are valid by themselves, so the error has to come from what the case
    // appends. A repeated option is judged by its later value, as with --scene Empty after --scene
    // Probe.
    std::vector<std::string> args = {"--headless", "--frames", "5",          "--assets",  TEST_ASSETS,
                                     "--scene",    "Probe",    "--data-dir", tmp / "data"};
    // Works on a copy because the parameter is const: "@a-file/sub" drops its first character and
    // becomes a-file/sub under tmp.
    for (std::string arg : GetParam().args) {
        // "@" stands for the temporary folder.
        if (arg.starts_with("@")) arg = tmp / arg.substr(1);
        args.push_back(arg);
    }
    RunResult r = Play(args);
    EXPECT_EQ(r.code, GetParam().code) << r.err;
    EXPECT_EQ(r.err.rfind("haulstead: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // Has to stop the test before the next check. With an empty string, size() - 1 wraps round to
    // the value of npos, which is also what find returns, so the one-line check would pass.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "more than one line: " << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerErrors,
    ::testing::Values(
        ErrorCase{"UnknownOption", {"--turbo"}, 2, "unknown option \"--turbo\""},
        ErrorCase{"StrayArgument", {"Probe"}, 2, "unexpected argument \"Probe\""},
        ErrorCase{"MissingValue", {"--input"}, 2, "--input needs a value"},
        ErrorCase{"OptionInsteadOfValue", {"--log-file", "--stats"}, 2, "--log-file needs a value"},
        ErrorCase{"FramesNotANumber", {"--frames", "ten"}, 2, "--frames needs a whole number"},
        ErrorCase{"FramesZero", {"--frames", "0"}, 2, "--frames needs a whole number of frames, 1 or more"},
        ErrorCase{"FramesNegative", {"--frames=-4"}, 2, "got \"-4\""},
        ErrorCase{"DeltaNegative", {"--fixed-delta", "-0.1"}, 2, "--fixed-delta needs a number of seconds above 0"},
        ErrorCase{"DeltaNan", {"--fixed-delta", "nan"}, 2, "--fixed-delta needs a number"},
        ErrorCase{"DeltaTrailingText", {"--fixed-delta", "0.1s"}, 2, "got \"0.1s\""},
        ErrorCase{"WindowSize", {"--window", "800"}, 2, "--window needs WIDTHxHEIGHT"},
        ErrorCase{"AdsMode", {"--ads", "sometimes"}, 2, "--ads needs fill, nofill or fail"},
        ErrorCase{"ScreenshotWithoutFile", {"--screenshot", "10:"}, 2, "--screenshot needs FRAME:FILE.png"},
        ErrorCase{"ScreenshotAfterLastFrame", {"--frames", "5", "--screenshot", "9:x.png"}, 2, "after the last frame"},
        ErrorCase{"FlagWithValue", {"--headless=yes"}, 2, "--headless takes no value"},
        ErrorCase{"MissingInputFile", {"--input", "@none.input"}, 2, "none.input: no such input file"},
        ErrorCase{"MalformedInputLine",
                  {"--input", INPUT_DIR + "/malformed.input"},
                  2,
                  "malformed.input:3: unknown key \"shift\""},
        ErrorCase{"MissingAssets", {"--assets", "@no-assets"}, 2, "no assets folder at"},
        ErrorCase{"UnknownSceneName", {"--scene", "Nowhere"}, 2, "--scene: no scene \"Nowhere\""},
        ErrorCase{"MissingSceneFile", {"--scene", "@Gone.scene.json"}, 2, "--scene: no scene file at"},
        ErrorCase{"SceneFileOutsideAssets", {"--scene", "@a-file"}, 2, "is not a .scene.json file under"},
        ErrorCase{"UnknownLanguage", {"--language", "xx"}, 2, "unknown language code \"xx\""},
        ErrorCase{"DataDirBlockedByAFile", {"--data-dir", "@a-file/sub"}, 2, "--data-dir:"},
        ErrorCase{"LogFileInMissingFolder", {"--log-file", "@no/such/folder/log.txt"}, 2, "cannot write the log file"},
        ErrorCase{"EmptyScene", {"--scene", "Empty"}, 1, "the scene \"Empty\" is empty"},
        ErrorCase{"BrokenScene", {"--scene", "Broken"}, 1, "cannot load the scene \"Broken\""}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return param.param.label; });

TEST(PlayerStartup, MissingStartupSceneIsAClearMessage) {
    TempDir tmp;
    // With no --scene given, the player goes for "Startup". The test relies on the test assets
    // having no scene of that name.
    RunResult r = Play({"--headless", "--frames", "5", "--assets", TEST_ASSETS, "--data-dir", tmp / "data"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("haulstead: the start-up scene \"Startup\" does not exist", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
}

TEST(PlayerWindow, RunsInAWindowOnTheDummyVideoDriver) {
    // The dummy driver needs no display; frames are paced by the target rate.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    TempDir tmp;
    // The quit at frame 3 comes before the limit of 10 frames, so the statistics must count 3.
    WriteFile(tmp / "quit.input", "3 quit\n");
    RunResult r = Play({"--frames", "10", "--window", "320x200", "--assets", TEST_ASSETS, "--scene", "Probe", "--input",
                        tmp / "quit.input", "--data-dir", tmp / "data", "--stats"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("haulstead: frames 3,", 0), 0u) << r.out;
}

/// Sets (or, given nullptr, unsets) environment variables for one test.
class EnvironmentScope {
public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // no longer be valid after setenv.
    void Set(const char* name, const char* value) {
        if (const char* old = std::getenv(name))
            _saved.emplace_back(name, std::string(old), true);
        else
            _saved.emplace_back(name, std::string(), false);
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Undoes the changes newest first, so a name set twice ends with its oldest value. If X was
    // "a" and was set to "b" and then "c", the saved values are "a" and "b"; "b" is put back
    // first, then "a".
    ~EnvironmentScope() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (std::get<2>(*it))
                ::setenv(std::get<0>(*it).c_str(), std::get<1>(*it).c_str(), 1);
            else
                ::unsetenv(std::get<0>(*it).c_str());
        }
    }

private:
    // Name, old value, and whether the variable existed. The flag tells a variable that was unset
    // from one that was set to an empty string.
    std::vector<std::tuple<std::string, std::string, bool>> _saved;
};

// Without a display SDL would fall back to a driver that shows nothing and
// the game would run unseen until killed: a window run ends at once instead.
// (A driver asked for by name still runs: RunsInAWindowOnTheDummyVideoDriver.)
TEST(PlayerWindow, WithoutADisplayAWindowRunSaysToUseHeadless) {
    EnvironmentScope env;
    // The test above sets this to "dummy" for the whole process, and a driver asked for by name
    // would let the run go ahead.
    env.Set("SDL_VIDEODRIVER", nullptr);
    // Both variables have to go, since SDL can reach a display through X11 or through Wayland.
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    TempDir tmp;
    RunResult r = Play({"--frames", "600", "--window", "320x200", "--assets", TEST_ASSETS, "--scene", "Probe",
                        "--data-dir", tmp / "data"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    // SDL either fails outright or falls back to its off-screen driver.
    EXPECT_TRUE(r.err.find("no display") != std::string::npos ||
                r.err.find("cannot initialise SDL video") != std::string::npos)
        << r.err;
}

/// Two separate processes of the real executable: nothing carried over in
/// memory can make the logs agree.
TEST(PlayerProcess, SeparateProcessesWriteTheSameLog) {
    const std::string exe = HAULSTEAD_PLAYER_EXE;
    // The executable is a target of its own and may not have been built, in which case the test is
    // skipped, not failed.
    if (!fs::exists(exe)) GTEST_SKIP() << "build the haulstead target first: " << exe;
    TempDir tmp;
    std::vector<std::string> logs;
    for (int run = 0; run < 2; ++run) {
        std::string log = tmp / ("log" + std::to_string(run));
        // Unlike the lists given to Play, this one starts with the program itself, as argv[0].
        std::vector<std::string> args = {exe,          "--headless",
                                         "--frames",   "120",
                                         "--assets",   TEST_ASSETS,
                                         "--scene",    "Probe",
                                         "--input",    INPUT_DIR + "/drive.input",
                                         "--data-dir", tmp / ("data" + std::to_string(run)),
                                         "--log-file", log};
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // execv wants an array of pointers ended by a null. They point into the strings of
            // args, which live until the new program takes over.
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stderr);
            ::execv(exe.c_str(), argv.data());
            // Reached only if execv fails. _Exit ends the child without running destructors or
            // exit handlers, so the copied test process does not carry on with the suite, and 127
            // fails the exit check in the parent.
            std::_Exit(127);
        }
        int status = 0;
        // Waiting here runs the two processes one after the other and means the log is read only
        // after its writer has ended.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The exit status has a meaning only after a normal exit, not after death by a signal.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        logs.push_back(ReadFile(log));
    }
    ASSERT_FALSE(logs[0].empty());
    EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace haulstead
