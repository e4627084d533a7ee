#pragma once
// The runtime's clock, read by Time. Internal to the engine.

#include <cstdint>

namespace engine::detail {

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

inline TimeState g_time;

}  // namespace engine::detail
