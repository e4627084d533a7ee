#pragma once
// Making and stopping tweens. Every tween made here is registered with the
// current runtime's TweenSystem (without one it is logged and never runs).
//
//     Tweens::ColorTo(sprite, Color::white(), 0.3f)->From(green);
//     Tweens::ScaleYTo(rect, 0.9f, 0.1f);
//     auto s = Tweens::CreateSequence();
//     s->Append(Tweens::MoveTo(t, {0, 2, 0}, 1)).AppendInterval(0.5f);
//     s->SetLoops(-1, LoopType::Yoyo);
//     Tweens::Kill(t);  // stops every tween of t, without completing
//
// The default ease of a tween is DEFAULT_EASE (out-quad: fast start, soft
// landing); sequences default to Linear.

#include <functional>
#include <memory>

#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/ValueTween.hpp"

namespace engine {

class Transform;
class SpriteRenderer;

class Tweens {
public:
    static constexpr Ease DEFAULT_EASE = Ease::OutQuad;

    /// Any value through a getter and a setter, tied to target when given
    /// (the UI's anchored-position and alpha tweens are made this way).
    template <typename T>
    static std::shared_ptr<ValueTween<T>> To(typename ValueTween<T>::Getter getter,
                                             typename ValueTween<T>::Setter setter, T endValue, float duration,
                                             const Object* target = nullptr) {
        auto t =
            std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration, DEFAULT_EASE);
        if (target) t->SetTarget(target);
        Register(t);
        return t;
    }
    /// A float from one value to another, handed to onValue.
    static std::shared_ptr<ValueTween<float>> FloatTo(float from, float to, float duration,
                                                      std::function<void(float)> onValue);
    /// Does nothing for `delay` seconds, then calls back (OnComplete).
    static std::shared_ptr<ValueTween<float>> DelayedCall(float delay, std::function<void()> callback);
    static std::shared_ptr<Sequence> CreateSequence();

    // Transforms (the tween is tied to the transform).
    static std::shared_ptr<ValueTween<Vector3>> MoveTo(Transform& transform, Vector3 position, float duration);
    static std::shared_ptr<ValueTween<Vector3>> LocalMoveTo(Transform& transform, Vector3 localPosition,
                                                            float duration);
    static std::shared_ptr<ValueTween<Vector3>> ScaleTo(Transform& transform, Vector3 localScale, float duration);
    static std::shared_ptr<ValueTween<float>> ScaleXTo(Transform& transform, float x, float duration);
    static std::shared_ptr<ValueTween<float>> ScaleYTo(Transform& transform, float y, float duration);
    /// The local z angle, in degrees (no wrapping: 0 to 720 turns twice).
    static std::shared_ptr<ValueTween<float>> LocalRotateZTo(Transform& transform, float degrees, float duration);

    // Sprites (tied to the renderer).
    static std::shared_ptr<ValueTween<Color>> ColorTo(SpriteRenderer& sprite, Color color, float duration);
    static std::shared_ptr<ValueTween<float>> FadeTo(SpriteRenderer& sprite, float alpha, float duration);

    /// Stops every tween tied to the target, nested ones too; with complete,
    /// each jumps to its end first. Returns how many. Targets are exact: a
    /// scene object's tweens are not its transform's.
    static int Kill(const Object& target, bool complete = false);
    static int Complete(const Object& target) { return Kill(target, true); }
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);

private:
    static void Register(const std::shared_ptr<Tween>& tween);
};

}  // namespace engine
