#pragma once
// The scene component that owns the timer pass: once a frame it advances
// every Started timer it scheduled, scaled timers by the scaled frame time
// (not at all while the time scale is 0) and unscaled ones by real frame time.
// Completed and Canceled timers leave its list at the next pass; restarting
// one later puts it back.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "framework/Time/ITimeModule.hpp"
#include "framework/Time/Timer.hpp"

namespace Tavelic::Time {

class TimeModule : public engine::Behaviour, public virtual ITimeModule {
public:
    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    std::shared_ptr<ITimer> Schedule(float intervalInSeconds, bool isUnscaled, bool withStarting) override;
    std::shared_ptr<ITimer> Schedule(TimeSpan interval, bool isUnscaled, bool withStarting) override;

    /// Timers in the per-frame list (diagnostics).
    std::size_t timerCount() const { return _timers.size(); }

protected:
    void OnUpdate() override;

private:
    std::shared_ptr<ITimer> Adopt(std::shared_ptr<Timer> timer, bool withStarting);

    bool _isInitialized = false;
    std::vector<std::shared_ptr<ITimer>> _timers;
};

}  // namespace Tavelic::Time
