#pragma once
// A loading piston: once started, its body travels linearly on game time
// from where it stood on the first frame to a target point given in the
// load zone's own frame. Started by scene events (a button's "pushed");
// only the first start counts.

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneEvent.hpp"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace Tavelic::Haulstead::Core::Levels {

class LoadZone : public engine::Behaviour {
public:
    static void DescribeFields(engine::FieldTable<LoadZone>& fields);
    static void DescribeMethods(engine::MethodTable<LoadZone>& methods);

    /// Starts the piston's travel the first time; later calls do nothing.
    void StartLoading();

    bool isStarted() const { return _isStarted; }
    engine::Vector3 startPosition() const { return _startPosition; }
    engine::Rigidbody* piston() const;

protected:
    void OnStart() override;

private:
    engine::Routine MovePiston();

    engine::Handle<engine::Rigidbody> _piston;
    engine::Vector3 _targetPosition{};
    float _moveTime = 1.0f;
    engine::Vector3 _startPosition{};
    bool _isStarted = false;
};

}  // namespace Tavelic::Haulstead::Core::Levels
