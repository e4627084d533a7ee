#pragma once
// The base of script components: an enabled flag, the per-frame hooks and
// stepped routines. Hooks run only while the behaviour is enabled and its
// object is active in the hierarchy. A hook that throws is logged and ends
// only that call.

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isEnabledSelf() const override { return _enabled; }

    /// Starts a routine owned by this behaviour: it runs to its first wait
    /// at once. Refused (logged, empty id) on an inactive object. Routines
    /// end when the object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

protected:
    Behaviour() = default;

    /// The first frame: every pending OnStart of a frame runs before any
    /// OnUpdate of that frame.
    virtual void OnStart() {}
    /// The default implementations tell the engine that a class has no such
    /// hook, so it stops calling them.
    virtual void OnUpdate() { _hooks &= ~HOOK_UPDATE; }
    virtual void OnFixedUpdate() { _hooks &= ~HOOK_FIXED_UPDATE; }
    virtual void OnLateUpdate() { _hooks &= ~HOOK_LATE_UPDATE; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// The application is quitting (before objects are destroyed).
    virtual void OnApplicationQuit() {}

private:
    friend class Runtime;
    friend class PhysicsWorld;
    static constexpr std::uint8_t HOOK_UPDATE = 1, HOOK_FIXED_UPDATE = 2, HOOK_LATE_UPDATE = 4;
    bool _enabled = true;
    bool _started = false;
    bool _startQueued = false;
    std::uint8_t _hooks = HOOK_UPDATE | HOOK_FIXED_UPDATE | HOOK_LATE_UPDATE;
    std::size_t _runtimeIndex = 0;          // position in the runtime's behaviour list
    std::size_t _hookIndex[3] = {0, 0, 0};  // positions in its update, fixed and late lists
};

}  // namespace engine
