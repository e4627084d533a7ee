#pragma once
// Runs a queue of steps one after another. Each step gets a continuation and
// decides itself when the next step may start: at once (a synchronous step)
// or later, from a callback or a routine. A step that never continues halts
// the chain; an empty step stops it for good, without the completion call.
//
// Every call of a continuation advances once: a step that continues twice
// makes two later steps run, and once the queue is empty each further call
// runs the completion again. Synchronous steps nest, so the call depth grows
// with the number of consecutive synchronous steps.

#include <deque>
#include <functional>
#include <memory>

namespace Tavelic::Common {

class ActionsChain {
public:
    using Continuation = std::function<void()>;
    using Step = std::function<void(Continuation next)>;

    explicit ActionsChain(std::function<void()> onComplete);
    ActionsChain(Step action, std::function<void()> onComplete);

    ActionsChain(const ActionsChain&) = delete;
    ActionsChain& operator=(const ActionsChain&) = delete;

    /// Appends a step (an empty one too) unless the chain has started.
    ActionsChain& Add(Step action);
    /// Starts the chain; later calls do nothing.
    void Run();

private:
    // Continuations hold the state, not the chain object, so an asynchronous
    // step may continue after the chain object itself has gone.
    struct State {
        std::deque<Step> list;
        std::function<void()> onComplete;
        bool isStarted = false;
        bool isStopped = false;
    };
    // By value: the continuation that called may be destroyed during the step.
    static void Next(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};

}  // namespace Tavelic::Common
