/*
 * Tracks the enabled cameras, picks the main one and converts points between world, viewport and
 * screen. World and screen conversions meet in viewport space: one side uses the transform and
 * view size, the other the pixel rectangle. That rectangle is computed from the current screen
 * size on each call, so results follow a resize without any update step.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>

#include "engine/assets/FieldTable.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/EnabledList.hpp"

namespace engine {

void ViewportRect::DescribeFields(FieldTable<ViewportRect>& fields) {
    fields.Add("x", &ViewportRect::x)
        .Add("y", &ViewportRect::y)
        .Add("width", &ViewportRect::width)
        .Add("height", &ViewportRect::height);
}

void Camera::DescribeFields(FieldTable<Camera>& fields) {
    fields.Add("_orthographicSize", &Camera::_orthographicSize)
        .Add("_cullingMask", &Camera::_cullingMask)
        .Add("_backgroundColor", &Camera::_backgroundColor)
        .Add("_isMain", &Camera::_isMain)
        .Add("_rect", &Camera::_rect);
}

namespace {
detail::EnabledList<Camera>& EnabledCameras() {
    static detail::EnabledList<Camera> list;
    return list;
}
}  // namespace

// Also removed on destruction, so that main() never walks over a dangling pointer.
Camera::~Camera() { EnabledCameras().Remove(_enabledSlot); }
void Camera::OnEnabled() { EnabledCameras().Add(this, _enabledSlot); }
void Camera::OnDisabled() { EnabledCameras().Remove(_enabledSlot); }

// Skips cameras that are due for destruction though still listed. The lowest instance id wins
// whatever the list order: of 12 and 7, it is 7.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : EnabledCameras().items())
        if (c->_isMain && c->isActiveAndEnabled() && !c->isDestroyRequested() &&
            !c->sceneObject().isDestroyRequested() && (!best || c->instanceId() < best->instanceId()))
            best = c;
    return best;
}

void Camera::SetRect(ViewportRect r) {
    // The minimum keeps later divisions by the rectangle's size away from zero; x and y may be
    // anything, even off screen.
    r.width = std::max(r.width, 1e-4f);
    r.height = std::max(r.height, 1e-4f);
    _rect = r;
}

ScreenRect Camera::pixelRect() const {
    auto w = static_cast<float>(Application::screenWidth());
    auto h = static_cast<float>(Application::screenHeight());
    // Authored rectangles may have any size; a degenerate one still maps.
    float rw = std::max(_rect.width, 1e-4f), rh = std::max(_rect.height, 1e-4f);
    // On a 1280 by 720 screen, x 0.5 and width 0.5 give a rectangle starting at pixel 640 and 640
    // wide.
    return {_rect.x * w, _rect.y * h, rw * w, rh * h};
}

float Camera::aspect() const {
    ScreenRect r = pixelRect();
    return r.width / r.height;
}

// With size 5 on a full 1280 by 720 screen, the aspect is about 1.78 and the view about 17.8 by
// 10.
Vector2 Camera::viewSize() const { return {2.0f * size() * aspect(), 2.0f * size()}; }

Vector3 Camera::ToCameraSpace(Vector3 world) const {
    const Transform& t = transform();
    // Subtracts the position before undoing the rotation, the reverse of FromCameraSpace. The
    // transform's scale plays no part.
    return t.rotation().Inverse() * (world - t.position());
}

Vector3 Camera::FromCameraSpace(Vector3 local) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = ToCameraSpace(world);
    Vector2 half = viewSize() * 0.5f;
    // Maps -half..half to 0..1: with a half height of 5, a point 2.5 above the centre lands at
    // 0.75.
    return {c.x / half.x * 0.5f + 0.5f, c.y / half.y * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = viewSize() * 0.5f;
    // The exact inverse of WorldToViewportPoint: 0.75 with a half height of 5 gives 2.5 again.
    return FromCameraSpace({(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y, viewport.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    ScreenRect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    ScreenRect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // The given z is replaced by 0 to put the origin on the camera plane.
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return Ray(origin, transform().rotation() * Vector3::forward());
}

}  // namespace engine
