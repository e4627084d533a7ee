#pragma once
// Shape checks and convex decomposition. Box2D asserts on polygons whose
// points weld together (closer than 2.5 mm), on more than 8 vertices and on
// chain points closer than 5 mm; everything here refuses such input with a
// reason instead. Internal to the physics layer.

#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine::detail {

/// Points closer than this count as one (a margin above Box2D's weld distance).
inline constexpr float WELD_DISTANCE = 0.003f;
/// Shortest chain or edge segment kept (a margin above Box2D's linear slop).
inline constexpr float MIN_SEGMENT_LENGTH = 0.0055f;
/// Smallest polygon area kept, in square metres.
inline constexpr float MIN_POLYGON_AREA = 1e-6f;

/// Twice the signed area (counter-clockwise positive).
float SignedArea2(const std::vector<Vector2>& outline);

/// Splits a simple polygon (either winding) into convex counter-clockwise
/// pieces of at most maxVertices points. Returns false with a reason when
/// the outline has fewer than three distinct points, no area, or crosses
/// itself.
bool DecomposePolygon(const std::vector<Vector2>& outline, int maxVertices, std::vector<std::vector<Vector2>>& pieces,
                      std::string& error);

/// A Box2D polygon from at most 8 body-space points (any order; the convex
/// hull is taken). False when they weld into less than a triangle or enclose
/// almost no area.
bool MakePolygonShape(const std::vector<b2Vec2>& points, float radius, b2PolygonShape& shape);

/// Drops points closer than MIN_SEGMENT_LENGTH to the previous kept one.
std::vector<b2Vec2> WeldPolyline(const std::vector<b2Vec2>& points);

}  // namespace engine::detail
