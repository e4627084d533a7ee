/*
 * Maps each game event to a fixed event name and one parameter, then logs it at once. Level events
 * share one helper and purchases the other, so the parameter key and type are set in one place for
 * each group.
 */
#include "game/Analytics/CloudAnalyticsProvider.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sdk/AnalyticsService.hpp"

namespace Tavelic::Haulstead::Analytics {

namespace {

// Widens the level to 64 bits before it becomes the parameter: SendLevelStart(3) logs
// "level_start" with level_number 3.
void SendLevelEvent(std::string_view name, int number) {
    engine::AnalyticsService::LogEvent(name, {engine::AnalyticsParameter("level_number", std::int64_t{number})});
}

// The id goes out unchanged as text, an empty one included.
void SendIdEvent(std::string_view name, const std::string& id) {
    engine::AnalyticsService::LogEvent(name, {engine::AnalyticsParameter("id", id)});
}

}  // namespace

void CloudAnalyticsProvider::SendLevelStart(int number) { SendLevelEvent("level_start", number); }
void CloudAnalyticsProvider::SendLevelRestart(int number) { SendLevelEvent("level_restart", number); }
void CloudAnalyticsProvider::SendLevelExit(int number) { SendLevelEvent("level_exit", number); }
void CloudAnalyticsProvider::SendLevelComplete(int number) { SendLevelEvent("level_complete", number); }
void CloudAnalyticsProvider::SendBuyBlock(const std::string& id) { SendIdEvent("buy_block", id); }
void CloudAnalyticsProvider::SendBuyWheel(const std::string& id) { SendIdEvent("buy_wheel", id); }

}  // namespace Tavelic::Haulstead::Analytics
