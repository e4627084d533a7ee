/*
 * Connects a behaviour's enabled flag, routines and destruction to the current Runtime, which
 * holds the routine scheduler. Apart from StartRoutine, the methods allow for there being no
 * runtime and then skip the engine calls.
 */
#include "engine/core/Behaviour.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Runtime.hpp"

namespace engine {

Behaviour::~Behaviour() {
    if (Runtime* r = Runtime::current()) {
        r->routines().StopAll(*this);
        r->Unregister(*this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the runtime is called, so isEnabledSelf already gives the new value there.
    // Before creation, or when enabling on an inactive object, only the flag changes.
    _enabled = enabled;
    Runtime* r = Runtime::current();
    if (!r || !isCreated()) return;
    if (enabled && sceneObject().activeInHierarchy())
        r->EnableComponent(*this);
    else if (!enabled)
        r->DisableComponent(*this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!sceneObject().activeInHierarchy()) {
        Log::Error("StartRoutine: " + name() + " is inactive, so " + className() + " cannot start a routine");
        return 0;
    }
    return Runtime::Get().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Runtime* r = Runtime::current()) r->routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
    if (Runtime* r = Runtime::current()) r->routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineId id) const {
    Runtime* r = Runtime::current();
    return r && r->routines().IsRunning(id);
}

}  // namespace engine
