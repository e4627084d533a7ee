/*
 * Shows and places an edge marker for one target. Initialize supplies the window rectangle and the
 * target; from then on OnLateUpdate projects the target through the main camera, moves the
 * indicator and switches the view on or off. _isVisible keeps the last state, so ShowAnimation
 * runs on the change from hidden to shown, while the placement is redone in every late update that
 * finds the target outside. The bobbing tween runs on the view and is killed on hiding and on
 * destruction.
 */
#include "game/Core/Levels/OffscreenIndicators/OffscreenIndicator.hpp"

#include <algorithm>

#include "engine/assets/FieldTable.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/UITweens.hpp"
#include "game/UI/Windows/Level/LevelWindow.hpp"

namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators {

namespace {
constexpr float BOB_DISTANCE = 15.0f;
constexpr float BOB_DURATION = 0.5f;

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Switches the whole object that carries the component, not the component alone.
void SetActive(engine::Component* component, bool active) {
    if (component) component->sceneObject().SetActive(active);
}
}  // namespace

void OffscreenIndicator::DescribeFields(engine::FieldTable<OffscreenIndicator>& fields) {
    fields.Add("_indicator", &OffscreenIndicator::_indicator)
        .Add("_view", &OffscreenIndicator::_view)
        .Add("_leftArrow", &OffscreenIndicator::_leftArrow)
        .Add("_rightArrow", &OffscreenIndicator::_rightArrow)
        .Add("_xOffset", &OffscreenIndicator::_xOffset)
        .Add("_yMinViewportPosition", &OffscreenIndicator::_yMinViewportPosition)
        .Add("_yMaxViewportPosition", &OffscreenIndicator::_yMaxViewportPosition);
}

void OffscreenIndicator::Initialize(UI::Windows::Level::LevelWindow* window, engine::Transform* target) {
    // Without a window the rectangle stays null: the view still shows, but OnLateUpdate skips the
    // placement.
    _windowUIRect = nullptr;
    if (window) _windowUIRect = window->sceneObject().GetComponent<engine::RectTransform>();
    _target = target;
}

bool OffscreenIndicator::IsOutOfScreen(engine::Vector2 viewportPosition) {
    return std::min(viewportPosition.x, viewportPosition.y) < 0.0f ||
           std::max(viewportPosition.x, viewportPosition.y) > 1.0f;
}

void OffscreenIndicator::OnCreated() {
    SetActive(_view.Get(), false);
    SetActive(_leftArrow.Get(), false);
    SetActive(_rightArrow.Get(), false);
}

// Late, so the position is read after the vehicle, the cargo and the follow
// camera have moved this frame.
void OffscreenIndicator::OnLateUpdate() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 viewport = camera->WorldToViewportPoint(target->position());
    const float x = viewport.x;
    const float y = viewport.y;

    if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f) {
        SetActive(_view.Get(), true);
        engine::RectTransform* window = _windowUIRect.Get();
        engine::RectTransform* indicator = _indicator.Get();
        if (window && indicator) {
            const engine::Vector2 size = window->sizeDelta();
            // std::clamp needs a lower bound that is not above the upper one, so the two limits
            // may be set in either order.
            const float lo = std::min(_yMinViewportPosition, _yMaxViewportPosition);
            const float hi = std::max(_yMinViewportPosition, _yMaxViewportPosition);
            // With an offset of 60, limits of 0.1 and 0.9 and a window of 1920 by 1000, a target
            // at (1.2, 1.4) puts the indicator at (1860, 900).
            const float px = x < 0.0f ? _xOffset : size.x - _xOffset;
            const float py = size.y * std::clamp(y, lo, hi);
            indicator->SetAnchoredPosition({px, py});
        }
        if (!_isVisible) {
            // A target straight above or below has x within 0 to 1 and so counts as right.
            ShowAnimation(x < 0.0f);
            _isVisible = true;
        }
    } else {
        if (engine::RectTransform* view = _view.Get()) engine::Tweens::Kill(*view);
        SetActive(_view.Get(), false);
        _isVisible = false;
    }
}

void OffscreenIndicator::OnDestroyed() {
    if (engine::RectTransform* view = _view.Get()) engine::Tweens::Kill(*view);
}

void OffscreenIndicator::ShowAnimation(bool isLeft) {
    SetActive(_leftArrow.Get(), isLeft);
    SetActive(_rightArrow.Get(), !isLeft);
    engine::RectTransform* view = _view.Get();
    if (!view) return;
    // A tween still running on the view would move the same x as the new one.
    engine::Tweens::Kill(*view);
    engine::UITweens::AnchorPosXTo(*view, isLeft ? -BOB_DISTANCE : BOB_DISTANCE, BOB_DURATION)
        ->From(0.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators
