#pragma once
// The game's analytics events. `number` is the 1-based campaign level.

#include <string>

namespace Tavelic::Haulstead::Analytics {

class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;

    /// "level_start" with "level_number".
    virtual void SendLevelStart(int number) = 0;
    /// "level_restart" with "level_number".
    virtual void SendLevelRestart(int number) = 0;
    /// "level_exit" with "level_number".
    virtual void SendLevelExit(int number) = 0;
    /// "level_complete" with "level_number".
    virtual void SendLevelComplete(int number) = 0;
    /// "buy_block" with "id".
    virtual void SendBuyBlock(const std::string& id) = 0;
    /// "buy_wheel" with "id".
    virtual void SendBuyWheel(const std::string& id) = 0;
};

}  // namespace Tavelic::Haulstead::Analytics
