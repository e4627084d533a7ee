/*
 * Checks that a video driver which shows nothing is reported as unseen unless the requested
 * comma-separated list names it.
 */
#include "engine/platform/SdlWindow.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Names match whole, ignoring case and the space after a comma: "x11, OFFSCREEN" asks for
// offscreen, but "dummyish" does not ask for dummy.
TEST(SdlWindowTest, DriversThatShowNothingCountOnlyWhenNotAskedFor) {
    struct Case {
        const char* current;
        const char* requested;
        bool unseen;
    } cases[] = {
        {"x11", "", false},          {"wayland", "wayland,x11", false},
        {"offscreen", "", true},     {"dummy", "", true},
        {"Offscreen", "x11", true},  {"offscreen", "x11, wayland", true},
        {"dummy", "dummy", false},   {"offscreen", "x11, OFFSCREEN", false},
        {"dummy", "dummyish", true}, {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUnseenVideoDriver(c.current, c.requested), c.unseen)
            << "current \"" << c.current << "\", requested \"" << c.requested << "\"";
}

}  // namespace
}  // namespace engine
