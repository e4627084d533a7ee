#pragma once
// World settings and queries over the current runtime's physics world.
// Every query first syncs moved transforms, so it sees the scene as it is.
// Results come in a stable order: by distance for rays, then by the
// colliders' creation order.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Layers.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsTypes.hpp"

namespace engine {

/// One hit of a ray (or of a point query, which reports distance 0).
struct RaycastHit {
    Handle<Collider> collider;
    Vector2 point{};
    /// Surface normal at the hit; for a ray that starts inside a collider,
    /// the reverse of the ray's direction (zero for a point query).
    Vector2 normal{};
    /// Metres from the origin.
    float distance = 0;
    /// Distance as a fraction of the ray's length (0 for an unlimited ray).
    float fraction = 0;

    explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics {
public:
    Physics() = delete;

    /// Every layer but "Ignore Raycast".
    static constexpr std::int32_t DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    static constexpr std::int32_t ALL_LAYERS = -1;
    /// How deep two shapes must overlap to count in OverlapCollider, metres:
    /// touching shapes and Box2D's polygon skin do not count.
    static constexpr float OVERLAP_TOLERANCE = 0.001f;

    static Vector2 gravity();
    static void SetGravity(Vector2 value);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    /// Brings bodies and shapes up to date with the transforms now.
    static void SyncTransforms();

    /// Every collider whose shapes overlap the collider's, other than itself
    /// and colliders on the same body. Fills results (cleared first) and
    /// returns their number. A collider without shapes overlaps nothing.
    static int OverlapCollider(const Collider& collider, const ContactFilter& filter, std::vector<Collider*>& results);
    /// Every collider containing the point.
    static std::vector<Collider*> OverlapPointAll(Vector2 point, std::int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    static Collider* OverlapPoint(Vector2 point, std::int32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    /// Every collider along the ray, nearest first. Colliders containing the
    /// origin are hit at distance 0. A zero direction or distance makes it a
    /// point query at the origin.
    static std::vector<RaycastHit> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = std::numeric_limits<float>::infinity(),
                                              std::int32_t layerMask = DEFAULT_RAYCAST_LAYERS);
    /// The nearest hit (tests false when there is none).
    static RaycastHit Raycast(Vector2 origin, Vector2 direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              std::int32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    /// The matrix to draw the transform with this frame: its world matrix,
    /// carried along with the interpolation of the nearest body at or above
    /// it (Transform::renderMatrix(); the body is its render pose source).
    static Matrix4x4 RenderMatrix(const Transform& transform);
};

}  // namespace engine
