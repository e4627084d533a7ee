#pragma once
// Component-wise world-pose changes on a transform, copies from another
// transform, and destruction of a transform's children.

#include "engine/core/Transform.hpp"

namespace Tavelic::Extensions {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    /// Requests destruction of every direct child's object (at the end of
    /// the frame, so the children are still there until then).
    static void DestroyChildren(engine::Transform& transform);
    static void SetPositionFrom(engine::Transform& transform, const engine::Transform& target);
    static void SetRotationFrom(engine::Transform& transform, const engine::Transform& target);
    static void SetPositionAndRotationFrom(engine::Transform& transform, const engine::Transform& target);
    // Each reads the world position once and writes it back once.
    static void SetX(engine::Transform& transform, float x);
    static void SetY(engine::Transform& transform, float y);
    static void SetZ(engine::Transform& transform, float z);
    static void SetXY(engine::Transform& transform, float x, float y);
    static void SetXZ(engine::Transform& transform, float x, float z);
    static void SetYZ(engine::Transform& transform, float y, float z);
};

}  // namespace Tavelic::Extensions
