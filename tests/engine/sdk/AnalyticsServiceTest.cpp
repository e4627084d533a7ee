/*
 * Checks that logged events end up as JSON lines under the persistent data folder and that a
 * failed write costs only a warning. The fixture points that process-wide folder into a temporary
 * directory, the tests log through the static service, and the file is then read back and parsed
 * line by line.
 */
#include "engine/sdk/AnalyticsService.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/TempDir.hpp"

namespace engine {
namespace {

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class AnalyticsServiceTest : public ::testing::Test {
protected:
    AnalyticsServiceTest() { Application::SetPersistentDataPath(folder / "data"); }
    // This body runs before the folder member is destroyed, so the path stops pointing there while
    // the directory still exists.
    ~AnalyticsServiceTest() override { Application::SetPersistentDataPath(""); }

    std::vector<std::string> Lines() const {
        std::ifstream in(AnalyticsService::filePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    testing::TempDir folder;
};

TEST_F(AnalyticsServiceTest, AppendsOneJSONLinePerEventInTheDataFolder) {
    const std::int64_t before = NowMilliseconds();
    AnalyticsService::LogEvent("level_start", {{"level_number", std::int64_t{3}}});
    // The largest 64-bit value has no exact double, so a detour through floating point would
    // change it. The raw newline in the text has to be escaped, or the file would hold more than
    // three lines.
    AnalyticsService::LogEvent("extremes", {{"min", std::numeric_limits<std::int64_t>::min()},
                                            {"max", std::numeric_limits<std::int64_t>::max()},
                                            {"text", std::string("say \"hi\"\n\xd0\x9f")}});
    AnalyticsService::LogEvent("empty", {});
    const std::int64_t after = NowMilliseconds();

    EXPECT_EQ(AnalyticsService::filePath(), folder / "data/analytics.jsonl");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<nlohmann::json> expected = {
        {{"name", "level_start"}, {"params", {{"level_number", 3}}}},
        {{"name", "extremes"},
         {"params",
          {{"min", std::numeric_limits<std::int64_t>::min()},
           {"max", std::numeric_limits<std::int64_t>::max()},
           {"text", "say \"hi\"\n\xd0\x9f"}}}},
        {{"name", "empty"}, {"params", nlohmann::json::object()}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The time differs on each run, so it is checked against the clock readings around the
        // calls and then erased, which lets the rest be compared exactly.
        nlohmann::json line = nlohmann::json::parse(lines[i]);
        ASSERT_TRUE(line["time"].is_number_integer()) << lines[i];
        const auto time = line["time"].get<std::int64_t>();
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
        line.erase("time");
        EXPECT_EQ(line, expected[i]) << lines[i];
    }
    // JSON equality treats 3 and 3.0 as equal, so the stored number type needs its own check.
    EXPECT_TRUE(nlohmann::json::parse(lines[1])["params"]["max"].is_number_integer());
    EXPECT_TRUE(nlohmann::json::parse(lines[0])["params"]["level_number"].is_number_integer());
}

TEST_F(AnalyticsServiceTest, AnEventThatCannotBeWrittenIsDroppedWithAWarning) {
    // A plain file takes the folder's name, so analytics.jsonl cannot be created beneath it.
    ASSERT_TRUE(File::WriteAllText(folder / "data", "a file where the folder should be"));
    LogCapture capture;
    EXPECT_NO_THROW(AnalyticsService::LogEvent("level_start", {{"level_number", std::int64_t{1}}}));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "level_start"), 1u);
}

}  // namespace
}  // namespace engine
