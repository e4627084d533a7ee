#pragma once
// Schedules countdown timers and advances them every frame, on scaled game
// time or on unscaled real time.

#include <memory>

#include "framework/Common/IInitializable.hpp"
#include "framework/Time/ITimer.hpp"
#include "framework/Time/TimeSpan.hpp"

namespace Tavelic::Time {

class ITimeModule : public virtual IInitializable {
public:
    /// A new timer of this interval (seconds to the nearest millisecond). A
    /// timer not started here stays Scheduled until Start or Restart.
    virtual std::shared_ptr<ITimer> Schedule(float intervalInSeconds, bool isUnscaled, bool withStarting) = 0;
    virtual std::shared_ptr<ITimer> Schedule(TimeSpan interval, bool isUnscaled, bool withStarting) = 0;
};

}  // namespace Tavelic::Time
