/*
 * Measures fixtures at their bodies' current poses: whether one contains a point, how far two are
 * apart or overlap, and the box around one. Circles use their own radius, while polygons, edges
 * and chains use the solidRadius passed in place of the one stored in the shape. For separation,
 * shapes are split into children, with chains becoming two-sided edges; CoreDistance serves cores
 * that are apart, and ManifoldSeparation takes over when they touch. The fixtures are only read.
 */
#include "engine/physics/ShapeQueries.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

/// One child of a shape as a plain circle, polygon or two-sided edge.
struct Child {
    // Copying is off because shape may point at this object's own edge, and a copy would still
    // point into the original. ChildOf therefore fills a Child in place.
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    b2Shape::Type type = b2Shape::e_circle;
    const b2Shape* shape = nullptr;  // may point at edge below
    b2EdgeShape edge;                // for chain children
};

void ChildOf(const b2Shape& shape, int32 index, Child& c) {
    c.type = shape.GetType();
    c.shape = &shape;
    if (c.type == b2Shape::e_chain) {
        // GetChildEdge gives a one-sided edge, which Box2D's collide functions ignore from behind.
        // Clearing the flag makes both sides count, and the type change spares ManifoldSeparation
        // a chain case.
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&c.edge, index);
        c.edge.m_oneSided = false;
        c.type = b2Shape::e_edge;
        c.shape = &c.edge;
    } else if (c.type == b2Shape::e_edge && static_cast<const b2EdgeShape&>(shape).m_oneSided) {
        // The flag is cleared on a copy, so the fixture's own shape stays as it is.
        c.edge = static_cast<const b2EdgeShape&>(shape);
        c.edge.m_oneSided = false;
        c.shape = &c.edge;
    }
}

float RadiusOf(const Child& c, float solidRadius) {
    return c.type == b2Shape::e_circle ? c.shape->m_radius : solidRadius;
}

float CoreDistance(const Child& a, const b2Transform& xa, const Child& b, const b2Transform& xb) {
    b2DistanceInput input;
    // Index 0 is enough, because ChildOf has already reduced a chain to a single edge.
    input.proxyA.Set(a.shape, 0);
    input.proxyB.Set(b.shape, 0);
    input.transformA = xa;
    input.transformB = xb;
    // Without radii a circle is just its centre and polygons and edges lose their skin; the caller
    // subtracts the radii it wants.
    input.useRadii = false;
    b2SimplexCache cache;
    // A zero count makes b2Distance start afresh instead of reading the cache's unset indices.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

/// Separation of two children whose cores touch or overlap, from a contact
/// manifold measured with the solid radii only.
float ManifoldSeparation(const Child& a, const b2Transform& xa, float ra, const Child& b, const b2Transform& xb,
                         float rb) {
    // Put the pair in the order Box2D's collide functions take.
    auto rank = [](b2Shape::Type t) { return t == b2Shape::e_edge ? 0 : (t == b2Shape::e_polygon ? 1 : 2); };
    const Child* first = &a;
    const Child* second = &b;
    const b2Transform* xf1 = &xa;
    const b2Transform* xf2 = &xb;
    float r1 = ra, r2 = rb;
    // Shapes, transforms and radii swap together, so that each radius still belongs to its shape
    // in Initialize below. The separation is the same either way round, so nothing is swapped
    // back.
    if (rank(a.type) > rank(b.type)) {
        std::swap(first, second);
        std::swap(xf1, xf2);
        std::swap(r1, r2);
    }
    b2Manifold manifold;
    manifold.pointCount = 0;
    auto circle = [](const Child& c) { return static_cast<const b2CircleShape*>(c.shape); };
    auto polygon = [](const Child& c) { return static_cast<const b2PolygonShape*>(c.shape); };
    auto edge = [](const Child& c) { return static_cast<const b2EdgeShape*>(c.shape); };
    switch (first->type) {
        case b2Shape::e_edge:
            if (second->type == b2Shape::e_edge) return 0;  // lines have no inside
            if (second->type == b2Shape::e_polygon)
                b2CollideEdgeAndPolygon(&manifold, edge(*first), *xf1, polygon(*second), *xf2);
            else
                b2CollideEdgeAndCircle(&manifold, edge(*first), *xf1, circle(*second), *xf2);
            break;
        case b2Shape::e_polygon:
            if (second->type == b2Shape::e_polygon)
                b2CollidePolygons(&manifold, polygon(*first), *xf1, polygon(*second), *xf2);
            else
                b2CollidePolygonAndCircle(&manifold, polygon(*first), *xf1, circle(*second), *xf2);
            break;
        default:
            b2CollideCircles(&manifold, circle(*first), *xf1, circle(*second), *xf2);
            break;
    }
    // Initialize does nothing for an empty manifold and would leave separations unset.
    if (manifold.pointCount == 0) return 0;
    b2WorldManifold world;
    world.Initialize(&manifold, *xf1, r1, *xf2, r2);
    float best = std::numeric_limits<float>::infinity();
    // A manifold can hold two points; the smallest separation is the deepest overlap.
    for (int32 i = 0; i < manifold.pointCount; ++i) best = std::min(best, world.separations[i]);
    return best;
}

float SegmentDistance(const b2Vec2& p, const b2Vec2& v1, const b2Vec2& v2) {
    b2Vec2 e = v2 - v1;
    float len2 = b2Dot(e, e);
    // The clamp keeps the nearest point on the segment: for (5,4) and the segment (0,0) to (2,0),
    // t is 2.5, cut to 1, and the distance is 5. A zero-length segment is treated as the point v1.
    float t = len2 > 0 ? std::clamp(b2Dot(p - v1, e) / len2, 0.0f, 1.0f) : 0.0f;
    return b2Distance(p, v1 + t * e);
}

}  // namespace

