#pragma once
// Stand-in for the handheld vibration service: one default vibration with
// no strength setting. There is no vibrator here, so a vibration is a debug
// log line and a count that tests can read. Main thread only.

#include <cstdint>

namespace engine {

class Vibration {
public:
    Vibration() = delete;

    /// Triggers the default vibration once.
    static void Vibrate();

    /// Vibrations triggered since start-up or the last Reset.
    static std::uint64_t vibrationCount() { return _vibrationCount; }
    static void Reset() { _vibrationCount = 0; }

private:
    static inline std::uint64_t _vibrationCount = 0;
};

}  // namespace engine
