#pragma once
// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Local values are stored; world values and matrices are derived
// and cached until something above or here changes.
//
// World rotation is parent rotation times local rotation (scale signs are
// not folded into it); world points go through the full matrix, so a
// mirrored parent (scale y = -1) composes exactly.

#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// Draws a transform (and what hangs below it) away from its world pose
/// this frame: a physics body drawn between its last two steps. Attached to
/// the body's own transform; renderers only see Transform::renderMatrix().
class RenderPoseSource {
public:
    /// The map from the world pose to the drawn one, when there is one now.
    virtual bool DrawnOffset(Matrix4x4& offset) const = 0;

protected:
    virtual ~RenderPoseSource() = default;
};

class Transform : public Component {
public:
    Transform() = default;

    // Local pose.
    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);
    void SetLocalPositionAndRotation(Vector3 p, const Quaternion& q);

    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, const Quaternion& q);
    /// World scale as the product of local scales (exact without skew).
    Vector3 lossyScale() const;

    /// Unit axes of the world rotation.
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    /// Turns the rotation so that right() points along the direction.
    void SetRight(Vector3 direction);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const { return worldToLocalMatrix().MultiplyVector(v); }
    /// Rotation only, no scale.
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(float zDegrees) { SetLocalRotation(_localRotation * Quaternion::Euler(0, 0, zDegrees)); }

    // Hierarchy.
    Transform* parent() const { return _parent; }
    /// Moves under a new parent (nullptr: to the scene root). With
    /// worldPositionStays the world pose is kept, otherwise the local one.
    /// Refuses (and logs) a parent that would make a cycle.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    /// Direct child by name, or a slash path such as "Body/Wheel".
    Transform* Find(std::string_view path) const;

    /// The matrix to draw with this frame: the world matrix, carried along
    /// by the nearest render pose source at or above this transform.
    Matrix4x4 renderMatrix() const;
    const RenderPoseSource* renderPoseSource() const { return _renderPose; }
    /// One source per transform; nullptr removes it.
    void SetRenderPoseSource(const RenderPoseSource* source) { _renderPose = source; }

    /// Bumped whenever the world pose of this transform may have changed;
    /// physics and renderers compare it to skip work.
    unsigned long long changeStamp() const {
        if (_worldDirty && !_stampRead) MarkStampRead();
        return _changeStamp;
    }
    /// Bumped only when this transform's own local pose or parent changes,
    /// not when something above it moves.
    unsigned long long localChangeStamp() const { return _localStamp; }
    /// The latest stamp given to any transform: unchanged means no
    /// transform's pose may have changed since it was read.
    static unsigned long long lastChangeStamp();

protected:
    /// A derived transform (the UI's rect transform) takes over the pose and
    /// hierarchy of the plain one it replaces.
    void TakeOver(Transform& old);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Runtime;
    void MarkDirty();
    void MarkBranchDirty();
    void MarkStampRead() const;
    void AttachTo(Transform* newParent, int index);
    void Detach();
    std::vector<Transform*>& siblingList();

    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Matrix4x4 _world;
    mutable bool _worldDirty = true;
    // Whether changeStamp() was read since the last bump: a branch that is
    // dirty and unread needs no new stamps when something above moves.
    mutable bool _stampRead = false;
    unsigned long long _changeStamp = 0;
    unsigned long long _localStamp = 0;
    const RenderPoseSource* _renderPose = nullptr;
};

}  // namespace engine
