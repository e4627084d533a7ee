#pragma once
// The orthographic camera. Size is half the view height in world units; the
// width follows from the aspect of the camera's pixel rectangle. The culling
// mask selects the layers it draws (bit i = layer i).
//
// Coordinates:
//   world     metres, y up; the camera looks along its forward axis (+z)
//   viewport  0..1 across the camera's rectangle, (0, 0) bottom-left
//   screen    pixels of the whole screen, origin bottom-left, y up
// For every conversion z is the distance in front of the camera plane, in
// world units, and is carried through unchanged.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Application.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Ray.hpp"

namespace engine {

template <typename T>
class FieldTable;

/// A camera's part of the screen, normalised (0..1 of the screen size).
struct ViewportRect {
    float x = 0;
    float y = 0;
    float width = 1;
    float height = 1;
    static void DescribeFields(FieldTable<ViewportRect>& fields);
    constexpr bool operator==(const ViewportRect&) const = default;
};

class Camera : public Behaviour {
public:
    static void DescribeFields(FieldTable<Camera>& fields);
    ~Camera() override;

    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > MIN_SIZE ? size : MIN_SIZE; }
    std::int32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(std::int32_t mask) { _cullingMask = mask; }
    /// Whether the camera draws objects of the layer.
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(_cullingMask) >> layer) & 1u);
    }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }

    /// The enabled camera tagged as main (the earliest created when there
    /// are several), or nullptr.
    static Camera* main();
    bool isMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    /// The normalised rectangle; sizes are kept positive.
    ViewportRect rect() const { return _rect; }
    void SetRect(ViewportRect r);
    /// The rectangle in screen pixels.
    ScreenRect pixelRect() const;
    /// Width over height of the pixel rectangle.
    float aspect() const;
    /// The view's extent in world units (width, height).
    Vector2 viewSize() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// For the 2D world: starts on the camera plane under the screen point
    /// and runs along the camera's forward axis.
    Ray ScreenPointToRay(Vector3 screen) const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static constexpr float MIN_SIZE = 0.0001f;
    float size() const { return _orthographicSize > MIN_SIZE ? _orthographicSize : MIN_SIZE; }
    /// World point to camera space (right, up, forward), and back.
    Vector3 ToCameraSpace(Vector3 world) const;
    Vector3 FromCameraSpace(Vector3 local) const;

    float _orthographicSize = 5.0f;
    std::int32_t _cullingMask = -1;  // every layer
    Color _backgroundColor{0.11f, 0.13f, 0.17f, 1};
    bool _isMain = true;
    ViewportRect _rect;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace engine
