/*
 * Answers overlap, point and ray queries against the physics world and forwards world settings to
 * it. A query syncs transforms, gathers candidate fixtures from Box2D's broad phase or ray cast,
 * filters them by trigger and layer, and reduces them to one result per collider. Sorting comes
 * last or before the exact tests, because Box2D reports in tree order, which is not stable.
 * Single-result queries take the first entry of the full list.
 */
#include "engine/physics/Physics.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/ShapeQueries.hpp"

namespace engine {

namespace {

// The fixture's user data carries its Collider. It can be null, so callers check before use.
Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool ByCreation(const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); }

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Gathers fixtures whose fat boxes touch a box.
class FixtureGatherer final : public b2QueryCallback {
public:
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
    }
};

// Collects hits instead of clipping the ray, because they arrive in no distance order and a
// collider can be reported once per fixture or chain segment.
class RayGatherer final : public b2RayCastCallback {
public:
    struct Hit {
        b2Fixture* fixture;
        b2Vec2 point;
        b2Vec2 normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        hits.push_back({fixture, point, normal, fraction});
        return 1.0f;  // keep going to the end of the ray
    }
};

bool LayerIn(std::int32_t mask, const Collider& c) {
    int layer = c.sceneObject().layer();
    // The unsigned cast keeps the shift free of sign bits. Mask 5 (binary 101) admits layers 0 and
    // 2 but not 1. The layer must lie in 0 to 31.
    return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

}  // namespace

Vector2 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector2 value) { PhysicsWorld::Get().SetGravity(value); }
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().SetQueriesHitTriggers(value); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

int Physics::OverlapCollider(const Collider& collider, const ContactFilter& filter, std::vector<Collider*>& results) {
    results.clear();
    PhysicsWorld* world = collider._world;
    if (!world) return 0;
    // Must come before _fixtures is read, since a sync can change the shapes.
    world->SyncTransforms();
    if (collider._fixtures.empty()) return 0;

    const float ownRadius = collider.solidRadius();
    // Seeded from a real fixture, as an empty box at the origin would stretch the search area. The
    // check above guarantees there is a front.
    b2AABB box = detail::FixtureBounds(*collider._fixtures.front(), ownRadius);
    for (b2Fixture* f : collider._fixtures) box.Combine(detail::FixtureBounds(*f, ownRadius));

    FixtureGatherer gather;
    world->_world->QueryAABB(&gather, box);

    // Candidates by collider, each tested once against every piece.
    std::unordered_map<Collider*, std::vector<b2Fixture*>> byCollider;
    std::vector<Collider*> order;
    // Stays null for a collider with no _body, so others that share its native body still count as
    // overlaps.
    const b2Body* ownBody = collider._body ? collider._nativeBody : nullptr;
    for (b2Fixture* f : gather.fixtures) {
        Collider* other = ColliderOf(f);
        if (!other || other == &collider) continue;
        if (ownBody && f->GetBody() == ownBody) continue;
        // Here the caller's filter decides about triggers, not the world's queriesHitTriggers
        // setting.
        if (!filter.useTriggers && other->_isTrigger) continue;
        if (filter.useLayerMask && !LayerIn(filter.layerMask, *other)) continue;
        auto [it, added] = byCollider.try_emplace(other);
        if (added) order.push_back(other);
        it->second.push_back(f);
    }
    // The map's own order is unspecified, so results follow this sorted list instead.
    std::sort(order.begin(), order.end(), ByCreation);
    for (Collider* other : order) {
        const float otherRadius = other->solidRadius();
        bool overlaps = false;
        for (b2Fixture* mine : collider._fixtures) {
            for (b2Fixture* theirs : byCollider[other]) {
                float s = detail::FixtureSeparation(*mine, ownRadius, *theirs, otherRadius, -OVERLAP_TOLERANCE);
                // Negative separation is depth: -0.0005 is half a millimetre and only touching,
                // while -0.002 counts.
                if (s < -OVERLAP_TOLERANCE) {
                    overlaps = true;
                    break;
                }
            }
            if (overlaps) break;
        }
        if (overlaps) results.push_back(other);
    }
    return static_cast<int>(results.size());
}

