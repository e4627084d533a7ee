#pragma once
// Sends each event, with its one parameter, straight to the analytics SDK.
// Nothing is batched, buffered or retried here; delivery is the SDK's
// business. Holds no state.

#include <string>

#include "game/Analytics/IAnalyticsProvider.hpp"

namespace Tavelic::Haulstead::Analytics {

class CloudAnalyticsProvider final : public IAnalyticsProvider {
public:
    void SendLevelStart(int number) override;
    void SendLevelRestart(int number) override;
    void SendLevelExit(int number) override;
    void SendLevelComplete(int number) override;
    void SendBuyBlock(const std::string& id) override;
    void SendBuyWheel(const std::string& id) override;
};

}  // namespace Tavelic::Haulstead::Analytics
