/*
 * Checks the asynchronous dependency check and the fatal-exception switch of the crash reporting
 * service. Settings fix the outcome and the number of frames, and the tests then step the runtime
 * by hand to see on which frame the check completes and its continuation runs. The service state
 * is static, so the fixture resets it before and after each test.
 */
#include "engine/sdk/CrashReporting.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

class CrashReportingTest : public ::testing::Test {
protected:
    CrashReportingTest() { CrashReporting::Reset(); }
    ~CrashReportingTest() override { CrashReporting::Reset(); }
    Runtime runtime;
};

TEST_F(CrashReportingTest, TheCheckEndsOnALaterFrameWithTheConfiguredOutcome) {
    struct Case {
        DependencyStatus status;
        std::optional<std::string> error;
        int frames;
    };
    for (const Case& c : {Case{DependencyStatus::Available, std::nullopt, 1},
                          Case{DependencyStatus::UnavailableMissing, std::nullopt, 3},
                          Case{DependencyStatus::Available, "the service timed out", 2}}) {
        CrashReporting::SetSettings({c.status, c.error, c.frames});
        auto check = CrashReporting::CheckAndFixDependenciesAsync();
        std::vector<std::string> seen;
        check->ContinueOnMainThread([&](const DependencyCheck& d) {
            seen.push_back(d.isFaulted() ? "error: " + d.error() : std::string(ToString(d.result())));
        });
        // Runs one frame fewer than configured: with 3 frames, two pass with the check still
        // pending and the third completes it.
        for (int i = 1; i < c.frames; ++i) runtime.Frame(0.1f);
        EXPECT_FALSE(check->isCompleted());
        EXPECT_TRUE(seen.empty());
        runtime.Frame(0.1f);
        EXPECT_TRUE(check->isCompleted());
        const std::string expected = c.error ? "error: " + *c.error : std::string(ToString(c.status));
        EXPECT_EQ(seen, std::vector<std::string>{expected});
        // One more frame shows that the continuation is not run a second time.
        runtime.Frame(0.1f);
        EXPECT_EQ(seen.size(), 1u);
    }
}

TEST_F(CrashReportingTest, AContinuationAddedAfterTheEndStillRunsFromTheFrameLoop) {
    auto check = CrashReporting::CheckAndFixDependenciesAsync();
    runtime.Frame(0.1f);
    ASSERT_TRUE(check->isCompleted());
    int calls = 0;
    // The check is already complete here, yet the continuation must not run inside this call; it
    // waits for the next frame.
    check->ContinueOnMainThread([&](const DependencyCheck& d) {
        EXPECT_EQ(d.result(), DependencyStatus::Available);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    runtime.Frame(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(CrashReportingTest, TheFatalSwitchIsKeptOnTheDefaultInstance) {
    // The switch is off after the reset in the fixture's constructor.
    EXPECT_FALSE(CrashReporting::DefaultInstance().reportUncaughtExceptionAsFatal());
    CrashReporting::DefaultInstance().SetReportUncaughtExceptionAsFatal(true);
    EXPECT_TRUE(CrashReporting::DefaultInstance().reportUncaughtExceptionAsFatal());
}

}  // namespace
}  // namespace engine
