#pragma once
// The start contract of every module: it starts, possibly over several
// frames, and then reports ready.

#include <functional>

namespace Tavelic {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    /// True once the module is ready for use.
    virtual bool isInitialized() const = 0;
    /// Starts the module; onComplete may be called when it is ready.
    virtual void Initialize(std::function<void()> onComplete = {}) = 0;
};

/// The same contract for a module that needs a settings value to start.
template <typename T>
class IInitializableWith {
public:
    virtual ~IInitializableWith() = default;
    virtual bool isInitialized() const = 0;
    virtual void Initialize(T settings, std::function<void()> onComplete = {}) = 0;
};

}  // namespace Tavelic
