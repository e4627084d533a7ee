#include "framework/Time/TimeModule.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"

namespace Tavelic::Time {

namespace {

bool IsFinished(const ITimer& timer) {
    return timer.currentState() == TimerState::Completed || timer.currentState() == TimerState::Canceled;
}

}  // namespace

void TimeModule::Initialize(std::function<void()> onComplete) {
    _isInitialized = true;
    if (onComplete) onComplete();
}

std::shared_ptr<ITimer> TimeModule::Schedule(float intervalInSeconds, bool isUnscaled, bool withStarting) {
    return Adopt(std::make_shared<Timer>(intervalInSeconds, isUnscaled), withStarting);
}

std::shared_ptr<ITimer> TimeModule::Schedule(TimeSpan interval, bool isUnscaled, bool withStarting) {
    return Adopt(std::make_shared<Timer>(interval, isUnscaled), withStarting);
}

std::shared_ptr<ITimer> TimeModule::Adopt(std::shared_ptr<Timer> timer, bool withStarting) {
    // The hook holds neither the timer nor the module alive, and does nothing
    // once the module is destroyed.
    timer->_restarted = [module = engine::Handle<TimeModule>(this), weak = std::weak_ptr<Timer>(timer)] {
        TimeModule* self = module.Get();
        std::shared_ptr<Timer> restarted = weak.lock();
        if (!self || !restarted) return;
        auto& timers = self->_timers;
        if (std::find(timers.begin(), timers.end(), restarted) == timers.end()) timers.push_back(restarted);
    };
    _timers.push_back(timer);
    if (withStarting) timer->Start();
    return timer;
}

void TimeModule::OnUpdate() {
    const float timeScale = engine::Time::timeScale();
    const float deltaTime = engine::Time::deltaTime();
    const float unscaledDeltaTime = engine::Time::unscaledDeltaTime();

    // Handlers may schedule, restart or cancel timers during the pass, so it
    // walks a copy; timers scheduled now wait for the next frame.
    std::vector<std::shared_ptr<ITimer>> pass = _timers;
    std::vector<std::shared_ptr<ITimer>> finished;
    for (const auto& timer : pass) {
        if (IsFinished(*timer)) {
            finished.push_back(timer);
        } else if (timer->currentState() == TimerState::Started && (timeScale > 0 || timer->isUnscaled())) {
            timer->Update(timer->isUnscaled() ? unscaledDeltaTime : deltaTime);
        }
    }
    for (const auto& timer : finished) {
        // A timer restarted by a handler later in this pass keeps its place.
        if (!IsFinished(*timer)) continue;
        if (auto it = std::find(_timers.begin(), _timers.end(), timer); it != _timers.end()) _timers.erase(it);
    }
}

}  // namespace Tavelic::Time
