/*
 * Moves and turns its object on each update, then logs pointer presses and, at intervals, the
 * pose. Movement comes first, so a logged pose already includes the current frame's step.
 */
#include "engine/diagnostics/MotionProbe.hpp"

#include <cstdio>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"

namespace engine {

namespace {
// Holding both keys of one direction counts once, and opposite directions cancel to 0.
float Steer(KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    float s = 0.0f;
    if (Input::GetKey(plus) || Input::GetKey(plusAlt)) s += MotionProbe::STEER_SPEED;
    if (Input::GetKey(minus) || Input::GetKey(minusAlt)) s -= MotionProbe::STEER_SPEED;
    return s;
}
}  // namespace

void MotionProbe::DescribeFields(FieldTable<MotionProbe>& fields) {
    fields.Add("_velocity", &MotionProbe::_velocity)
        .Add("_spin", &MotionProbe::_spin)
        .Add("_logEvery", &MotionProbe::_logEvery);
}

void MotionProbe::OnUpdate() {
    // Steering goes into a copy, so the set velocity returns once the keys are released. Axes add
    // separately: D and W together give (2, 2), about 2.83 m/s diagonally.
    Vector3 v = _velocity;
    v.x += Steer(KeyCode::D, KeyCode::Right, KeyCode::A, KeyCode::Left);
    v.y += Steer(KeyCode::W, KeyCode::Up, KeyCode::S, KeyCode::Down);
    float dt = Time::deltaTime();
    Transform& t = transform();
    t.Translate(v * dt);
    if (_spin != 0.0f) t.Rotate(_spin * dt);

    unsigned long long frame = Time::frameCount();
    // snprintf cuts a line with a very long object name at 255 characters.
    char line[256];
    if (Input::GetMouseButtonDown(0)) {
        Vector3 p = Input::mousePosition();
        std::snprintf(line, sizeof line, "MotionProbe %s: frame %llu press at (%.1f, %.1f)", name().c_str(), frame,
                      static_cast<double>(p.x), static_cast<double>(p.y));
        Log::Debug(line);
    }
    // The first test also keeps the modulo from dividing by zero. With 30, frames 30, 60 and so on
    // log.
    if (_logEvery > 0 && frame % static_cast<unsigned long long>(_logEvery) == 0) {
        Vector3 p = t.position();
        std::snprintf(line, sizeof line, "MotionProbe %s: frame %llu position (%.4f, %.4f, %.4f) rotation %.3f",
                      name().c_str(), frame, static_cast<double>(p.x), static_cast<double>(p.y),
                      static_cast<double>(p.z), static_cast<double>(t.eulerAngles().z));
        Log::Debug(line);
    }
}

}  // namespace engine
