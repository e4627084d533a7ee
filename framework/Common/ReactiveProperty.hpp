#pragma once
// A value that tells its subscribers every time a new value is set, equal to
// the old one or not.

#include <utility>

#include "engine/core/Event.hpp"

namespace Tavelic::Common {

template <typename T>
class ReactiveProperty {
public:
    /// Raised by every SetValue with the value that was set.
    engine::Event<T> changed;

    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) { SetValue(std::move(initial)); }

    const T& value() const { return _value; }
    bool hasValue() const { return _hasValue; }

    void SetValue(T newValue) {
        _value = newValue;
        _hasValue = true;
        // Handlers get the argument even if one of them sets another value.
        changed.Raise(std::move(newValue));
    }

protected:
    /// Stores a value without notifying and without touching hasValue.
    void value(T newValue) { _value = std::move(newValue); }

private:
    T _value{};
    bool _hasValue = false;
};

}  // namespace Tavelic::Common
