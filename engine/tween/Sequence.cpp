/*
 * Builds a list of tweens and callbacks sorted by start time, then replays it for whatever time
 * the base class asks for. The adding methods check with CanAdd, choose a start time and let Place
 * insert the item and lengthen the sequence. During play, ApplyPosition eases the whole timeline
 * and ShowTimeline moves the nested tweens with Goto and fires callbacks. The last position shown
 * is remembered between calls, because its comparison with the new one decides whether the list is
 * walked forwards or backwards.
 */
#include "engine/tween/Sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"

namespace engine {

Sequence::Sequence() : Tween(0, Ease::Linear) {}

// A null argument stands for an item without a tween, so only the state of the sequence is
// checked; a pointer to an empty shared pointer is refused.
bool Sequence::CanAdd(const std::shared_ptr<Tween>* tween) const {
    if (isStarted() || !isActive()) {
        Log::Warning("Sequence: items can only be added before the sequence starts");
        return false;
    }
    if (!tween) return true;
    const std::shared_ptr<Tween>& t = *tween;
    if (!t) {
        Log::Warning("Sequence: cannot add an empty tween");
        return false;
    }
    if (t.get() == this || t->isNested() || t->isStarted() || !t->isActive()) {
        Log::Warning("Sequence: a tween can join one sequence, before it has started");
        return false;
    }
    return true;
}

void Sequence::Place(float start, std::shared_ptr<Tween> tween, std::function<void()> callback) {
    if (!std::isfinite(start) || start < 0) start = 0;
    float end = start;
    if (tween) {
        tween->_parent = this;
        // Goto knows nothing of delays, so the delay becomes part of the start. Inserted at 2 with
        // delay 0.5, duration 1 and 2 loops, a tween starts at 2.5 and ends at 4.5.
        start += tween->delay();
        if (tween->loops() < 0) {
            Log::Warning("Sequence: an endless tween in a sequence plays once");
            // Without this the full duration would be infinite, and so would the length of the
            // sequence.
            tween->SetLoops(1, tween->loopType());
        }
        end = start + static_cast<float>(tween->fullDuration());
    }
    Item item{start, std::move(tween), std::move(callback), false};
    // upper_bound lands after items with an equal start, which keeps them in the order added.
    auto at = std::upper_bound(_items.begin(), _items.end(), start, [](float s, const Item& i) { return s < i.start; });
    _items.insert(at, std::move(item));
    if (end > duration()) SetDuration(end);
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(&tween)) return *this;
    // Read before Place, which may move the end of the timeline.
    _lastStart = duration();
    Place(_lastStart, tween, {});
    return *this;
}

Sequence& Sequence::Insert(float time, const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(&tween)) return *this;
    _lastStart = std::isfinite(time) && time > 0 ? time : 0;
    Place(_lastStart, tween, {});
    return *this;
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& tween) {
    if (!CanAdd(&tween)) return *this;
    // The last start stays as it is, so several joins in a row share one start time.
    Place(_lastStart, tween, {});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!CanAdd(nullptr)) return *this;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    _lastStart = duration();
    SetDuration(duration() + seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (!CanAdd(nullptr)) return *this;
    // Callbacks leave the last start alone, so a Join after one still lines up with the tween or
    // interval before it.
    Place(duration(), nullptr, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (!CanAdd(nullptr)) return *this;
    Place(time, nullptr, std::move(callback));
    return *this;
}

void Sequence::ApplyPosition(float position) {
    float d = duration();
    // Easing bends the timeline's time, not the values: with InQuad and a length of 4, position 2
    // shows time 1. The test avoids dividing by zero.
    ShowTimeline(d > 0 ? d * Evaluate(ease(), position / d) : 0.0f);
}

namespace {
/// Where a nested tween stands at timeline time p. At the timeline's end
/// (and within rounding of their own) tweens are at their end.
double LocalTime(float p, float start, double full, bool atEnd) {
    if (atEnd) return full;
    double local = std::clamp(static_cast<double>(p) - start, 0.0, full);
    // MoveTo completes a tween only at its full duration, so a time that rounding left just short
    // is snapped to it.
    if (local >= full - 1e-6 * std::max(1.0, full)) local = full;
    return local;
}
}  // namespace

void Sequence::ShowTimeline(float p) {
    const bool atEnd = p >= duration();
    bool forward = !_positioned || p >= _position;
    _positioned = true;
    _position = p;
    if (forward) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& item = _items[i];
            if (!item.tween) {
                if (!item.fired && p >= item.start) {
                    // Set before the call, so a callback that moves this sequence again does not
                    // fire twice.
                    item.fired = true;
                    std::function<void()> f = item.callback;
                    try {
                        if (f) f();
                    } catch (...) {
                        detail::LogHandlerException("sequence callback");
                    }
                    if (!isActive()) return;
                }
                continue;
            }
            Tween& t = *item.tween;
            // A tween not yet reached stays unstarted, so it reads its start values when its turn
            // comes.
            if (t.isKilled() || (p < item.start && !t.isStarted())) continue;
            double local = LocalTime(p, item.start, t.fullDuration(), atEnd);
            // Finished or unmoved tweens are not shown again, otherwise they would overwrite what
            // a later tween has set on the same value.
            if (t.isStarted() && (t.isComplete() || local == t.elapsed())) continue;
            t.Goto(local);
            if (!isActive()) return;
        }
        return;
    }
    // Going back, later items are undone first, so where tweens overlap the earlier one writes
    // last.
    for (std::size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (!item.tween) {
            if (p < item.start) item.fired = false;  // fires again on the next forward pass
            continue;
        }
        Tween& t = *item.tween;
        if (t.isKilled() || !t.isStarted()) continue;
        double local = LocalTime(p, item.start, t.fullDuration(), false);
        if (local == t.elapsed() && !t.isComplete()) continue;
        if (t.isComplete() && local >= t.fullDuration()) continue;
        t.Goto(local);
        if (!isActive()) return;
    }
}

void Sequence::OnRewind() {
    // Latest first, so that the earliest start values are the ones left.
    for (std::size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        item.fired = false;
        if (item.tween) item.tween->Rewind();
    }
    _position = 0;
    _positioned = false;
}

int Sequence::KillNested(const Object& target, bool complete) {
    int n = 0;
    for (Item& item : _items) {
        // Complete tweens are not skipped, because a backward pass could bring them back through
        // Goto.
        if (!item.tween || item.tween->isKilled()) continue;
        n += item.tween->KillNested(target, complete);
        if (item.tween->HasTarget(target)) {
            // Complete would merely kill a nested tween, so Goto is what shows its end.
            if (complete) item.tween->Goto(item.tween->fullDuration());
            item.tween->_killed = true;
            ++n;
        }
    }
    return n;
}

}  // namespace engine
