/*
 * Runs each easing curve through a table of expected values at a quarter, half and three quarters
 * of the way, then checks its ends, its clamping outside 0 to 1 and that it does not fall on the
 * way.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.hpp"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    // Results at inputs 0.25, 0.5 and 0.75; InOutCubic at 0.25 gives 4 * 0.25^3 = 0.0625.
    float at25, at50, at75;
};

TEST(EaseTest, CurvesHaveTheirKnownValuesAndFixedEnds) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at75, 1e-5f);
        // Exact equality, because the ends and the clamped inputs -2 and 3 must show no rounding
        // error.
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        EXPECT_EQ(Evaluate(c.ease, -2), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 3), 1.0f);
        float previous = 0;
        // The slack of 1e-6 keeps float rounding between neighbouring steps from counting as a
        // fall.
        for (int i = 1; i <= 100; ++i) {
            float v = Evaluate(c.ease, static_cast<float>(i) / 100);
            EXPECT_GE(v, previous - 1e-6f) << "not rising at " << i;
            previous = v;
        }
    }
}

}  // namespace
