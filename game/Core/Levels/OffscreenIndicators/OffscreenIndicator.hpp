#pragma once
// A marker at the left or right edge of the level window for a target (a
// cargo or the unload zone) that the camera does not see. It follows the
// target's height, with an arrow pointing outwards that bobs sideways.
//
// The placement treats the window rectangle's size delta as the window's
// width and height, and sets the indicator's anchored position in those
// units: the container's anchors make that the window's lower-left corner.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace engine {
template <typename T>
class FieldTable;
}

namespace Tavelic::Haulstead::UI::Windows::Level {
class LevelWindow;
}

namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators {

class OffscreenIndicator : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<OffscreenIndicator>& fields);

    void Initialize(UI::Windows::Level::LevelWindow* window, engine::Transform* target);

    /// Off screen when the smaller coordinate is below 0 or the larger above 1.
    static bool IsOutOfScreen(engine::Vector2 viewportPosition);

    bool isVisible() const { return _isVisible; }
    engine::RectTransform* indicator() const { return _indicator.Get(); }
    engine::RectTransform* view() const { return _view.Get(); }
    engine::SceneObject* leftArrow() const { return _leftArrow.Get(); }
    engine::SceneObject* rightArrow() const { return _rightArrow.Get(); }
    engine::Transform* target() const { return _target.Get(); }

protected:
    void OnCreated() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    void ShowAnimation(bool isLeft);

    engine::Handle<engine::RectTransform> _indicator;
    engine::Handle<engine::RectTransform> _view;
    engine::Handle<engine::SceneObject> _leftArrow;
    engine::Handle<engine::SceneObject> _rightArrow;
    float _xOffset = 60.0f;
    float _yMinViewportPosition = 0.1f;
    float _yMaxViewportPosition = 0.9f;
    engine::Handle<engine::RectTransform> _windowUIRect;
    engine::Handle<engine::Transform> _target;
    bool _isVisible = false;
};

}  // namespace Tavelic::Haulstead::Core::Levels::OffscreenIndicators
