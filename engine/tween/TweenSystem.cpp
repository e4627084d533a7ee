/*
 * Holds the running top-level tweens and steps them in the order added. Nested tweens are passed
 * over throughout, since their sequence moves them, and Prune drops them along with finished ones.
 * Tween callbacks can call back into Add or Kill, so the update walks by index and pruning waits
 * until it has ended.
 */
#include "engine/tween/TweenSystem.hpp"

#include <algorithm>

#include "engine/core/Event.hpp"
#include "engine/core/Time.hpp"

namespace engine {

TweenSystem::~TweenSystem() {
    // Callers may still hold pointers, and this makes those tweens report themselves as inactive.
    for (auto& t : _tweens) t->_killed = true;
}

TweenSystem* TweenSystem::current() {
    Runtime* r = Runtime::current();
    return r ? r->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(std::shared_ptr<Tween> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenSystem::AfterUpdate() {
    ++_updating;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const std::uint64_t frame = Time::frameCount();
    // Tweens added meanwhile go to the end; made this frame, they wait.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // The copy keeps the tween alive and stays valid if a callback's Add reallocates the list.
        std::shared_ptr<Tween> t = _tweens[i];
        if (!t->isPlaying() || t->isNested() || t->_createdFrame == frame) continue;
        try {
            t->Advance(t->isUnscaled() ? unscaled : scaled);
        } catch (...) {
            detail::LogHandlerException("tween");
            t->_killed = true;
        }
    }
    --_updating;
    Prune();
}

void TweenSystem::Prune() {
    // Erasing during AfterUpdate would shift items under its index and skip some.
    if (_updating > 0) return;
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->isActive() || t->isNested(); });
}

int TweenSystem::Kill(const Object& target, bool complete) {
    // A snapshot: completing runs callbacks, which may add tweens.
    std::vector<std::shared_ptr<Tween>> all = _tweens;
    int n = 0;
    for (auto& t : all) {
        if (!t->isActive() || t->isNested()) continue;
        // Runs before the tween itself is killed, so matches inside a sequence are counted even
        // when the sequence is also tied to the target.
        n += t->KillNested(target, complete);
        if (t->HasTarget(target)) {
            t->Kill(complete);
            ++n;
        }
    }
    Prune();
    return n;
}

int TweenSystem::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> all = _tweens;
    int n = 0;
    for (auto& t : all) {
        if (!t->isActive() || t->isNested()) continue;
        t->Kill(complete);
        // A sequence counts as one, whatever it contains.
        ++n;
    }
    Prune();
    return n;
}

std::vector<std::shared_ptr<Tween>> TweenSystem::TweensOf(const Object& target) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (auto& t : _tweens)
        if (t->isActive() && !t->isNested() && t->HasTarget(target)) out.push_back(t);
    return out;
}

std::size_t TweenSystem::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->isActive() && !t->isNested(); }));
}

}  // namespace engine
