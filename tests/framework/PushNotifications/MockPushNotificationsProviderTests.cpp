/*
 * Checks that the mock push provider, used through its interface, accepts ordinary, empty and
 * extreme requests without throwing or logging.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.hpp"
#include "framework/PushNotifications/Providers/MockPushNotificationsProvider.hpp"

namespace Tavelic::PushNotifications::Providers {
namespace {

TEST(MockPushNotificationsProviderTest, AcceptsAnyRequestWithoutEffect) {
    std::unique_ptr<IPushNotificationsProvider> provider = std::make_unique<MockPushNotificationsProvider>();
    // Capturing starts before the first call, so a line logged by any of the requests would show
    // up at the end.
    engine::LogCapture log;
    EXPECT_NO_THROW(
        provider->ScheduleNotification("Daily challenge", "A new day awaits", Time::DateTime(2024, 6, 1, 9)));
    EXPECT_NO_THROW(provider->ScheduleNotification("", "", Time::DateTime::MaxValue()));
    EXPECT_NO_THROW(provider->CancelAllScheduledNotifications());
    // Cancelling again, right after everything was cancelled, must be accepted too.
    EXPECT_NO_THROW(provider->CancelAllScheduledNotifications());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace Tavelic::PushNotifications::Providers
