#pragma once
// The state holder of StatefulObject as a component, with SetState virtual.

#include <concepts>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Event.hpp"

namespace Tavelic::Common {

template <typename T>
    requires std::is_enum_v<T>
class StatefulBehaviour : public engine::Behaviour {
public:
    /// Raised after every SetState with the state current at that moment.
    engine::Event<T> stateChanged;

    T currentState() const { return _currentState; }
    T previousState() const { return _previousState; }

protected:
    /// Registers the on-enter handler of a state unless it has one already.
    /// An empty handler is refused.
    void AddTransition(T state, std::function<void()> stateChangeHandler) {
        if (!stateChangeHandler) throw std::invalid_argument("StatefulBehaviour.AddTransition: empty handler");
        _transitions.try_emplace(state, std::move(stateChangeHandler));
    }

    virtual void SetState(T state) {
        _previousState = _currentState;
        _currentState = state;
        if (auto it = _transitions.find(state); it != _transitions.end()) {
            auto handler = it->second;  // a copy: the handler may re-enter
            handler();
        }
        stateChanged.Raise(_currentState);
    }

private:
    T _currentState{};
    T _previousState{};
    std::unordered_map<T, std::function<void()>> _transitions;
};

}  // namespace Tavelic::Common
