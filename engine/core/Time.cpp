/*
 * Reads and adjusts the shared g_time clock. While inFixedStep is set, deltaTime and the scaled
 * time answer with the fixed-step values, so the same gameplay code works in both phases; the
 * unscaled readings do not switch. The setters filter their input before it reaches the clock.
 */
#include "engine/core/Time.hpp"

#include <cmath>

#include "engine/core/TimeState.hpp"

namespace engine {

using detail::g_time;

float Time::deltaTime() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_time.inFixedStep ? g_time.fixedTime : g_time.time); }
double Time::timeAsDouble() { return g_time.inFixedStep ? g_time.fixedTime : g_time.time; }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
double Time::unscaledTimeAsDouble() { return g_time.unscaledTime; }
float Time::fixedTime() { return static_cast<float>(g_time.fixedTime); }
float Time::fixedDeltaTime() { return g_time.fixedDeltaTime; }
// Ignores a non-finite step or one of 0.0001 s or less; the old step stays.
void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0001f) g_time.fixedDeltaTime = seconds;
}
float Time::timeScale() { return g_time.timeScale; }
// NaN, infinities and negatives become 0 here, whereas the other two setters keep the old value.
void Time::SetTimeScale(float scale) { g_time.timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }
float Time::maximumDeltaTime() { return g_time.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) g_time.maximumDeltaTime = seconds;
}
std::uint64_t Time::frameCount() { return g_time.frameCount; }
bool Time::inFixedTimeStep() { return g_time.inFixedStep; }

}  // namespace engine