bool FixtureContains(const b2Fixture& fixture, const b2Vec2& point, float solidRadius) {
    const b2Shape& shape = *fixture.GetShape();
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    // A body transform only rotates and shifts, so distances in body space equal world ones and
    // solidRadius needs no scaling.
    b2Vec2 local = b2MulT(xf, point);
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& c = static_cast<const b2CircleShape&>(shape);
            return b2DistanceSquared(local, c.m_p) <= c.m_radius * c.m_radius;
        }
        case b2Shape::e_polygon: {
            const auto& poly = static_cast<const b2PolygonShape&>(shape);
            bool inside = true;
            // Inside means on or behind each edge's outward normal; one edge with the point in
            // front settles it.
            for (int32 i = 0; i < poly.m_count && inside; ++i)
                inside = b2Dot(poly.m_normals[i], local - poly.m_vertices[i]) <= 0.0f;
            if (inside) return true;
            if (solidRadius <= 0) return false;
            // A point outside the core may still be within solidRadius of it. It is posed as a
            // circle, and both shapes are in body space, hence the identity transforms.
            b2CircleShape dot;
            dot.m_radius = 0;
            dot.m_p = local;
            Child a, b;
            a.type = b2Shape::e_polygon;
            a.shape = &poly;
            b.type = b2Shape::e_circle;
            b.shape = &dot;
            return CoreDistance(a, b2Transform(b2Vec2_zero, b2Rot(0)), b, b2Transform(b2Vec2_zero, b2Rot(0))) <=
                   solidRadius;
        }
        case b2Shape::e_edge: {
            // A line has no area, so without a solid radius not even a point exactly on it is
            // contained.
            if (solidRadius <= 0) return false;
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            return SegmentDistance(local, e.m_vertex1, e.m_vertex2) <= solidRadius;
        }
        case b2Shape::e_chain: {
            if (solidRadius <= 0) return false;
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            // A closed loop needs no extra step, because Box2D stores its first vertex again at
            // the end.
            for (int32 i = 0; i + 1 < chain.m_count; ++i)
                if (SegmentDistance(local, chain.m_vertices[i], chain.m_vertices[i + 1]) <= solidRadius) return true;
            return false;
        }
        default:
            return false;
    }
}

float FixtureSeparation(const b2Fixture& a, float solidRadiusA, const b2Fixture& b, float solidRadiusB,
                        float stopBelow) {
    const b2Shape& sa = *a.GetShape();
    const b2Shape& sb = *b.GetShape();
    const b2Transform& xa = a.GetBody()->GetTransform();
    const b2Transform& xb = b.GetBody()->GetTransform();
    // Stays infinite if either shape has no children.
    float best = std::numeric_limits<float>::infinity();
    for (int32 i = 0; i < sa.GetChildCount(); ++i) {
        Child ca;
        ChildOf(sa, i, ca);
        float ra = RadiusOf(ca, solidRadiusA);
        for (int32 j = 0; j < sb.GetChildCount(); ++j) {
            Child cb;
            ChildOf(sb, j, cb);
            float rb = RadiusOf(cb, solidRadiusB);
            float core = CoreDistance(ca, xa, cb, xb);
            // Circles of radius 0.5 and 0.25 with centres 1 apart give 1 - 0.5 - 0.25 = 0.25, and
            // 0.5 apart give -0.25. Once the core distance is 0 it says nothing about depth, so a
            // manifold is used.
            float separation = core > 0 ? core - ra - rb : ManifoldSeparation(ca, xa, ra, cb, xb, rb);
            best = std::min(best, separation);
            // Ends the search early for callers that only need to know whether the gap is under a
            // limit; the result is then not necessarily the smallest.
            if (best < stopBelow) return best;
        }
    }
    return best;
}

b2AABB FixtureBounds(const b2Fixture& fixture, float solidRadius) {
    const b2Shape& shape = *fixture.GetShape();
    const b2Transform& xf = fixture.GetBody()->GetTransform();
    b2AABB box;
    float inf = std::numeric_limits<float>::infinity();
    // Starts inverted, so the first added point sets both bounds; with nothing added it stays
    // inverted.
    box.lowerBound.Set(inf, inf);
    box.upperBound.Set(-inf, -inf);
    auto add = [&](const b2Vec2& local, float r) {
        // The radius is added along the world axes after the transform, since its reach is the
        // same at any angle: centre (2,1) with radius 0.5 spans (1.5,0.5) to (2.5,1.5).
        b2Vec2 p = b2Mul(xf, local);
        box.lowerBound = b2Min(box.lowerBound, p - b2Vec2(r, r));
        box.upperBound = b2Max(box.upperBound, p + b2Vec2(r, r));
    };
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& c = static_cast<const b2CircleShape&>(shape);
            add(c.m_p, c.m_radius);
            break;
        }
        case b2Shape::e_polygon: {
            const auto& poly = static_cast<const b2PolygonShape&>(shape);
            // The vertices suffice, because no point between two of them reaches farther along an
            // axis than both.
            for (int32 i = 0; i < poly.m_count; ++i) add(poly.m_vertices[i], solidRadius);
            break;
        }
        case b2Shape::e_edge: {
            const auto& e = static_cast<const b2EdgeShape&>(shape);
            add(e.m_vertex1, solidRadius);
            add(e.m_vertex2, solidRadius);
            break;
        }
        case b2Shape::e_chain: {
            const auto& chain = static_cast<const b2ChainShape&>(shape);
            for (int32 i = 0; i < chain.m_count; ++i) add(chain.m_vertices[i], solidRadius);
            break;
        }
        default:
            break;
    }
    return box;
}

}  // namespace engine::detail
