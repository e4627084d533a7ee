#pragma once
// Frame time. Sampled once per frame by the runtime; read anywhere.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds of this frame (inside a fixed step: the fixed step).
    static float deltaTime();
    /// Real seconds of this frame, capped at maximumDeltaTime.
    static float unscaledDeltaTime();
    /// Scaled seconds since start-up (at the start of this frame).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    /// Scaled time of the current fixed step.
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// 0 pauses physics, scaled waits and scaled tweens; frames and
    /// routines go on. Negative values are clamped to 0.
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Frames started since start-up; the first frame is 1.
    static std::uint64_t frameCount();
    /// True while fixed-step callbacks run.
    static bool inFixedTimeStep();
};

}  // namespace engine
