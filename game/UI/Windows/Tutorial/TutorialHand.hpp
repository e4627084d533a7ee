#pragma once
// A hand that shows, in an endless loop, how to drag something from one
// point to another: it fades in at the start, moves to the end, and fades
// out. One pass lasts 2.1 s of game time.

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

class TutorialHand : public engine::Behaviour {
public:
    static constexpr float FADE_DURATION = 0.3f;
    static constexpr float MOVE_DURATION = 1.5f;
    /// One pass: fade in, move, fade out.
    static constexpr float PASS_DURATION = FADE_DURATION + MOVE_DURATION + FADE_DURATION;

    static void DescribeFields(engine::FieldTable<TutorialHand>& fields);

    /// Starts the loop between two points in the container's anchored-position space.
    void Show(engine::Vector2 startPosition, engine::Vector2 endPosition);
    /// Stops the loop and makes the hand invisible.
    void Hide();

    engine::RectTransform* container() const { return _container.Get(); }
    engine::Image* hand() const { return _hand.Get(); }
    bool isShowing() const { return _sequence && _sequence->isActive(); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Clear();

    engine::Handle<engine::RectTransform> _container;
    engine::Handle<engine::Image> _hand;
    std::shared_ptr<engine::Sequence> _sequence;
};

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
