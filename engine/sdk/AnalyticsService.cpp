/*
 * Turns each event into one line of JSON and appends it to a local file. The line is built in full
 * before the disk is touched, then the folder is ensured and the file opened, written and closed
 * within the call. No state or open handle is kept between events.
 */
#include "engine/sdk/AnalyticsService.hpp"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"

namespace engine {

std::string AnalyticsService::filePath() { return Path::Combine(Application::persistentDataPath(), FILE_NAME); }

void AnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an object so that an event without parameters still writes {} rather than null.
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);

    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = nlohmann::json::object();
    line["name"] = std::string(name);
    line["params"] = std::move(params);
    line["time"] = static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    // Invalid UTF-8 in a name or value is replaced rather than thrown.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    const std::string folder = Application::persistentDataPath();
    if (IoStatus created = Directory::Create(folder); !created) {
        Log::Warning("AnalyticsService: event \"" + std::string(name) + "\" dropped: " + created.error());
        return;
    }
    const std::string path = filePath();
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
    }
    // Checked after the flush, so one test covers a failed open, a failed write and buffered bytes
    // that could not be written out.
    if (!out) Log::Warning("AnalyticsService: event \"" + std::string(name) + "\" dropped: cannot append to " + path);
}

}  // namespace engine
