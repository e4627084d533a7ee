// Time from start to the first playable frame of level 1 on a first launch
// (a fresh data folder): every start-up service, the first scene change,
// the "Level" and "Level1" scenes and the level's start routine, until the
// level controller has switched physics and driving on and the loading
// window is gone. The level controller announces that frame once with the
// debug line "LevelController: level 1 playable at frame F, T s since start"
// (T in game time, so headless logs stay the same run after run). Frames
// advance 1/60 s, the headless player's default.
//
// BM_StartupInProcess: the player's headless runtime built in this process
// (bench/HeadlessGame.hpp) from nothing to that frame, by wall clock,
// against the same run's time to the end of its first frame ("first_ms":
// systems, registration and the start-up scene built, one frame run).
// "cold_ms" is the first run of the process (nothing cached yet); the
// others find the parsed assets cached. Teardown is not timed.
//
// BM_StartupProcess: the real player spawned as a process,
//   haulstead --headless --frames F --data-dir TMP
// where F is the first playable frame found in-process, timed from the
// spawn to the announcing line on its stderr ("live_ms") and to its exit
// ("exit_ms"), against the same process start running one frame of a small
// test scene that starts no services,
//   haulstead --headless --frames 1 --scene Tests/LoadZone --data-dir TMP
// ("baseline_ms", to its exit). It runs the player at HAULSTEAD_PLAYER, or
// app/haulstead of this build tree.
//
// Every case measures ROUNDS pairs in turn and reports their medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/HeadlessGame.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ROUNDS = 5;
constexpr int MAX_FRAMES = 1200;
// The smallest scene with objects ("Empty" has none, and the player refuses
// an empty start scene); it starts no services.
constexpr const char* BASELINE_SCENE = "Tests/LoadZone";

double Milli(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct InProcessRun {
    /// From nothing to the end of the first frame, and to the first playable frame.
    double firstMs = 0;
    double liveMs = 0;
    std::uint64_t frames = 0;
    double teardownMs = 0;
};

/// Builds the game and runs it until level 1 is playable.
InProcessRun RunInProcess() {
    InProcessRun run;
    const Clock::time_point start = Clock::now();
    std::optional<bench::HeadlessGame> game(std::in_place);
    game->Frame();
    run.firstMs = Milli(Clock::now() - start);
    // Until the level controller announces its first playable frame.
    auto playable = [&game]() -> std::uint64_t {
        auto* level = engine::FindFirstObjectByType<bench::HeadlessGame::LevelController>();
        return level ? level->playableFrame() : 0;
    };
    for (int i = 0; playable() == 0; ++i) {
        if (i == MAX_FRAMES) throw std::runtime_error("level 1 did not become playable");
        game->Frame();
    }
    run.liveMs = Milli(Clock::now() - start);
    run.frames = playable();
    const Clock::time_point end = Clock::now();
    game.reset();
    run.teardownMs = Milli(Clock::now() - end);
    return run;
}

/// The frame at which a first launch has level 1 playable.
std::uint64_t FirstPlayableFrame() {
    static const std::uint64_t frame = RunInProcess().frames;
    return frame;
}

constexpr std::string_view PLAYABLE_LINE = "LevelController: level 1 playable at frame ";

void BM_StartupInProcess(benchmark::State& state) {
    try {
        std::vector<double> live, first, teardown;
        std::uint64_t frames = 0;
        // The process's first run finds nothing cached.
        static const double coldMs = RunInProcess().liveMs;
        for (auto _ : state) {
            for (int i = 0; i < ROUNDS; ++i) {
                const InProcessRun run = RunInProcess();
                first.push_back(run.firstMs);
                live.push_back(run.liveMs);
                teardown.push_back(run.teardownMs);
                frames = run.frames;
            }
            state.SetIterationTime(Median(live) / 1000.0);
        }
        state.counters["live_ms"] = Median(live);
        state.counters["cold_ms"] = coldMs;
        state.counters["first_ms"] = Median(first);
        state.counters["ratio"] = Median(first) > 0 ? Median(live) / Median(first) : 0;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["teardown_ms"] = Median(teardown);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartupInProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

/// The player executable: HAULSTEAD_PLAYER, or the one of this build tree.
std::string PlayerPath() {
    if (const char* env = std::getenv("HAULSTEAD_PLAYER")) return env;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (self.parent_path().parent_path() / "app" / "haulstead").string();
}

struct PlayerRun {
    /// From the spawn to the announcing line (0 when it never came), and to the exit.
    double signalMs = 0;
    double exitMs = 0;
};

/// Runs the player to its end, its stdout discarded and its stderr read for
/// the announcing line. Throws when it cannot start or fails.
PlayerRun RunPlayer(const std::string& player, std::vector<std::string> options) {
    bench::TempFolder data("haulstead-startup");
    std::vector<std::string> args = {player, "--headless", "--data-dir", data.path() + "/data"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, player.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        throw std::runtime_error("cannot start the player at " + player);
    }
    PlayerRun run;
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (run.signalMs > 0) continue;  // drained so the player never blocks
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(PLAYABLE_LINE) != std::string::npos) run.signalMs = Milli(Clock::now() - start);
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost the player process");
    run.exitMs = Milli(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("the player failed");
    return run;
}

void BM_StartupProcess(benchmark::State& state) {
    const std::string player = PlayerPath();
    if (player.empty() || !std::filesystem::exists(player)) {
        state.SkipWithError(
            ("no player at \"" + player + "\" (build the haulstead target or set HAULSTEAD_PLAYER)").c_str());
        return;
    }
    try {
        const std::uint64_t frames = FirstPlayableFrame();
        std::vector<double> live, exits, baseline;
        for (auto _ : state) {
            for (int i = 0; i < ROUNDS; ++i) {
                baseline.push_back(RunPlayer(player, {"--frames", "1", "--scene", BASELINE_SCENE}).exitMs);
                const PlayerRun run = RunPlayer(player, {"--frames", std::to_string(frames)});
                if (run.signalMs <= 0) throw std::runtime_error("the player never announced the playable frame");
                live.push_back(run.signalMs);
                exits.push_back(run.exitMs);
            }
            state.SetIterationTime(Median(live) / 1000.0);
        }
        state.counters["live_ms"] = Median(live);
        state.counters["exit_ms"] = Median(exits);
        state.counters["baseline_ms"] = Median(baseline);
        state.counters["ratio"] = Median(baseline) > 0 ? Median(live) / Median(baseline) : 0;
        state.counters["frames"] = static_cast<double>(frames);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_StartupProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
