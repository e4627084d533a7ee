/*
 * Evaluate settles the two ends of the range first, so the curve formulas see only fractions
 * strictly between 0 and 1, and ToString gives a curve's name for display. Both are pure functions
 * with no shared state.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>

#include "engine/core/Math.hpp"

namespace engine {

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // NaN too
    // Returning exactly 1 keeps rounding in the sine curves from leaving the result slightly off
    // its end.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * PI * 0.5f);
        case Ease::OutSine:
            return std::sin(t * PI * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(PI * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half is the first turned around the midpoint: t = 0.25 gives 0.125, t =
            // 0.75 gives 0.875, and both halves meet at 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}

std::string_view ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
    }
    return "?";
}

}  // namespace engine
