/*
 * Plays the drag hint as one looping sequence over two objects: the container carries the
 * position, the hand image the opacity. Show, Hide, creation and destruction all go through Clear,
 * so a new loop starts from a stopped, invisible hand.
 */
#include "game/UI/Windows/Tutorial/TutorialHand.hpp"

#include "engine/assets/FieldTable.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/UITweens.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {

void TutorialHand::DescribeFields(engine::FieldTable<TutorialHand>& fields) {
    fields.Add("_container", &TutorialHand::_container).Add("_hand", &TutorialHand::_hand);
}

void TutorialHand::OnCreated() { Clear(); }
void TutorialHand::OnDestroyed() { Clear(); }

void TutorialHand::Show(engine::Vector2 startPosition, engine::Vector2 endPosition) {
    Clear();
    engine::RectTransform* container = _container.Get();
    engine::Image* hand = _hand.Get();
    if (!container || !hand) return;

    auto sequence = engine::Tweens::CreateSequence();
    sequence->Insert(0, engine::UITweens::FadeTo(*hand, 1, FADE_DURATION));
    // A zero-length move at time 0 puts the container at the start point, wherever an earlier loop
    // left it.
    sequence->Insert(0, engine::UITweens::AnchorPosTo(*container, startPosition, 0));
    auto move = engine::UITweens::AnchorPosTo(*container, endPosition, MOVE_DURATION);
    move->SetEase(engine::Ease::InOutCubic);
    // The move runs from 0.3 s to 1.8 s, then the fade-out from 1.8 s to 2.1 s.
    sequence->Insert(FADE_DURATION, move);
    const float fadeOutStart = FADE_DURATION + MOVE_DURATION;
    sequence->Insert(fadeOutStart, engine::UITweens::FadeTo(*hand, 0, FADE_DURATION));
    sequence->SetLoops(-1, engine::LoopType::Restart);
    sequence->SetTarget(this);
    _sequence = sequence;
}

void TutorialHand::Hide() { Clear(); }

void TutorialHand::Clear() {
    if (_sequence) {
        _sequence->Kill(false);
        _sequence.reset();
    }
    if (engine::RectTransform* container = _container.Get()) engine::Tweens::Kill(*container);
    if (engine::Image* hand = _hand.Get()) {
        // The tweens are killed before the alpha is written, so a running fade cannot raise it
        // again. The other colour channels stay as they are.
        engine::Tweens::Kill(*hand);
        engine::Color color = hand->color();
        color.a = 0;
        hand->SetColor(color);
    }
}

}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
