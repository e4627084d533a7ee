#pragma once

#include <string>

#include "framework/PushNotifications/Providers/IPushNotificationsProvider.hpp"

namespace Tavelic::PushNotifications::Providers {

/// No notification service: both calls return at once and do nothing.
class MockPushNotificationsProvider : public IPushNotificationsProvider {
public:
    void ScheduleNotification(const std::string&, const std::string&, Time::DateTime) override {}
    void CancelAllScheduledNotifications() override {}
};

}  // namespace Tavelic::PushNotifications::Providers
