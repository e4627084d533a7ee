#pragma once
// A tween of one value through a getter and a setter: float, Vector2,
// Vector3 or Color (anything with a detail::Interpolate overload).
//
// The start value is read when the tween begins (after its delay), unless
// From gave one: then that value is set at once and the tween runs from it
// to the end value.

#include <functional>
#include <utility>

#include "engine/core/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

namespace detail {
inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
inline Color Interpolate(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
}  // namespace detail

template <typename T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration, Ease ease)
        : Tween(duration, ease), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue) {}

    /// Runs from this value instead of the current one; sets it now.
    ValueTween& From(T startValue) {
        _start = startValue;
        _hasFrom = true;
        if (!TargetGone() && _setter) _setter(_start);
        return *this;
    }

    /// The value the tween starts from (meaningful once started, or after From).
    T startValue() const { return _start; }
    T endValue() const { return _end; }

protected:
    void OnStartup() override {
        if (!_hasFrom && _getter) _start = _getter();
    }
    void ApplyPosition(float position) override {
        float d = duration();
        float t = d > 0 ? Evaluate(ease(), position / d) : 1.0f;
        if (_setter) _setter(detail::Interpolate(_start, _end, t));
    }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    bool _hasFrom = false;
};

}  // namespace engine
