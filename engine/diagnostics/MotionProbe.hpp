#pragma once
// A tooling component for test scenes: moves and turns its object at a set
// rate, lets the keyboard steer it, and writes its pose to the debug log at
// a fixed interval. Scripted runs compare these lines to check that a
// headless run is repeatable and that input reaches gameplay.
//
// Log lines (fixed precision, so equal runs give equal bytes):
//   MotionProbe <object>: frame <N> position (<x>, <y>, <z>) rotation <deg>
//   MotionProbe <object>: frame <N> press at (<x>, <y>)
// The first every logEvery frames (by the engine's frame count), the second
// in each frame in which the primary pointer button goes down.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

template <typename T>
class FieldTable;

class MotionProbe : public Behaviour {
public:
    /// Speed added along an axis while its key is held (D or Right: +x,
    /// A or Left: -x, W or Up: +y, S or Down: -y), in m/s.
    static constexpr float STEER_SPEED = 2.0f;

    static void DescribeFields(FieldTable<MotionProbe>& fields);

    /// Metres per second of scaled time.
    Vector3 velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity) { _velocity = velocity; }
    /// Degrees per second, counter-clockwise.
    float spin() const { return _spin; }
    void SetSpin(float degreesPerSecond) { _spin = degreesPerSecond; }
    /// 0 or less: no pose lines.
    int logEvery() const { return _logEvery; }
    void SetLogEvery(int frames) { _logEvery = frames; }

protected:
    void OnUpdate() override;

private:
    Vector3 _velocity{};
    float _spin = 0.0f;
    int _logEvery = 30;
};

}  // namespace engine
