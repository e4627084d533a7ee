#pragma once
// A plain object that moves through the members of an enumeration. It keeps
// the current and the previous state, runs the on-enter handler registered
// for the state being entered, then raises stateChanged. Any state may follow
// any other; entering the current state again is a transition too.

#include <functional>
#include <map>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Event.hpp"

namespace Tavelic::Common {

template <typename T>
    requires std::is_enum_v<T>
class StatefulObject {
public:
    /// Raised after every SetState with the state current at that moment
    /// (after the on-enter handler, which may itself have changed it).
    engine::Event<T> stateChanged;

    T currentState() const { return _currentState; }
    T previousState() const { return _previousState; }

protected:
    StatefulObject() = default;
    ~StatefulObject() = default;

    /// Registers the on-enter handler of a state; a state that already has
    /// one keeps its first handler. An empty handler is refused.
    void AddTransition(T state, std::function<void()> stateChangeHandler) {
        if (!stateChangeHandler) throw std::invalid_argument("StatefulObject::AddTransition: empty handler");
        _transitions.try_emplace(state, std::move(stateChangeHandler));
    }

    void SetState(T state) {
        _previousState = _currentState;
        _currentState = state;
        // Entries are never removed, so the handler stays valid even when it
        // registers further transitions while it runs.
        if (auto it = _transitions.find(state); it != _transitions.end()) it->second();
        stateChanged.Raise(_currentState);
    }

private:
    // Both start at the underlying value 0, named or not.
    T _currentState{};
    T _previousState{};
    std::map<T, std::function<void()>> _transitions;
};

}  // namespace Tavelic::Common
