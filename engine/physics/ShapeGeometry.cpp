/*
 * Turns lists of points into shapes that Box2D accepts. DecomposePolygon cleans an outline,
 * refuses a bad one with a reason, then returns it whole if it is convex and small enough, or cuts
 * it into triangles and merges those into larger convex pieces. Once the winding is made
 * counter-clockwise, a positive Cross marks a convex corner, and the later stages rely on that.
 * MakePolygonShape welds body-space points, takes their hull and checks its area before filling a
 * shape, and WeldPolyline thins a line of points. No state is kept between calls.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <utility>

namespace engine::detail {

namespace {

// Orientation tests run in double: outlines come from hand-written data and
// nearly collinear points are common.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
    // The casts come before the subtractions, so the differences are taken in double too. The
    // result is positive when o, a, b turn left and is twice the triangle's signed area: (0,0),
    // (2,0), (0,1) gives 2.
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

bool OnSegment(Vector2 p, Vector2 q, Vector2 r) {
    // This is only a bounding-box test, so it answers the question only when q is already known to
    // be in line with p and r.
    return std::min(p.x, r.x) <= q.x && q.x <= std::max(p.x, r.x) && std::min(p.y, r.y) <= q.y &&
           q.y <= std::max(p.y, r.y);
}

int Orientation(Vector2 a, Vector2 b, Vector2 c, double eps) {
    double v = Cross(a, b, c);
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

/// Whether two segments meet, touching included.
bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, double eps) {
    int o1 = Orientation(p1, p2, p3, eps), o2 = Orientation(p1, p2, p4, eps);
    int o3 = Orientation(p3, p4, p1, eps), o4 = Orientation(p3, p4, p2, eps);
    // Both products are negative only when each segment's ends lie strictly on opposite sides of
    // the other's line. A touching end gives 0 and is left to the tests below.
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    if (o1 == 0 && OnSegment(p1, p3, p2)) return true;
    if (o2 == 0 && OnSegment(p1, p4, p2)) return true;
    if (o3 == 0 && OnSegment(p3, p1, p4)) return true;
    if (o4 == 0 && OnSegment(p3, p2, p4)) return true;
    return false;
}

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, double eps) {
    // Needs a counter-clockwise triangle. The -eps counts points on the border as inside, so a
    // vertex touching an ear blocks it.
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

float SignedArea2(const std::vector<Vector2>& outline) {
    double sum = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        // For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, giving 2.
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum);
}

bool DecomposePolygon(const std::vector<Vector2>& outline, int maxVertices, std::vector<std::vector<Vector2>>& pieces,
                      std::string& error) {
    pieces.clear();
    maxVertices = std::max(maxVertices, 3);

    std::vector<Vector2> pts;
    for (Vector2 p : outline) {
        if (!Finite(p)) {
            error = "a point is not a finite number";
            return false;
        }
        // Measured from the last kept point, so a run of tiny steps still yields a point once it
        // adds up. The loop below closes the same gap between last and first.
        if (pts.empty() || Vector2::Distance(p, pts.back()) > 1e-6f) pts.push_back(p);
    }
    while (pts.size() > 1 && Vector2::Distance(pts.front(), pts.back()) <= 1e-6f) pts.pop_back();

    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!pts.empty()) {
        minX = maxX = pts[0].x;
        minY = maxY = pts[0].y;
        for (Vector2 p : pts) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
    }
    // Cross grows with the square of the size, so the tolerance does too: an outline 10 wide gets
    // 1e-7. The floor keeps eps above zero when the points coincide.
    double extent = std::max(1e-6, static_cast<double>(std::max(maxX - minX, maxY - minY)));
    double eps = 1e-9 * extent * extent;

    // Collinear points (and zero-width spikes) add nothing.
    for (bool changed = true; changed && pts.size() >= 3;) {
        // Removing a point changes the corners of its neighbours, one of which was already passed,
        // so passes repeat until one removes nothing.
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            std::size_t n = pts.size();
            if (std::fabs(Cross(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) <= eps) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // At 0 this wraps, and the loop's ++i brings it back to 0, so the point that moved
                // into the gap is tested next.
                --i;
            }
        }
    }
    if (pts.size() < 3) {
        error = "the outline needs at least 3 points that are not in one line";
        return false;
    }
    double area2 = SignedArea2(pts);
    // Catches outlines such as (0,0), (1,1), (1,0), (0,1), where no three neighbours are in line
    // but the two lobes cancel out.
    if (std::fabs(area2) <= eps) {
        error = "the outline encloses no area";
        return false;
    }
    if (area2 < 0) std::reverse(pts.begin(), pts.end());

    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share an endpoint and would be reported as meeting. The last edge
            // closes back to point 0, so it also neighbours the first.
            bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            if (adjacent) continue;
            if (SegmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n], eps)) {
                error = "the outline crosses itself";
                return false;
            }
        }

    bool convex = true;
    // Left turns at all corners prove convexity only because crossing outlines are already
    // refused; a five-pointed star drawn in one stroke turns left everywhere too.
    for (std::size_t i = 0; i < n && convex; ++i) convex = Cross(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) > eps;
    if (convex && n <= static_cast<std::size_t>(maxVertices)) {
        pieces.push_back(pts);
        return true;
    }

    // Ear clipping into triangles...
    std::vector<std::vector<int>> polys;
    // Holds indices rather than points, so shared diagonals can be matched exactly later. Each
    // clip removes one vertex, so n points give n - 2 triangles: an L shape with 6 corners gives
    // 4.
    std::vector<int> ring(n);
    std::iota(ring.begin(), ring.end(), 0);
    while (ring.size() > 3) {
        std::size_t m = ring.size();
        bool clipped = false;
        for (std::size_t k = 0; k < m && !clipped; ++k) {
            int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            Vector2 a = pts[static_cast<std::size_t>(i0)], b = pts[static_cast<std::size_t>(i1)],
                    c = pts[static_cast<std::size_t>(i2)];
            if (Cross(a, b, c) <= eps) continue;
            bool blocked = false;
            for (int v : ring) {
                if (v == i0 || v == i1 || v == i2) continue;
                if (InTriangle(pts[static_cast<std::size_t>(v)], a, b, c, eps)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            polys.push_back({i0, i1, i2});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
        }
        // Without a clip the ring stops shrinking and the loop would never end.
        if (!clipped) {
            error = "the outline could not be split into convex pieces";
            return false;
        }
    }
    polys.push_back(ring);

    // ...then merged across shared diagonals while the result stays convex
    // and within the vertex limit.
    auto point = [&](int i) { return pts[static_cast<std::size_t>(i)]; };
    auto strictCount = [&](const std::vector<int>& cyc) {
        int count = 0;
        for (std::size_t i = 0, m = cyc.size(); i < m; ++i)
            if (Cross(point(cyc[(i + m - 1) % m]), point(cyc[i]), point(cyc[(i + 1) % m])) > eps) ++count;
        return count;
    };
    // Maps directed edges to polygon indices. As the polygons are counter-clockwise, a shared
    // diagonal runs opposite ways in its two owners, so the neighbour across u->v is the owner of
    // v->u. Outline edges have no reverse entry.
    std::map<std::pair<int, int>, std::size_t> owner;
    for (std::size_t p = 0; p < polys.size(); ++p)
        for (std::size_t i = 0, m = polys[p].size(); i < m; ++i) owner[{polys[p][i], polys[p][(i + 1) % m]}] = p;
    std::vector<bool> alive(polys.size(), true);

    auto tryMerge = [&](const std::vector<int>& P, const std::vector<int>& Q, int u, int v, std::vector<int>& out) {
        // P holds u->v, Q holds v->u. P from v round to u, then Q's inner points.
        auto rotateTo = [](const std::vector<int>& cyc, int first) {
            auto it = std::find(cyc.begin(), cyc.end(), first);
            std::vector<int> r(it, cyc.end());
            r.insert(r.end(), cyc.begin(), it);
            return r;
        };
        // With P = 0,1,2 and Q = 0,2,3, u is 2 and v is 0: pr is 0,1,2, qr is 2,3,0, and out
        // becomes 0,1,2,3.
        std::vector<int> pr = rotateTo(P, v);  // v ... u
        std::vector<int> qr = rotateTo(Q, u);  // u ... v
        if (pr.back() != u || qr.back() != v) return false;
        out = pr;
        out.insert(out.end(), qr.begin() + 1, qr.end() - 1);
        std::size_t m = out.size();
        for (std::size_t i = 0; i < m; ++i) {
            // Only the corners at u and v change in a merge; the rest keep the angles they had.
            if (out[i] != u && out[i] != v) continue;
            if (Cross(point(out[(i + m - 1) % m]), point(out[i]), point(out[(i + 1) % m])) < -eps) return false;
        }
        // Straight corners are not counted, because they are left out of the finished piece.
        return strictCount(out) <= maxVertices;
    };

    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t p = 0; p < polys.size(); ++p) {
            if (!alive[p]) continue;
            for (std::size_t i = 0; i < polys[p].size(); ++i) {
                int u = polys[p][i], v = polys[p][(i + 1) % polys[p].size()];
                auto it = owner.find({v, u});
                if (it == owner.end()) continue;
                std::size_t q = it->second;
                if (q == p || !alive[q]) continue;
                std::vector<int> joined;
                if (!tryMerge(polys[p], polys[q], u, v, joined)) continue;
                // The diagonal now lies inside the joined piece, so both directions go. Edges
                // taken over from q must then name p, or lookups would find the dead q and miss
                // further merges.
                owner.erase({u, v});
                owner.erase({v, u});
                polys[p] = std::move(joined);
                alive[q] = false;
                for (std::size_t k = 0, m = polys[p].size(); k < m; ++k)
                    owner[{polys[p][k], polys[p][(k + 1) % m]}] = p;
                merged = true;
                i = static_cast<std::size_t>(-1);  // rescan this piece
            }
        }
    }

    for (std::size_t p = 0; p < polys.size(); ++p) {
        if (!alive[p]) continue;
        std::vector<Vector2> piece;
        const auto& cyc = polys[p];
        // Straight corners are dropped only now, since the edges beside them were needed to find
        // neighbours while merging.
        for (std::size_t i = 0, m = cyc.size(); i < m; ++i)
            if (Cross(point(cyc[(i + m - 1) % m]), point(cyc[i]), point(cyc[(i + 1) % m])) > eps)
                piece.push_back(point(cyc[i]));
        if (piece.size() >= 3) pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) {
        error = "the outline could not be split into convex pieces";
        return false;
    }
    return true;
}

bool MakePolygonShape(const std::vector<b2Vec2>& points, float radius, b2PolygonShape& shape) {
    std::vector<b2Vec2> kept;
    for (const b2Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        // Tested against all kept points, as the input may be in any order. Of two points that
        // weld, the earlier one stays.
        bool apart = std::all_of(kept.begin(), kept.end(), [&](const b2Vec2& k) {
            return b2DistanceSquared(k, p) > WELD_DISTANCE * WELD_DISTANCE;
        });
        if (apart) kept.push_back(p);
    }
    if (kept.size() < 3) return false;

    // Monotone chain hull, collinear points dropped.
    std::sort(kept.begin(), kept.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
               (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
    };
    std::vector<b2Vec2> hull(2 * kept.size());
    std::size_t k = 0;
    // Lower side, left to right, which relies on the sort. Popping on <= 0 removes right turns and
    // straight runs alike.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], kept[i]) <= 0) --k;
        hull[k++] = kept[i];
    }
    // Upper side, right to left. t keeps the popping out of the finished lower side, and the walk
    // ends on the starting point again, which the resize removes.
    for (std::size_t i = kept.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], kept[i - 1]) <= 0) --k;
        hull[k++] = kept[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    if (hull.size() < 3 || hull.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;

    double area2 = 0;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hull.size()];
        area2 += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    // Rejects slivers that survive welding: (0,0), (0.01,0), (0.005,0.0001) encloses only 5e-7.
    // The hull is counter-clockwise, so area2 needs no fabs.
    if (area2 * 0.5 < MIN_POLYGON_AREA) return false;

    shape.Set(hull.data(), static_cast<int32>(hull.size()));
    shape.m_radius = radius;
    return true;
}

std::vector<b2Vec2> WeldPolyline(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> out;
    for (const b2Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Points at x = 0, 0.004 and 0.008 keep 0 and 0.008, because 0.008 is measured from 0 and
        // not from the dropped point. First and last are not compared.
        if (out.empty() || b2Distance(out.back(), p) > MIN_SEGMENT_LENGTH) out.push_back(p);
    }
    return out;
}

}  // namespace engine::detail
