/*
 * Changes a transform's world position and rotation, either from another transform or by single
 * components, and requests destruction of its children. The component setters share one pattern:
 * read the position, replace some parts, write it back.
 */
#include "framework/Extensions/TransformExtensions.hpp"

#include "engine/core/Runtime.hpp"

namespace Tavelic::Extensions {

using engine::Transform;
using engine::Vector3;

void TransformExtensions::DestroyChildren(Transform& transform) {
    // The loop relies on destruction being deferred to the end of the frame; immediate removal
    // could alter the child list during the iteration.
    for (Transform* child : transform.children()) engine::Destroy(child->sceneObject());
}

void TransformExtensions::SetPositionFrom(Transform& transform, const Transform& target) {
    transform.SetPosition(target.position());
}

void TransformExtensions::SetRotationFrom(Transform& transform, const Transform& target) {
    transform.SetRotation(target.rotation());
}

void TransformExtensions::SetPositionAndRotationFrom(Transform& transform, const Transform& target) {
    // Position goes first: if target sits below transform in the hierarchy, rotating first would
    // swing target to another position before it is read.
    SetPositionFrom(transform, target);
    SetRotationFrom(transform, target);
}

void TransformExtensions::SetX(Transform& t, float x) {
    // SetPosition takes all three components, so the untouched ones are read first: SetX with 5
    // turns (1, 2, 3) into (5, 2, 3).
    Vector3 p = t.position();
    t.SetPosition({x, p.y, p.z});
}
void TransformExtensions::SetY(Transform& t, float y) {
    Vector3 p = t.position();
    t.SetPosition({p.x, y, p.z});
}
void TransformExtensions::SetZ(Transform& t, float z) {
    Vector3 p = t.position();
    t.SetPosition({p.x, p.y, z});
}
void TransformExtensions::SetXY(Transform& t, float x, float y) {
    Vector3 p = t.position();
    t.SetPosition({x, y, p.z});
}
void TransformExtensions::SetXZ(Transform& t, float x, float z) {
    Vector3 p = t.position();
    t.SetPosition({x, p.y, z});
}
void TransformExtensions::SetYZ(Transform& t, float y, float z) {
    Vector3 p = t.position();
    t.SetPosition({p.x, y, z});
}

}  // namespace Tavelic::Extensions
