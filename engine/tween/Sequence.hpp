#pragma once
// A timeline of tweens, intervals and callbacks played as one tween.
//
// Append puts a tween at the current end; Insert at a given time; Join at
// the start time of the last tween or interval added; AppendInterval adds
// empty time. A nested tween's delay shifts it on the timeline; an endless
// nested tween plays once. Tweens must be added before they (and the
// sequence) have started; each belongs to one sequence, which advances
// them from then on.
//
// Where tweens overlap on the same value, the later-starting one (then the
// later-added one) wins. A restarting loop rewinds every nested tween to
// its start value, and start values are read only the first time. A
// sequence's default ease is Linear. Callbacks on the timeline run when a
// forward pass reaches them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.hpp"

namespace engine {

class Sequence final : public Tween {
public:
    Sequence();

    Sequence& Append(const std::shared_ptr<Tween>& tween);
    /// At `time` seconds from the start (negative counts as 0).
    Sequence& Insert(float time, const std::shared_ptr<Tween>& tween);
    Sequence& Join(const std::shared_ptr<Tween>& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

    /// Items on the timeline (tweens and callbacks).
    std::size_t itemCount() const { return _items.size(); }

protected:
    void ApplyPosition(float position) override;
    void OnRewind() override;
    int KillNested(const Object& target, bool complete) override;

private:
    struct Item {
        float start = 0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    /// Refuses (logged) what cannot be added now.
    bool CanAdd(const std::shared_ptr<Tween>* tween) const;
    void Place(float start, std::shared_ptr<Tween> tween, std::function<void()> callback);
    /// Shows timeline time p (eased already).
    void ShowTimeline(float p);

    std::vector<Item> _items;  // by start time, then in the order added
    float _lastStart = 0;
    float _position = 0;
    bool _positioned = false;
};

}  // namespace engine
