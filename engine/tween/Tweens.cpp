/*
 * Builds the common tweens from getter and setter closures and gives them to the current
 * TweenSystem. Each factory for a Transform or SpriteRenderer captures a Handle, which its
 * closures test on every call, and passes the object as target, by which Kill and IsTweening look
 * tweens up. To registers the tween before it returns, so From, SetDelay or SetEase called on the
 * result change a tween the system has already been given. Without a system, the calls that stop
 * or ask about tweens report nothing.
 */
#include "engine/tween/Tweens.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace engine {

void Tweens::Register(const std::shared_ptr<Tween>& tween) {
    if (TweenSystem* s = TweenSystem::current()) {
        s->Add(tween);
        return;
    }
    // Static, so the error is logged once per process, however many tweens are made without a
    // system.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Error("Tweens: no TweenSystem in the runtime; tweens will not run");
    }
}

std::shared_ptr<ValueTween<float>> Tweens::FloatTo(float from, float to, float duration,
                                                   std::function<void(float)> onValue) {
    // Both closures own this float, so it lives as long as the tween keeps them.
    auto value = std::make_shared<float>(from);
    auto t = To<float>([value] { return *value; },
                       [value, onValue = std::move(onValue)](const float& v) {
                           *value = v;
                           if (onValue) onValue(v);
                       },
                       to, duration);
    // From calls the setter at once, so onValue hears the start value before FloatTo returns, and
    // the getter is not asked at startup. FloatTo(2, 6, 1, f) calls f(2) here and, with a linear
    // ease, f(4) at half a second.
    t->From(from);
    return t;
}

std::shared_ptr<ValueTween<float>> Tweens::DelayedCall(float delay, std::function<void()> callback) {
    // The value goes from 0 to 0 in no time through an empty setter, so all the waiting is in the
    // delay. No target is set, so Kill for an object does not find this tween.
    auto t = To<float>([] { return 0.0f; }, [](const float&) {}, 0.0f, 0.0f);
    t->SetDelay(delay).SetEase(Ease::Linear).OnComplete(std::move(callback));
    return t;
}

std::shared_ptr<Sequence> Tweens::CreateSequence() {
    auto s = std::make_shared<Sequence>();
    // Sequences do not go through To, so they are registered here, still empty; the caller appends
    // afterwards.
    Register(s);
    return s;
}

std::shared_ptr<ValueTween<Vector3>> Tweens::MoveTo(Transform& transform, Vector3 position, float duration) {
    Handle<Transform> h(&transform);
    return To<Vector3>([h] { return h ? h->position() : Vector3{}; },
                       [h](const Vector3& v) {
                           if (h) h->SetPosition(v);
                       },
                       position, duration, &transform);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalMoveTo(Transform& transform, Vector3 localPosition, float duration) {
    Handle<Transform> h(&transform);
    return To<Vector3>([h] { return h ? h->localPosition() : Vector3{}; },
                       [h](const Vector3& v) {
                           if (h) h->SetLocalPosition(v);
                       },
                       localPosition, duration, &transform);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::ScaleTo(Transform& transform, Vector3 localScale, float duration) {
    Handle<Transform> h(&transform);
    return To<Vector3>([h] { return h ? h->localScale() : Vector3::one(); },
                       [h](const Vector3& v) {
                           if (h) h->SetLocalScale(v);
                       },
                       localScale, duration, &transform);
}

std::shared_ptr<ValueTween<float>> Tweens::ScaleXTo(Transform& transform, float x, float duration) {
    Handle<Transform> h(&transform);
    return To<float>([h] { return h ? h->localScale().x : 1.0f; },
                     [h](const float& v) {
                         if (!h) return;
                         // y and z are read afresh on each step, so a ScaleYTo running on the same
                         // transform keeps its progress.
                         Vector3 s = h->localScale();
                         h->SetLocalScale({v, s.y, s.z});
                     },
                     x, duration, &transform);
}

std::shared_ptr<ValueTween<float>> Tweens::ScaleYTo(Transform& transform, float y, float duration) {
    Handle<Transform> h(&transform);
    return To<float>([h] { return h ? h->localScale().y : 1.0f; },
                     [h](const float& v) {
                         if (!h) return;
                         Vector3 s = h->localScale();
                         h->SetLocalScale({s.x, v, s.z});
                     },
                     y, duration, &transform);
}

std::shared_ptr<ValueTween<float>> Tweens::LocalRotateZTo(Transform& transform, float degrees, float duration) {
    Handle<Transform> h(&transform);
    // The start angle is brought within half a turn: a stored 350 is read as -10, so going to 0
    // turns 10 degrees, not 350 back.
    return To<float>([h] { return h ? NormalizeAngle180(h->localEulerAngles().z) : 0.0f; },
                     [h](const float& v) {
                         if (!h) return;
                         Vector3 e = h->localEulerAngles();
                         h->SetLocalEulerAngles({e.x, e.y, v});
                     },
                     degrees, duration, &transform);
}

std::shared_ptr<ValueTween<Color>> Tweens::ColorTo(SpriteRenderer& sprite, Color color, float duration) {
    Handle<SpriteRenderer> h(&sprite);
    return To<Color>([h] { return h ? h->color() : Color::white(); },
                     [h](const Color& c) {
                         // The whole colour is written, alpha too, so this and a FadeTo on the
                         // same sprite overwrite each other's alpha.
                         if (h) h->SetColor(c);
                     },
                     color, duration, &sprite);
}

std::shared_ptr<ValueTween<float>> Tweens::FadeTo(SpriteRenderer& sprite, float alpha, float duration) {
    Handle<SpriteRenderer> h(&sprite);
    return To<float>([h] { return h ? h->color().a : 1.0f; },
                     [h](const float& a) {
                         if (!h) return;
                         Color c = h->color();
                         c.a = a;
                         h->SetColor(c);
                     },
                     alpha, duration, &sprite);
}

int Tweens::Kill(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::current();
    return s ? s->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::current();
    return s ? s->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object& target) {
    TweenSystem* s = TweenSystem::current();
    return s && !s->TweensOf(target).empty();
}

}  // namespace engine
