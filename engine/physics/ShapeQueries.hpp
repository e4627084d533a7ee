#pragma once
// Exact tests on Box2D fixtures for the queries: point containment, the
// separation of two shapes (negative when they overlap) and tight bounds.
// "Solid radius" is the rounding that counts as part of a polygon or edge;
// Box2D's own polygon skin never does. Internal to the physics layer.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace engine::detail {

/// Whether the point (world space) lies in the fixture's shape.
bool FixtureContains(const b2Fixture& fixture, const b2Vec2& point, float solidRadius);

/// Smallest separation in metres between two fixtures' shapes: positive when
/// apart, about 0 when touching, negative by the overlap depth. Edges have
/// no inside, so two edges never overlap. stopBelow ends the search early
/// once a separation below it is found.
float FixtureSeparation(const b2Fixture& a, float solidRadiusA, const b2Fixture& b, float solidRadiusB,
                        float stopBelow);

/// The box around the fixture's shape in world space (no fat margin, no skin).
b2AABB FixtureBounds(const b2Fixture& fixture, float solidRadius);

}  // namespace engine::detail
