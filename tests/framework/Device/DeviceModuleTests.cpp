/*
 * Checks that DeviceModule reports the device type its provider gives: judged from the screen
 * shape by default, or fixed by the mock or desktop provider passed to the constructor. The screen
 * size is global state in Application, so the fixture resets it after each test. A last test pins
 * the text that ToString gives for each device type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.hpp"
#include "framework/Device/DeviceModule.hpp"
#include "framework/Device/Providers/AndroidDeviceProvider.hpp"
#include "framework/Device/Providers/DesktopDeviceProvider.hpp"
#include "framework/Device/Providers/MockDeviceProvider.hpp"

namespace Tavelic::Device {
namespace {

class DeviceModuleTest : public ::testing::Test {
protected:
    // SetScreenSize changes static state, so without the reset a size set here would leak into
    // later tests.
    void TearDown() override { engine::Application::Reset(); }
};

TEST_F(DeviceModuleTest, ScreenShapeTellsTabletsFromPhonesInEitherOrientation) {
    struct Case {
        int width, height;
        DeviceType expected;
    };
    // What decides is the longer side over the shorter, with 1.44 as the limit: 2048/1536 is 1.33
    // and a tablet, 1439/1000 is 1.439 and still a tablet, 1440/1000 is 1.44 and a phone.
    const Case cases[] = {
        {1536, 2048, DeviceType::Tablet},  // 4:3 portrait
        {2048, 1536, DeviceType::Tablet},  // 4:3 landscape
        {1080, 2400, DeviceType::Mobile},  // phone portrait
        {2400, 1080, DeviceType::Mobile},  // phone landscape stays a phone
        {1000, 1440, DeviceType::Mobile},  // exactly the limit: not below it
        {1440, 1000, DeviceType::Mobile}, {1000, 1439, DeviceType::Tablet}, {1000, 1000, DeviceType::Tablet},
    };
    DeviceModule module;  // over the screen-shape provider
    for (const Case& c : cases) {
        engine::Application::SetScreenSize(c.width, c.height);
        EXPECT_EQ(module.deviceType(), c.expected) << c.width << " x " << c.height;  // read afresh, never cached
    }
}

TEST_F(DeviceModuleTest, StartsAtOnceAndForwardsToItsProvider) {
    DeviceModule module(std::make_shared<Providers::MockDeviceProvider>(DeviceType::TV));
    EXPECT_FALSE(module.isInitialized());
    bool completed = false;
    // The callback copies the flag, so completed turns true only if the module marks itself
    // initialized first and calls back before Initialize returns.
    module.Initialize([&] { completed = module.isInitialized(); });
    EXPECT_TRUE(completed);
    EXPECT_EQ(module.deviceType(), DeviceType::TV);

    EXPECT_EQ(DeviceModule(std::make_shared<Providers::DesktopDeviceProvider>()).deviceType(), DeviceType::Desktop);
    EXPECT_THROW(DeviceModule(nullptr), std::invalid_argument);
}

TEST(DeviceTypeTest, NamesAreTheOnesTemplatePathsUse) {
    EXPECT_EQ(ToString(DeviceType::Mobile), "Mobile");
    EXPECT_EQ(ToString(DeviceType::Tablet), "Tablet");
    EXPECT_EQ(ToString(DeviceType::Desktop), "Desktop");
    EXPECT_EQ(ToString(DeviceType::TV), "TV");
    // A value outside the enumerators gives an empty string rather than an exception.
    EXPECT_EQ(ToString(static_cast<DeviceType>(7)), "");
}

}  // namespace
}  // namespace Tavelic::Device
