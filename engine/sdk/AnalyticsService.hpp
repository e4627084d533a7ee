#pragma once
// Stand-in for the hosted analytics SDK: named events with string or signed
// 64-bit integer parameters. Nothing is sent anywhere; each event becomes one
// JSON line appended to "analytics.jsonl" in the persistent data folder:
//
//   {"name":"level_start","params":{"level_number":3},"time":1718000000123}
//
// "time" is the wall-clock time of the call in milliseconds since the Unix
// epoch. A parameter name given twice keeps its last value. An event that
// cannot be written is dropped with a warning; the caller never hears of it.
// Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    AnalyticsParameter(std::string parameterName, std::int64_t number)
        : name(std::move(parameterName)), value(number) {}
    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}

    std::string name;
    std::variant<std::int64_t, std::string> value;
};

class AnalyticsService {
public:
    static constexpr std::string_view FILE_NAME = "analytics.jsonl";

    AnalyticsService() = delete;

    /// Appends the event; the data folder is created when missing.
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    /// Where the events go: FILE_NAME in the persistent data folder.
    static std::string filePath();
};

}  // namespace engine
