#pragma once
// An operation that completes on a later frame (scene loads).

#include <functional>
#include <string>

#include "engine/core/Event.hpp"

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }
    /// Empty on success; a message when the operation failed (it is still done).
    const std::string& error() const { return _error; }
    bool succeeded() const { return _done && _error.empty(); }

    /// Raised once, on the main thread, when the operation completes. A
    /// handler added after completion is not called: test isDone first.
    Event<AsyncOperation&> completed;

    /// Completes the operation (engine side).
    void Complete(std::string error = {}) {
        if (_done) return;
        _done = true;
        _error = std::move(error);
        completed.Raise(*this);
    }

private:
    bool _done = false;
    std::string _error;
};

}  // namespace engine
