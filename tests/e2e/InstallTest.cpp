// The game as a new user meets it: installed into a prefix and started from
// there, and the real executable's answers when what it was asked to write
// cannot be written or the start-up scene is broken.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::testing::ReadRaw;
using engine::testing::TempDir;

const std::string TEST_ASSETS = std::string(HAULSTEAD_TEST_DATA) + "/scenes";

struct ProcessResult {
    int code = -1;
    std::string err;
};

/// Runs the program with its standard error in a file; stdin and stdout are /dev/null.
ProcessResult RunProcess(std::vector<std::string> args, const std::string& errFile) {
    ProcessResult result;
    const pid_t pid = ::fork();
    if (pid < 0) return result;
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "r", stdin) || !std::freopen("/dev/null", "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            std::_Exit(126);
        ::execv(args[0].c_str(), argv.data());
        std::_Exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    result.err = ReadRaw(errFile);
    return result;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

/// This build tree installed once into a temporary prefix for the whole suite.
class InstalledGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _prefix = std::make_unique<TempDir>("haulstead-install");
        ProcessResult installed =
            RunProcess({HAULSTEAD_CMAKE_COMMAND, "--install", HAULSTEAD_BINARY_DIR, "--prefix", _prefix->path()},
                       *_prefix / "install.err");
        _installed = installed.code == 0;
        _installError = installed.err;
    }
    static void TearDownTestSuite() { _prefix.reset(); }

    void SetUp() override { ASSERT_TRUE(_installed) << "cmake --install failed: " << _installError; }

    static std::string Prefixed(const std::string& relative) { return *_prefix / relative; }

    /// Starts the installed game headless; returns the exit code and the log file.
    ProcessResult PlayInstalled(std::vector<std::string> extra, std::string& log) {
        const std::string tag = std::to_string(_runs++);
        std::vector<std::string> args = {
            Prefixed("bin/haulstead"), "--headless", "--frames",          "60", "--data-dir",
            _tmp / ("data" + tag),     "--log-file", _tmp / ("log" + tag)};
        args.insert(args.end(), extra.begin(), extra.end());
        ProcessResult r = RunProcess(args, _tmp / ("err" + tag));
        log = ReadRaw(_tmp / ("log" + tag));
        return r;
    }

    TempDir _tmp;
    int _runs = 0;

private:
    static inline std::unique_ptr<TempDir> _prefix;
    static inline bool _installed = false;
    static inline std::string _installError;
};

TEST_F(InstalledGame, PutsTheProgramDataDesktopEntryAndIconsInThePrefix) {
    const char* files[] = {
        "bin/haulstead",
        "share/haulstead/Scenes/Startup.scene.json",
        "share/haulstead/Locales/en.json",
        // Made by the build, not authored: the install carries them too.
        "share/haulstead/Audio/Music/Main.wav",
        "share/haulstead/Audio/Sounds/click.wav",
        "share/applications/haulstead.desktop",
        "share/icons/hicolor/scalable/apps/haulstead.svg",
        "share/icons/hicolor/48x48/apps/haulstead.png",
        "share/icons/hicolor/256x256/apps/haulstead.png",
    };
    for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(Prefixed(file))) << file;
    EXPECT_EQ(::access(Prefixed("bin/haulstead").c_str(), X_OK), 0);

    const std::string entry = ReadRaw(Prefixed("share/applications/haulstead.desktop"));
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    for (const char* line : {"\nType=Application\n", "\nExec=haulstead\n", "\nIcon=haulstead\n", "\nName=Haulstead\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

TEST_F(InstalledGame, RunsFromThePrefixWithTheAssetsInstalledBesideIt) {
    std::string log;
    ProcessResult r = PlayInstalled({}, log);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string expected = "Player: assets from \"" + Prefixed("share/haulstead") + "\"";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    // The build tree is not needed: nothing the start-up scene plays is missing.
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
}

TEST_F(InstalledGame, AnAssetFolderGivenOnTheCommandLineWins) {
    std::string log;
    ProcessResult r = PlayInstalled({"--assets", TEST_ASSETS, "--scene", "Probe"}, log);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(log.find("Player: assets from \"" + TEST_ASSETS + "\""), std::string::npos) << log;
}

/// The executable of the build tree, as the e2e suite runs it.
class NewUserRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(HAULSTEAD_PLAYER_EXE)) GTEST_SKIP() << "build the haulstead target first";
    }
    ProcessResult Play(std::vector<std::string> extra) {
        // A later --scene replaces the probe scene.
        std::vector<std::string> args = {HAULSTEAD_PLAYER_EXE, "--headless", "--frames", "5",          "--assets",
                                         TEST_ASSETS,          "--scene",    "Probe",    "--data-dir", _tmp / "data"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(args, _tmp / "err");
    }
    /// The player's own one-line message: the last line of standard error.
    static std::string ExitLine(const std::string& err) {
        std::size_t end = err.size() && err.back() == '\n' ? err.size() - 1 : err.size();
        std::size_t start = err.rfind('\n', end ? end - 1 : 0);
        return err.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1));
    }
    TempDir _tmp;
};

TEST_F(NewUserRun, AScreenshotOrLogThatCannotBeWrittenFailsTheRun) {
    struct Case {
        const char* label;
        std::vector<std::string> args;  // "@" stands for the temporary folder
        int code;
        const char* message;  // part of the exit line
    };
    const std::vector<Case> cases{
        {"screenshot on a full disk", {"--screenshot", "3:/dev/full"}, 1, "cannot write the screenshot \"/dev/full\""},
        {"screenshot in a missing folder", {"--screenshot", "3:@no/such/shot.png"}, 2, "--screenshot: no folder"},
        {"log on a full disk", {"--log-file", "/dev/full"}, 1, "cannot write the log file \"/dev/full\""},
    };
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> args;
        for (std::string arg : c.args) {
            if (arg.find('@') != std::string::npos) arg.replace(arg.find('@'), 1, _tmp.path() + "/");
            args.push_back(arg);
        }
        ProcessResult r = Play(args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(ExitLine(r.err).rfind("haulstead: ", 0), 0u) << r.err;
        EXPECT_NE(ExitLine(r.err).find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("wrote the screenshot"), std::string::npos) << r.err;
    }
}

TEST_F(NewUserRun, AScreenshotThatCanBeWrittenIsAPngAndTheRunSucceeds) {
    ProcessResult r = Play({"--screenshot", "3:" + (_tmp / "shot.png")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadRaw(_tmp / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(NewUserRun, ABrokenStartupSceneIsExplainedOnce) {
    ProcessResult r = Play({"--scene", "Broken"});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(ExitLine(r.err).find("cannot load the scene \"Broken\""), std::string::npos) << r.err;
    // The file and JSON pointer of the fault, once on the screen.
    EXPECT_EQ(Occurrences(r.err, "Broken.scene.json"), 1u) << r.err;
}

}  // namespace
