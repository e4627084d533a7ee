/*
 * Builds each UI tween from a getter, a setter and an end value, and leaves the stepping to the
 * tween library. Each public method keeps its target in a handle, captures that handle in both
 * closures and passes them to Make, which ties the tween to the target and picks its clock.
 * Methods that change one part of a value read the rest back from the target at each write.
 */
#include "engine/ui/UITweens.hpp"

#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Graphic.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {

namespace {
// Setters and getters go through handles: a target destroyed mid-tween
// is never touched (the tween also stops with it).
template <typename T>
std::shared_ptr<ValueTween<T>> Make(const Object& target, std::function<T()> get, std::function<void(const T&)> set,
                                    T end, float duration, bool unscaled) {
    // The last argument ties the tween to the target, which is how Tweens::Kill finds it by
    // object.
    auto t = Tweens::To<T>(std::move(get), std::move(set), end, duration, &target);
    // Without this call the tween keeps the library's default clock, scaled game time.
    if (unscaled) t->SetUpdate(true);
    return t;
}
}  // namespace

std::shared_ptr<ValueTween<Vector3>> UITweens::ScaleTo(RectTransform& rect, Vector3 scale, float duration,
                                                       bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    // The values the getters return for an empty handle only give them something to answer once
    // the target is gone; the setters then write nothing.
    return Make<Vector3>(
        rect, [h] { return h ? h->localScale() : Vector3::one(); },
        [h](const Vector3& v) {
            if (h) h->SetLocalScale(v);
        },
        scale, duration, unscaledTime);
}

// y and z are read at each write, so a ScaleYTo can run on the same rect without either undoing
// the other: writing 0.5 over (1, 0.9, 1) gives (0.5, 0.9, 1).
std::shared_ptr<ValueTween<float>> UITweens::ScaleXTo(RectTransform& rect, float x, float duration, bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<float>(
        rect, [h] { return h ? h->localScale().x : 1.0f; },
        [h](const float& v) {
            if (!h) return;
            Vector3 s = h->localScale();
            h->SetLocalScale({v, s.y, s.z});
        },
        x, duration, unscaledTime);
}

std::shared_ptr<ValueTween<float>> UITweens::ScaleYTo(RectTransform& rect, float y, float duration, bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<float>(
        rect, [h] { return h ? h->localScale().y : 1.0f; },
        [h](const float& v) {
            if (!h) return;
            Vector3 s = h->localScale();
            h->SetLocalScale({s.x, v, s.z});
        },
        y, duration, unscaledTime);
}

// Writes both axes, so it competes with a tween of x or y alone on the same rect; the last one to
// write wins.
std::shared_ptr<ValueTween<Vector2>> UITweens::AnchorPosTo(RectTransform& rect, Vector2 position, float duration,
                                                           bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<Vector2>(
        rect, [h] { return h ? h->anchoredPosition() : Vector2{}; },
        [h](const Vector2& v) {
            if (h) h->SetAnchoredPosition(v);
        },
        position, duration, unscaledTime);
}

std::shared_ptr<ValueTween<float>> UITweens::AnchorPosXTo(RectTransform& rect, float x, float duration,
                                                          bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<float>(
        rect, [h] { return h ? h->anchoredPosition().x : 0.0f; },
        [h](const float& v) {
            // y comes from the present position, not from the tween's start, so a change made to
            // it meanwhile is kept.
            if (h) h->SetAnchoredPosition({v, h->anchoredPosition().y});
        },
        x, duration, unscaledTime);
}

std::shared_ptr<ValueTween<float>> UITweens::AnchorPosYTo(RectTransform& rect, float y, float duration,
                                                          bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<float>(
        rect, [h] { return h ? h->anchoredPosition().y : 0.0f; },
        [h](const float& v) {
            if (h) h->SetAnchoredPosition({h->anchoredPosition().x, v});
        },
        y, duration, unscaledTime);
}

std::shared_ptr<ValueTween<Vector2>> UITweens::SizeDeltaTo(RectTransform& rect, Vector2 size, float duration,
                                                           bool unscaledTime) {
    Handle<RectTransform> h(&rect);
    return Make<Vector2>(
        rect, [h] { return h ? h->sizeDelta() : Vector2{}; },
        [h](const Vector2& v) {
            if (h) h->SetSizeDelta(v);
        },
        size, duration, unscaledTime);
}

// Writes all four channels, alpha included, so it overwrites a FadeTo running on the same graphic.
std::shared_ptr<ValueTween<Color>> UITweens::ColorTo(Graphic& graphic, Color color, float duration, bool unscaledTime) {
    Handle<Graphic> h(&graphic);
    return Make<Color>(
        graphic, [h] { return h ? h->color() : Color::white(); },
        [h](const Color& c) {
            if (h) h->SetColor(c);
        },
        color, duration, unscaledTime);
}

std::shared_ptr<ValueTween<float>> UITweens::FadeTo(Graphic& graphic, float alpha, float duration, bool unscaledTime) {
    Handle<Graphic> h(&graphic);
    return Make<float>(
        graphic, [h] { return h ? h->color().a : 1.0f; },
        [h](const float& a) {
            if (!h) return;
            // Starting from the present colour keeps a tint that was set during the fade.
            Color c = h->color();
            c.a = a;
            h->SetColor(c);
        },
        alpha, duration, unscaledTime);
}

// Leaves the graphics' own colours alone. A graphic is drawn with the product of its enclosing
// groups' alpha, so 0.5 inside 0.5 shows at 0.25.
std::shared_ptr<ValueTween<float>> UITweens::FadeTo(CanvasGroup& group, float alpha, float duration,
                                                    bool unscaledTime) {
    Handle<CanvasGroup> h(&group);
    return Make<float>(
        group, [h] { return h ? h->alpha() : 1.0f; },
        [h](const float& a) {
            if (h) h->SetAlpha(a);
        },
        alpha, duration, unscaledTime);
}

}  // namespace engine
