/*
 * Records the piston's position at start, then on the first StartLoading runs a coroutine that
 * moves the body a little each frame until the move time is used up.
 */
#include "game/Core/Levels/InteractableObjects/LoadZone.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace Tavelic::Haulstead::Core::Levels {

void LoadZone::DescribeFields(engine::FieldTable<LoadZone>& fields) {
    fields.Add("_piston", &LoadZone::_piston)
        .Add("_targetPosition", &LoadZone::_targetPosition)
        .Add("_moveTime", &LoadZone::_moveTime);
}

void LoadZone::DescribeMethods(engine::MethodTable<LoadZone>& methods) {
    methods.Add("StartLoading", &LoadZone::StartLoading);
}

engine::Rigidbody* LoadZone::piston() const { return _piston.Get(); }

void LoadZone::OnStart() {
    if (const engine::Rigidbody* body = piston()) {
        const engine::Vector2 p = body->position();
        _startPosition = {p.x, p.y, 0};
    }
}

void LoadZone::StartLoading() {
    if (_isStarted) return;
    _isStarted = true;
    StartRoutine(MovePiston());
}

engine::Routine LoadZone::MovePiston() {
    float t = 0;
    // The target is converted to world space once, so moving the load zone during the travel does
    // not bend the path.
    const engine::Vector3 target = transform().TransformPoint(_targetPosition);
    const engine::Vector3 start = _startPosition;
    while (t < _moveTime) {
        // With a move time of 2, t = 0.5 gives k = 0.25, a quarter of the way.
        const float k = engine::Clamp01(t / _moveTime);
        const engine::Vector3 p = start + (target - start) * k;
        if (engine::Rigidbody* body = piston()) body->MovePosition({p.x, p.y});
        t += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop ends before k reaches 1, so this last move lands on the target; a move time of 0
    // comes straight here.
    if (engine::Rigidbody* body = piston()) body->MovePosition({target.x, target.y});
}

}  // namespace Tavelic::Haulstead::Core::Levels
