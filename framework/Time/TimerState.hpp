/*
 * Lists the states a timer's countdown moves between, numbered explicitly.
 */
#pragma once

namespace Tavelic::Time {

enum class TimerState {
    Scheduled = 0,
    Started = 1,
    Paused = 2,
    Completed = 3,
    Canceled = 4,
};

}  // namespace Tavelic::Time
