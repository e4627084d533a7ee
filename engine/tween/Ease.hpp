#pragma once
// Easing curves: a fraction of a tween's time in [0, 1] to a fraction of
// its change. Every curve maps 0 to 0 and 1 to 1.

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
};

/// The curve at t (clamped to [0, 1]).
float Evaluate(Ease ease, float t);
std::string_view ToString(Ease ease);

}  // namespace engine
