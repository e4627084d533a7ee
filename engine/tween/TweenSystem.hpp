#pragma once
// Advances the running tweens once per frame, after the updates and the
// routines (the runtime's AfterUpdate), each by the frame's scaled or
// unscaled delta as the tween asks. Tweens are made through Tweens.hpp;
// they need a TweenSystem in the runtime.

#include <memory>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class TweenSystem : public RuntimeSystem {
public:
    SystemOrder order() const override { return SystemOrder::Tweens; }
    TweenSystem() = default;
    /// Running tweens are dropped without callbacks.
    ~TweenSystem() override;

    /// The current runtime's tween system, or nullptr.
    static TweenSystem* current();

    void Add(std::shared_ptr<Tween> tween);
    /// Stops every tween tied to the target (also inside sequences); with
    /// complete, each jumps to its end first. Returns how many.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    /// Running top-level tweens tied to the target.
    std::vector<std::shared_ptr<Tween>> TweensOf(const Object& target) const;
    /// Running top-level tweens.
    std::size_t activeCount() const;

    void AfterUpdate() override;

private:
    void Prune();

    std::vector<std::shared_ptr<Tween>> _tweens;
    int _updating = 0;
};

}  // namespace engine
