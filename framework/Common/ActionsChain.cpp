/*
 * Takes one step off the queue per continuation call and runs it, until the queue is empty or an
 * empty step sets the stop flag.
 */
#include "framework/Common/ActionsChain.hpp"

#include <utility>

namespace Tavelic::Common {

ActionsChain::ActionsChain(std::function<void()> onComplete) : _state(std::make_shared<State>()) {
    _state->onComplete = std::move(onComplete);
}

ActionsChain::ActionsChain(Step action, std::function<void()> onComplete) : ActionsChain(std::move(onComplete)) {
    _state->list.push_back(std::move(action));
}

ActionsChain& ActionsChain::Add(Step action) {
    if (!_state->isStarted) _state->list.push_back(std::move(action));
    return *this;
}

void ActionsChain::Run() {
    if (_state->isStarted) return;
    // Set before the first step runs, so a Run or Add made from inside a step has no effect.
    _state->isStarted = true;
    Next(_state);
}

void ActionsChain::Next(std::shared_ptr<State> state) {
    if (state->isStopped) return;
    if (state->list.empty()) {
        if (state->onComplete) state->onComplete();
        return;
    }
    Step step = std::move(state->list.front());
    // Removed before the step is called: a synchronous step re-enters Next and must find its
    // successor in front.
    state->list.pop_front();
    if (!step) {
        state->isStopped = true;
        return;
    }
    step([state] { Next(state); });
}

}  // namespace Tavelic::Common
