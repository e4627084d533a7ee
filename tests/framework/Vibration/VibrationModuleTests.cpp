/*
 * Checks that VibrationModule passes requests on only while enabled, and how the device and mock
 * providers behave behind it. A recording provider shows which requests got through; the other
 * tests read the engine's static vibration counter and the captured log. That counter outlives a
 * test, so those tests reset it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/sdk/Vibration.hpp"
#include "framework/Vibration/Providers/DeviceVibrationProvider.hpp"
#include "framework/Vibration/Providers/MockVibrationProvider.hpp"
#include "framework/Vibration/VibrationModule.hpp"

namespace Tavelic::Vibration {
namespace {

class RecordingProvider : public IVibrationProvider {
public:
    std::vector<VibrationType> vibrations;
    bool isSupported() const override { return false; }  // the module must not care
    void Vibrate(VibrationType type) override { vibrations.push_back(type); }
};

TEST(VibrationModuleTest, ForwardsOnlyWhileEnabled) {
    auto provider = std::make_shared<RecordingProvider>();
    VibrationModule module(provider);
    bool completed = false;
    // Reads the flag inside the callback, so completed is true only if the module counts as
    // initialized before it calls back.
    module.Initialize([&] { completed = module.isInitialized(); });
    EXPECT_TRUE(completed);

    EXPECT_FALSE(module.isEnabled());
    module.Vibrate(VibrationType::Light);
    module.SetEnabled(true);
    module.Vibrate(VibrationType::Heavy);
    module.Vibrate(VibrationType::Medium);
    module.SetEnabled(false);
    module.Vibrate(VibrationType::Heavy);
    // Requests made while disabled are dropped, not queued: a queued Light would appear first
    // here.
    EXPECT_EQ(provider->vibrations, (std::vector<VibrationType>{VibrationType::Heavy, VibrationType::Medium}));
    EXPECT_THROW(VibrationModule(nullptr), std::invalid_argument);
}

TEST(VibrationModuleTest, DeviceProviderTriggersTheDefaultVibrationForEveryType) {
    engine::Vibration::Reset();
    VibrationModule module(std::make_shared<Providers::DeviceVibrationProvider>());
    EXPECT_TRUE(module.isSupported());
    module.SetEnabled(true);
    engine::LogCapture log;
    // Vibrating needs only SetEnabled here; Initialize is not called on this module.
    for (VibrationType type : {VibrationType::Light, VibrationType::Medium, VibrationType::Heavy}) module.Vibrate(type);
    EXPECT_EQ(engine::Vibration::vibrationCount(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Vibration.Vibrate"), 3u);
}

TEST(VibrationModuleTest, MockProviderIsUnsupportedAndSilent) {
    engine::Vibration::Reset();
    VibrationModule module(std::make_shared<Providers::MockVibrationProvider>());
    EXPECT_FALSE(module.isSupported());
    module.SetEnabled(true);
    // Starts after SetEnabled, so the empty log speaks for Vibrate alone.
    engine::LogCapture log;
    module.Vibrate(VibrationType::Heavy);
    EXPECT_EQ(engine::Vibration::vibrationCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace Tavelic::Vibration
