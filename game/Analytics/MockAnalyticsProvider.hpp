/*
 * Accepts each event of the analytics interface and discards it, so callers can report events
 * without an SDK behind them or a null check.
 */
#pragma once
// Sends nothing.

#include <string>

#include "game/Analytics/IAnalyticsProvider.hpp"

namespace Tavelic::Haulstead::Analytics {

class MockAnalyticsProvider final : public IAnalyticsProvider {
public:
    void SendLevelStart(int) override {}
    void SendLevelRestart(int) override {}
    void SendLevelExit(int) override {}
    void SendLevelComplete(int) override {}
    void SendBuyBlock(const std::string&) override {}
    void SendBuyWheel(const std::string&) override {}
};

}  // namespace Tavelic::Haulstead::Analytics
