#pragma once
// Tweens of UI values, over the engine's tweens (engine/tween): the scale,
// anchored position and size of a rect transform, and the colour and alpha
// of a graphic or a canvas group. They run on scaled game time unless
// unscaledTime is set (windows that animate while the game is paused), use
// the tween library's default ease, and are tied to the object they move:
// Tweens::Kill(rect) stops a rect's tweens, and a destroyed target stops
// its tweens quietly.
//
//     UITweens::ScaleYTo(rect, 0.9f, 0.1f);
//     UITweens::AnchorPosXTo(indicator, 40, 0.5f)->From(-40);
//     UITweens::FadeTo(group, 0, 0.25f, true);

#include <memory>

#include "engine/core/Math.hpp"
#include "engine/tween/Tweens.hpp"

namespace engine {

class RectTransform;
class Graphic;
class CanvasGroup;

class UITweens {
public:
    static std::shared_ptr<ValueTween<Vector3>> ScaleTo(RectTransform& rect, Vector3 scale, float duration,
                                                        bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> ScaleXTo(RectTransform& rect, float x, float duration,
                                                       bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> ScaleYTo(RectTransform& rect, float y, float duration,
                                                       bool unscaledTime = false);
    static std::shared_ptr<ValueTween<Vector2>> AnchorPosTo(RectTransform& rect, Vector2 position, float duration,
                                                            bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> AnchorPosXTo(RectTransform& rect, float x, float duration,
                                                           bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> AnchorPosYTo(RectTransform& rect, float y, float duration,
                                                           bool unscaledTime = false);
    static std::shared_ptr<ValueTween<Vector2>> SizeDeltaTo(RectTransform& rect, Vector2 size, float duration,
                                                            bool unscaledTime = false);
    static std::shared_ptr<ValueTween<Color>> ColorTo(Graphic& graphic, Color color, float duration,
                                                      bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> FadeTo(Graphic& graphic, float alpha, float duration,
                                                     bool unscaledTime = false);
    static std::shared_ptr<ValueTween<float>> FadeTo(CanvasGroup& group, float alpha, float duration,
                                                     bool unscaledTime = false);
};

}  // namespace engine
