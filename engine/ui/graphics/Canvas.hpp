#pragma once
// The root of a piece of UI drawn over the world in screen space.
//
// A root canvas (no enabled canvas above it) covers the screen: its rect
// transform is kept at the screen's size divided by the scale factor,
// centred on the screen, scaled by the scale factor and unrotated, so that
// world coordinates below it are screen pixels (origin at the bottom left)
// while its children are laid out in canvas units. It is kept so from its
// creation on and whenever the screen or the scale factor changes.
//
// Root canvases draw in ascending sorting order, equal orders in hierarchy
// order (scene, then sibling order from the root), after the world's
// sprites; hit tests run the other way. Everything below a canvas draws in
// hierarchy order, parents before children. A nested canvas belongs to the
// canvas above it unless it overrides the sorting, in which case it draws
// and takes hits on its own by its own sorting order (its geometry still
// follows its parent).

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"

namespace engine {

template <typename T>
class FieldTable;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas : public Behaviour {
public:
    static void DescribeFields(FieldTable<Canvas>& fields);
    ~Canvas() override;

    RenderMode renderMode() const { return _renderMode; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    /// For a nested canvas: draw by its own sorting order.
    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value);
    /// Screen pixels per canvas unit (a CanvasScaler on the object sets it).
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    /// Canvas units per sprite world unit (100: a sprite pixel is a unit at
    /// 100 pixels per unit).
    float referencePixelsPerUnit() const { return _referencePixelsPerUnit; }

    /// No enabled canvas on an active object above this one.
    bool isRootCanvas() const;
    /// The topmost enabled canvas at or above this one.
    Canvas* rootCanvas() const;
    /// Draws and takes hits on its own: a root canvas, or one that overrides
    /// the sorting.
    bool drawsOnItsOwn() const { return isRootCanvas() || _overrideSorting; }
    RectTransform& rectTransform() const;

    /// Brings scalers, root canvas rectangles and layouts up to date now.
    static void ForceUpdateCanvases();

    /// Sets the rect transform of a root canvas from the screen (the UI
    /// system calls it; does nothing for nested canvases).
    void UpdateRootRect();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTransformParentChanged() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
};

}  // namespace engine
