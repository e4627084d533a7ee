#pragma once
// A transform with a rectangle, placed relative to its parent's rectangle.
//
// The rectangle's corners are tied to anchors: points of the parent's
// rectangle given as fractions of it (0, 0 is its lower-left corner, 1, 1
// its upper-right). With both anchors at one point the rectangle has the
// size sizeDelta; with anchors apart it stretches with the parent and
// sizeDelta is added to the span between the anchors. The pivot (fractions
// of the own rectangle) is the point the rectangle turns and scales about,
// and anchoredPosition is the pivot's offset from the anchors' reference
// point (the anchors' span, interpolated by the pivot).
//
// The local position's x and y follow from these values and the parent's
// rectangle, at once: a new object, a changed size or a parent that grows
// moves every affected child before the call returns. A parent that is a
// plain transform counts as an empty rectangle at its origin. Moving the
// transform directly (SetLocalPosition, SetPosition) is allowed; the
// anchored position is derived from the new place the next time it is
// read. Reparenting without keeping the world position keeps the anchored
// position, so a copy dropped under a new parent sits at its anchors there.
//
// Units are canvas units: on a screen-space canvas one unit is one screen
// pixel divided by the canvas's scale factor, and world coordinates are
// screen pixels (origin at the bottom left, y up).
//
// Reading the geometry (rect, corners, anchored position, size) first
// brings pending layout-group work up to date, so layouts never lag a frame
// behind what code reads.

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Transform.hpp"
#include "engine/ui/UITypes.hpp"

namespace engine {

class RectTransform;

namespace detail {
/// The anchored position as files hold it: read from a file it waits to be
/// applied when the object is created; written (a copy of a live object) it
/// is the live value.
struct AnchoredPositionField {
    const RectTransform* owner = nullptr;
    std::optional<Vector2> pending;
};
}  // namespace detail

class RectTransform : public Transform {
public:
    static void DescribeFields(FieldTable<RectTransform>& fields);

    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const;
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const;
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const;
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector2 sizeDelta() const;
    void SetSizeDelta(Vector2 value);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    /// The rectangle in the object's own space: (-pivot × size, size).
    Rect rect() const;
    /// Corners in the object's own space: bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space (screen pixels on a screen canvas).
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const { corners = GetWorldCorners(); }

    /// Makes the rectangle this wide or high with the anchors it has.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Pins the rectangle to one edge of the parent, inset from it, with the
    /// given size along that axis (both anchors move to that edge).
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    /// The parent as a rect transform, or nullptr.
    RectTransform* parentRect() const;

    // Geometry without bringing layouts up to date (for layout code).
    Vector2 RawSize() const;
    Rect RawRect() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTransformParentChanged() override;

private:
    friend struct RectTransformAccess;

    /// Applies an authored anchored position, or takes the anchored position
    /// from a local position that someone changed directly.
    void EnsureSynced() const;
    /// Brings layouts up to date, then EnsureSynced.
    void Observe() const;
    /// The anchors' reference point in the parent's space.
    Vector2 AnchorReference() const;
    Vector2 ParentSize() const;
    /// Sets localPosition x/y from the anchored position.
    void ApplyLocal() const;
    /// Runs a change of anchors, pivot or size: descendants keep their
    /// anchored positions and follow.
    template <typename F>
    void ChangeGeometry(F&& change);
    static void SyncChildren(const RectTransform& t);
    static void ReapplyChildren(const RectTransform& t);
    void MarkLayoutOfSelfAndParent() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable detail::AnchoredPositionField _authored;
    mutable Vector2 _anchored;
    mutable Vector2 _lastLocal;  // localPosition.xy when _anchored was last in step with it
    Handle<Transform> _lastParent;
};

}  // namespace engine
