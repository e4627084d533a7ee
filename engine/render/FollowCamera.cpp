/*
 * Eases rendering cameras towards followed targets and gives them their lens size. Enabling a
 * component puts it into one shared list, and disabling or destroying it takes it out. ApplyAll
 * takes a sorted snapshot of that list and runs Apply on the members that are still active. A snap
 * flag, raised by enabling or by a new target, makes the next Apply that has a target jump instead
 * of easing.
 */
#include "engine/render/FollowCamera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/EnabledList.hpp"

namespace engine {

namespace {

detail::EnabledList<FollowCamera>& EnabledFollowCameras() {
    static detail::EnabledList<FollowCamera> list;
    return list;
}

/// ln(100): after `damping` seconds 1% of the gap is left.
constexpr float DAMPING_RATE = 4.60517f;

// The gap shrinks exponentially, so the result does not depend on how the time is split into
// frames: from 0 to 10 with damping 1, a dt of 0.5 leaves a tenth of the gap (9), and a second one
// gives 9.9.
float Damped(float from, float to, float damping, float dt) {
    if (!(damping > 0) || !std::isfinite(damping)) return to;
    if (!(dt > 0)) return from;
    return to + (from - to) * std::exp(-DAMPING_RATE * dt / damping);
}

}  // namespace

void LensSettings::DescribeFields(FieldTable<LensSettings>& fields) {
    fields.Add("orthographicSize", &LensSettings::orthographicSize);
}

void FollowCamera::DescribeFields(FieldTable<FollowCamera>& fields) {
    fields.Add("_follow", &FollowCamera::_follow)
        .Add("_lens", &FollowCamera::_lens)
        .Add("_followOffset", &FollowCamera::_followOffset)
        .Add("_damping", &FollowCamera::_damping)
        .Add("_camera", &FollowCamera::_camera);
}

// The list keeps raw pointers to this object and to its slot field, so it must let go of both
// first. After OnDisabled the slot is NONE and this does nothing.
FollowCamera::~FollowCamera() { EnabledFollowCameras().Remove(_enabledSlot); }

void FollowCamera::OnEnabled() {
    EnabledFollowCameras().Add(this, _enabledSlot);
    _snap = true;
}
void FollowCamera::OnDisabled() { EnabledFollowCameras().Remove(_enabledSlot); }

void FollowCamera::SetFollow(Transform* target) {
    if (_follow.Get() != target) _snap = true;
    _follow = target;
}

void FollowCamera::SetLens(const LensSettings& lens) {
    _lens = lens;
    SetLensOrthographicSize(lens.orthographicSize);
}

void FollowCamera::SetLensOrthographicSize(float size) {
    _lens.orthographicSize = size > 0.0001f && std::isfinite(size) ? size : 0.0001f;
}

Camera* FollowCamera::camera() const {
    if (Camera* c = _camera.Get()) return c;
    return Camera::main();
}

Vector3 FollowCamera::wantedPosition() const {
    if (Transform* t = _follow.Get()) return t->position() + _followOffset;
    Camera* c = camera();
    return c ? c->transform().position() : Vector3{};
}

void FollowCamera::Apply(float deltaTime) {
    Camera* cam = camera();
    if (!cam) return;
    cam->SetOrthographicSize(_lens.orthographicSize);
    Transform* target = _follow.Get();
    if (!target) return;
    Transform& ct = cam->transform();
    Vector3 want = target->position() + _followOffset;
    // Tested after the target check, so a snap asked for while there is no target waits until
    // there is one.
    if (_snap) {
        _snap = false;
        ct.SetPosition(want);
        return;
    }
    Vector3 now = ct.position();
    ct.SetPosition({Damped(now.x, want.x, _damping.x, deltaTime), Damped(now.y, want.y, _damping.y, deltaTime),
                    Damped(now.z, want.z, _damping.z, deltaTime)});
}

std::vector<FollowCamera*> FollowCamera::enabledFollowCameras() {
    std::vector<FollowCamera*> out = EnabledFollowCameras().items();
    // Removal swaps entries about in the list, so its own order cannot be relied on.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->instanceId() < b->instanceId(); });
    return out;
}

void FollowCamera::ApplyAll(float deltaTime) {
    if (EnabledFollowCameras().items().empty()) return;
    // A copy with handles: applying may run hooks that disable others.
    std::vector<Handle<FollowCamera>> all;
    for (FollowCamera* f : enabledFollowCameras()) all.emplace_back(f);
    for (auto& h : all)
        if (FollowCamera* f = h.Get(); f && f->isActiveAndEnabled()) f->Apply(deltaTime);
}

}  // namespace engine