std::vector<Collider*> Physics::OverlapPointAll(Vector2 point, std::int32_t layerMask) {
    std::vector<Collider*> out;
    if (!Finite(point)) return out;
    PhysicsWorld& world = PhysicsWorld::Get();
    world.SyncTransforms();
    b2AABB box;
    // The broad phase takes a box, so the point grows by 0.1 mm each way. FixtureContains then
    // tests the exact point.
    box.lowerBound = detail::ToB2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = detail::ToB2(point) + b2Vec2(1e-4f, 1e-4f);
    FixtureGatherer gather;
    world._world->QueryAABB(&gather, box);
    for (b2Fixture* f : gather.fixtures) {
        Collider* c = ColliderOf(f);
        // Only colliders already accepted are skipped; one whose first fixture missed the point
        // gets another try with its next.
        if (!c || std::find(out.begin(), out.end(), c) != out.end()) continue;
        if (f->IsSensor() && !world._queriesHitTriggers) continue;
        if (!LayerIn(layerMask, *c)) continue;
        if (detail::FixtureContains(*f, detail::ToB2(point), c->solidRadius())) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), ByCreation);
    return out;
}

// Where several colliders contain the point, the one with the lowest instance id wins.
Collider* Physics::OverlapPoint(Vector2 point, std::int32_t layerMask) {
    std::vector<Collider*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<RaycastHit> Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    std::vector<RaycastHit> hits;
    // Infinity is a valid distance and passes; only NaN is refused.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hits;

    // What contains the origin is hit at once; Box2D's ray ignores it.
    std::vector<Collider*> inside = OverlapPointAll(origin, layerMask);
    float length = direction.Magnitude();
    bool pointOnly = length < 1e-6f || distance <= 0;
    // A zero dir avoids dividing by a tiny length and gives point queries a zero normal.
    Vector2 dir = pointOnly ? Vector2{} : direction / length;
    // Distance and fraction keep their default of 0, which sorts these hits first.
    for (Collider* c : inside) {
        RaycastHit h;
        h.collider = c;
        h.point = origin;
        h.normal = -dir;
        hits.push_back(h);
    }
    if (pointOnly) return hits;

    PhysicsWorld& world = PhysicsWorld::Get();
    // An unlimited ray ends just past the farthest shape, which keeps its
    // fractions precise.
    float reach = distance;
    if (!std::isfinite(reach)) {
        // Starting at 1 gives the ray some length even in an empty world, as Box2D asserts on a
        // zero-length ray. A farthest corner 20 m away gives a reach of 21.
        reach = 1.0f;
        for (Collider* c : world._colliders)
            for (b2Fixture* f : c->_fixtures)
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    const b2AABB& box = f->GetAABB(i);
                    for (b2Vec2 corner : {box.lowerBound, box.upperBound, b2Vec2(box.lowerBound.x, box.upperBound.y),
                                          b2Vec2(box.upperBound.x, box.lowerBound.y)})
                        reach = std::max(reach, b2Distance(corner, detail::ToB2(origin)) + 1.0f);
                }
    }
    Vector2 end = origin + dir * reach;
    RayGatherer gather;
    world._world->RayCast(&gather, detail::ToB2(origin), detail::ToB2(end));

    std::unordered_map<Collider*, std::size_t> seen;
    // Colliders around the origin are entered first, so a later ray hit on them cannot beat their
    // distance of 0.
    for (std::size_t i = 0; i < hits.size(); ++i) seen[hits[i].collider.Get()] = i;
    for (const RayGatherer::Hit& g : gather.hits) {
        Collider* c = ColliderOf(g.fixture);
        if (!c) continue;
        if (g.fixture->IsSensor() && !world._queriesHitTriggers) continue;
        if (!LayerIn(layerMask, *c)) continue;
        float d = g.fraction * reach;
        auto it = seen.find(c);
        if (it != seen.end()) {
            RaycastHit& old = hits[it->second];
            // Keeps the nearest hit for each collider, whatever order its fixtures came in.
            if (d >= old.distance) continue;
        } else {
            seen[c] = hits.size();
            hits.emplace_back();
        }
        // Looked up by index, because emplace_back may move the hits in memory.
        RaycastHit& h = hits[seen[c]];
        h.collider = c;
        h.point = detail::FromB2(g.point);
        h.normal = detail::FromB2(g.normal);
        h.distance = d;
        // Relative to the requested distance: a hit 2.5 m along a 10 m ray gives 0.25. An
        // unlimited ray has no length to compare with.
        h.fraction = std::isfinite(distance) ? d / distance : 0.0f;
    }
    // Equal distances fall back to instance id, so ties keep the same order from run to run of the
    // query.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
    return hits;
}

// Costs as much as RaycastAll, since the nearest hit is known only after the sort.
RaycastHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    std::vector<RaycastHit> all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit{} : all.front();
}

Matrix4x4 Physics::RenderMatrix(const Transform& transform) { return transform.renderMatrix(); }

}  // namespace engine
