#pragma once
// Local notifications shown at a given date and time.

#include <string>

#include "framework/Time/DateTime.hpp"

namespace Tavelic::PushNotifications::Providers {

class IPushNotificationsProvider {
public:
    virtual ~IPushNotificationsProvider() = default;
    /// Schedules one notification with a title and a body at the date and time.
    virtual void ScheduleNotification(const std::string& title, const std::string& text, Time::DateTime dateTime) = 0;
    /// Cancels every notification scheduled before.
    virtual void CancelAllScheduledNotifications() = 0;
};

}  // namespace Tavelic::PushNotifications::Providers
