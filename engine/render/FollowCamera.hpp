#pragma once
// A virtual camera that follows a target and drives a rendering camera:
// each frame, after every late update (the render system calls it), the
// driven camera moves towards target + follow offset and takes the lens's
// orthographic size.
//
// Damping is per axis, in seconds: the time in which 99% of the distance to
// the wanted position is covered (0 follows rigidly). It runs on scaled
// time. The first update after the component is enabled, or after the
// target changes, jumps straight to the wanted position.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

template <typename T>
class FieldTable;

struct LensSettings {
    /// Half the view height in world units; becomes the camera's size.
    float orthographicSize = 5.0f;
    static void DescribeFields(FieldTable<LensSettings>& fields);
    constexpr bool operator==(const LensSettings&) const = default;
};

class FollowCamera : public Behaviour {
public:
    static void DescribeFields(FieldTable<FollowCamera>& fields);
    ~FollowCamera() override;

    /// The followed transform; none: the camera keeps its position (the
    /// lens still applies).
    Transform* follow() const { return _follow.Get(); }
    void SetFollow(Transform* target);

    const LensSettings& lens() const { return _lens; }
    void SetLens(const LensSettings& lens);
    /// Short form for the lens's orthographic size (kept positive).
    void SetLensOrthographicSize(float size);

    /// Added to the target's position (z included: cameras sit in front of
    /// the sprites).
    Vector3 followOffset() const { return _followOffset; }
    void SetFollowOffset(Vector3 offset) { _followOffset = offset; }
    /// Seconds per axis; negative values count as 0.
    Vector3 damping() const { return _damping; }
    void SetDamping(Vector3 damping) { _damping = damping; }

    /// The camera driven: the one set, else the main camera.
    Camera* camera() const;
    void SetCamera(Camera* camera) { _camera = camera; }

    /// Where the camera is headed this frame: target + offset.
    Vector3 wantedPosition() const;
    /// Moves the driven camera by one step of deltaTime seconds.
    void Apply(float deltaTime);
    /// The next Apply jumps to the wanted position.
    void Snap() { _snap = true; }

    /// Enabled follow cameras, earliest created first.
    static std::vector<FollowCamera*> enabledFollowCameras();
    /// Applies every enabled follow camera (the late phase).
    static void ApplyAll(float deltaTime);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Handle<Transform> _follow;
    LensSettings _lens;
    Vector3 _followOffset{0, 0, -10};
    Vector3 _damping{};
    Handle<Camera> _camera;

    bool _snap = true;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
