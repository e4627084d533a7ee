/*
 * Sends level and shop events through the analytics provider interface and checks what ends up in
 * the log file on disk. The fixture redirects the application's data path to a temporary folder,
 * and a helper reads the log back as one JSON object per line. The tests compare the whole
 * sequence, so a missing, extra or reordered event fails as surely as a wrong field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/TempDir.hpp"
#include "engine/sdk/AnalyticsService.hpp"
#include "game/Analytics/CloudAnalyticsProvider.hpp"
#include "game/Analytics/MockAnalyticsProvider.hpp"

namespace Tavelic::Haulstead::Analytics {
namespace {

class AnalyticsProviderTest : public ::testing::Test {
protected:
    AnalyticsProviderTest() { engine::Application::SetPersistentDataPath(folder.path()); }
    // The path is static state that outlives the test, so it is cleared here. This body runs
    // before `folder` is destroyed, so the path does not outlast the object it came from.
    ~AnalyticsProviderTest() override { engine::Application::SetPersistentDataPath(""); }

    /// Each logged line without its time stamp.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        // If no log was written, the stream fails to open and the result is an empty list, which
        // then differs from the expected events.
        std::ifstream in(engine::AnalyticsService::filePath());
        for (std::string line; std::getline(in, line);) {
            nlohmann::json event = nlohmann::json::parse(line);
            // On an object without "time", `operator[]` inserts a null, so a missing stamp fails
            // this check instead of throwing. The stamp is then erased because its value changes
            // from run to run.
            EXPECT_TRUE(event["time"].is_number_integer()) << line;
            event.erase("time");
            events.push_back(event);
        }
        return events;
    }

    engine::testing::TempDir folder;
};

nlohmann::json Event(const std::string& name, const std::string& parameter, nlohmann::json value) {
    // The nested braces make objects, not arrays: Event("buy_block", "id", "Servo") gives
    // {"name":"buy_block","params":{"id":"Servo"}}.
    return {{"name", name}, {"params", {{parameter, std::move(value)}}}};
}

TEST_F(AnalyticsProviderTest, EachOperationLogsItsEventWithOneParameter) {
    struct Case {
        std::function<void(IAnalyticsProvider&)> send;
        nlohmann::json expected;
    };
    const std::vector<Case> cases = {
        {[](IAnalyticsProvider& p) { p.SendLevelStart(3); }, Event("level_start", "level_number", 3)},
        {[](IAnalyticsProvider& p) { p.SendLevelRestart(1); }, Event("level_restart", "level_number", 1)},
        {[](IAnalyticsProvider& p) { p.SendLevelExit(12); }, Event("level_exit", "level_number", 12)},
        {[](IAnalyticsProvider& p) { p.SendLevelComplete(std::numeric_limits<int>::max()); },
         Event("level_complete", "level_number", std::numeric_limits<int>::max())},
        {[](IAnalyticsProvider& p) { p.SendLevelStart(std::numeric_limits<int>::min()); },
         Event("level_start", "level_number", std::numeric_limits<int>::min())},
        {[](IAnalyticsProvider& p) { p.SendBuyBlock("Servo"); }, Event("buy_block", "id", "Servo")},
        {[](IAnalyticsProvider& p) { p.SendBuyWheel("2"); }, Event("buy_wheel", "id", "2")},
    };
    CloudAnalyticsProvider provider;
    std::vector<nlohmann::json> expected;
    for (const Case& c : cases) {
        c.send(provider);
        expected.push_back(c.expected);
    }
    const std::vector<nlohmann::json> events = Events();
    EXPECT_EQ(events, expected);
    // The level number goes out as an integer, the id as a string, never the other way round.
    ASSERT_EQ(events.size(), cases.size());
    // The comparison above cannot prove this, since nlohmann::json treats 3 and 3.0 as equal.
    // Index 6 is the wheel with id "2", a string that looks like a number.
    EXPECT_TRUE(events[0]["params"]["level_number"].is_number_integer());
    EXPECT_TRUE(events[6]["params"]["id"].is_string());
}

TEST_F(AnalyticsProviderTest, ARestartLogsRestartThenStartForTheSameLevel) {
    CloudAnalyticsProvider provider;
    // Two calls must give exactly two lines: a restart that logged a start by itself would add a
    // third.
    provider.SendLevelRestart(3);
    provider.SendLevelStart(3);
    EXPECT_EQ(Events(), (std::vector<nlohmann::json>{Event("level_restart", "level_number", 3),
                                                     Event("level_start", "level_number", 3)}));
}

TEST_F(AnalyticsProviderTest, TheMockLogsNothing) {
    MockAnalyticsProvider provider;
    IAnalyticsProvider& p = provider;
    p.SendLevelStart(1);
    p.SendLevelRestart(1);
    p.SendLevelExit(1);
    p.SendLevelComplete(1);
    p.SendBuyBlock("Hub");
    p.SendBuyWheel("Small");
    EXPECT_FALSE(engine::File::Exists(engine::AnalyticsService::filePath()));
}

}  // namespace
}  // namespace Tavelic::Haulstead::Analytics
