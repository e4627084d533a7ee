/*
 * Checks overlap, point and ray queries against small hand-measured scenes. Objects are placed so
 * that the expected colliders, their order and the hit distances follow from simple sums, with
 * unit boxes reaching 0.5 m from their centre. Most scenes are never stepped: a query has to bring
 * the physics shapes up to date with the scene by itself. Later tests follow a screen point
 * through a camera into a ray cast, and count sync passes to show that repeated queries do not
 * redo the work.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/render/Camera.hpp"

namespace engine::testing {
namespace {

using QueryTest = PhysicsTest;

Collider* MakeBox(SceneObject& o, Vector2 size = {1, 1}) {
    auto* c = o.AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
}

// Runs one table row at a time against the same unit box at the origin. A row builds a single
// other collider, so the count can only be 0 or 1, and the result must be that very collider.
TEST_F(QueryTest, OverlapColliderCountsRealOverlapsOnly) {
    Physics::SetGravity({0, 0});
    Collider* query = MakeBox(Object("Query"));
    ContactFilter triggersToo = ContactFilter::NoFilter();
    // Only the layer mask is narrowed here. A default filter accepts other layers but leaves out
    // triggers, as the rows below show.
    ContactFilter defaultLayerOnly;
    defaultLayerOnly.SetLayerMask(1 << DEFAULT_LAYER);

    struct Case {
        const char* name;
        Vector2 at;
        float degrees;
        std::function<Collider*(SceneObject&)> make;
        ContactFilter filter;
        bool found;
    };
    auto box = [](SceneObject& o) { return MakeBox(o); };
    auto circle = [](SceneObject& o) { return o.AddComponent<CircleCollider>(); };
    auto trigger = [](SceneObject& o) {
        Collider* c = MakeBox(o);
        c->SetIsTrigger(true);
        return c;
    };
    // The layer is set before the collider exists, so the shape is first built with it.
    auto onLayer8 = [](SceneObject& o) {
        o.SetLayer(8);
        return MakeBox(o);
    };
    auto onBody = [](SceneObject& o) {
        Collider* c = MakeBox(o);
        o.AddComponent<Rigidbody>();
        return c;
    };
    auto edge = [](SceneObject& o) {
        auto* c = o.AddComponent<EdgeCollider>();
        c->SetPoints({{-2, 0}, {2, 0}});
        return c;
    };
    // The query box's right side is at x = 0.5. A unit box at x = 1 starts exactly there, and
    // touching does not count; at 0.99 it reaches 1 cm in. Turned by 45 degrees, its corner lies
    // 0.707 from its centre: at 1.157 the corner is at 0.45, which is 5 cm in, and at 1.21 it is
    // at 0.503, just outside. Circles use their default radius of 0.5.
    const Case cases[] = {
        {"box touching", {1, 0}, 0, box, {}, false},
        {"box 1 mm apart", {1.001f, 0}, 0, box, {}, false},
        {"box 1 cm in", {0.99f, 0}, 0, box, {}, true},
        {"small box inside",
         {0, 0},
         0,
         [](SceneObject& o) {
             return MakeBox(o, {0.2f, 0.2f});
         },
         {},
         true},
        {"turned box, corner 5 cm in", {1.157f, 0}, 45, box, {}, true},
        {"turned box, corner 3 mm off", {1.21f, 0}, 45, box, {}, false},
        {"circle touching", {1, 0}, 0, circle, {}, false},
        {"circle 5 cm in", {0.95f, 0}, 0, circle, {}, true},
        {"trigger, default filter", {0.5f, 0}, 0, trigger, {}, false},
        {"trigger, triggers asked for", {0.5f, 0}, 0, trigger, triggersToo, true},
        {"other layer, default filter", {0.5f, 0}, 0, onLayer8, {}, true},
        {"other layer, masked out", {0.5f, 0}, 0, onLayer8, defaultLayerOnly, false},
        {"on a body", {0.9f, 0}, 0, onBody, {}, true},
        {"edge through it", {0, 0}, 0, edge, {}, true},
        {"edge along its top", {0, 0.5f}, 0, edge, {}, false},
    };
    std::vector<Collider*> results;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Object(c.name, c.at, c.degrees);
        Collider* other = c.make(o);
        int n = Physics::OverlapCollider(*query, c.filter, results);
        EXPECT_EQ(n, c.found ? 1 : 0);
        EXPECT_EQ(results.size(), static_cast<std::size_t>(n));
        if (n == 1) {
            EXPECT_EQ(results[0], other);
        }
        // Must go before the next row, which would otherwise count this collider as well.
        DestroyImmediate(o);
    }
}

TEST_F(QueryTest, OverlapColliderReportsInCreationOrderAndSkipsItsOwnBody) {
    Physics::SetGravity({0, 0});
    // The farther box is created first, so sorting by distance would give the opposite of the
    // expected order.
    SceneObject& far = Object("Far", {0.6f, 0});
    SceneObject& near = Object("Near", {0.3f, 0});
    Collider* first = MakeBox(far);
    Collider* second = MakeBox(near);
    SceneObject& holder = Object("Holder", {0, 0});
    holder.AddComponent<Rigidbody>();
    Collider* query = MakeBox(holder);
    MakeBox(Object("Sibling", {0.2f, 0}, 0, &holder.transform()));  // same body: not an overlap
    std::vector<Collider*> results;
    EXPECT_EQ(query->OverlapCollider({}, results), 2);
    EXPECT_EQ(results, (std::vector<Collider*>{first, second}));

    // The vector still holds two colliders from the last call, so this also checks that a query
    // with no result empties it.
    query->SetEnabled(false);
    EXPECT_EQ(query->OverlapCollider({}, results), 0) << "no shapes, no overlaps";
    EXPECT_TRUE(results.empty());
}

TEST_F(QueryTest, PointQueriesFindEveryColliderThere) {
    Collider* big = MakeBox(Object("Big"), {2, 2});
    Collider* round = Object("Round", {0.5f, 0}).AddComponent<CircleCollider>();
    Collider* trigger = MakeBox(Object("Trigger"));
    trigger->SetIsTrigger(true);
    SceneObject& hidden = Object("Hidden");
    hidden.SetLayer(IGNORE_RAYCAST_LAYER);
    Collider* ignored = MakeBox(hidden);
    Collider* far = MakeBox(Object("Far", {10, 0}));

    // At x = 0.2 the point is inside the 2 m box, the circle that covers 0 to 1, and both unit
    // boxes at the origin. The default mask leaves out the ignore-raycast layer, while triggers
    // count until they are switched off below.
    EXPECT_EQ(Physics::OverlapPointAll({0.2f, 0}), (std::vector<Collider*>{big, round, trigger}));
    EXPECT_EQ(Physics::OverlapPointAll({0.2f, 0}, Physics::ALL_LAYERS),
              (std::vector<Collider*>{big, round, trigger, ignored}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::OverlapPointAll({0.2f, 0}), (std::vector<Collider*>{big, round}));
    EXPECT_EQ(Physics::OverlapPoint({10, 0.4f}), far);
    EXPECT_EQ(Physics::OverlapPoint({5, 5}), nullptr);
}

TEST_F(QueryTest, RaysReportEveryHitNearestFirst) {
    Collider* boxes[3];
    // Centres at x = 2, 5 and 8 put the near faces at 1.5, 4.5 and 7.5. The ball at 11 with radius
    // 0.5 is met at 10.5.
    for (int i = 0; i < 3; ++i) boxes[i] = MakeBox(Object("Box", {2.0f + 3.0f * static_cast<float>(i), 0}));
    Collider* ball = Object("Ball", {11, 0}).AddComponent<CircleCollider>();

    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 4u);
    const Collider* expected[] = {boxes[0], boxes[1], boxes[2], ball};
    const float distances[] = {1.5f, 4.5f, 7.5f, 10.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].collider.Get(), expected[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
    }

    // The limit of 6 is in metres, whatever the direction's length. It takes in the face at 4.5
    // but not the one at 7.5; scaled by the direction it would be 12 and reach all four. The
    // fraction is relative to the limit: 4.5 / 6 = 0.75.
    hits = Physics::RaycastAll({0, 0}, {2, 0}, 6);  // the direction need not be a unit
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].fraction, 4.5f / 6, 1e-4f);

    // x = 5 is the middle of the second box. A Box2D ray cast does not report a polygon it starts
    // inside, so this hit needs separate handling, and it must come first with distance 0.
    hits = Physics::RaycastAll({5, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 3u) << "the box the ray starts in, once";
    EXPECT_EQ(hits[0].collider.Get(), boxes[1]);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider.Get(), boxes[2]);

    EXPECT_FALSE(Physics::Raycast({0, 0}, {-1, 0}));
    RaycastHit nearest = Physics::Raycast({0, 0}, {1, 0});
    EXPECT_EQ(nearest.collider.Get(), boxes[0]);

    // A tap: no direction, so whatever lies under the point.
    for (Vector2 direction : {Vector2{0, 0}, Vector2{1e-9f, 0}}) {
        // The point lies in the third box, which spans 7.5 to 8.5. A direction of 1e-9 must count
        // as none: normalised into a real ray, it would go on to hit the ball too.
        hits = Physics::RaycastAll({8, 0.2f}, direction);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].collider.Get(), boxes[2]);
    }
    EXPECT_EQ(Physics::RaycastAll({8, 0.2f}, {1, 0}, 0).size(), 1u);

    // Queries see a transform moved this frame.
    boxes[0]->transform().SetPosition({2, 5, 0});
    // At y = 5 the first box is clear of the ray, and no step or explicit sync has run since the
    // move.
    EXPECT_EQ(Physics::Raycast({0, 0}, {1, 0}).collider.Get(), boxes[1]);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A tap through the orthographic camera: its ray looks along z, so the 2D
// cast from the ray's x and y is a point query that collects every collider
// under the pointer, not only the first.
TEST_F(QueryTest, TheRayThroughAScreenPointHitsEveryColliderUnderIt) {
    Application::SetScreenSize(200, 100);
    SceneObject& cameraObject = Object("Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto* camera = cameraObject.AddComponent<Camera>();
    camera->SetOrthographicSize(5);
    Collider* under = MakeBox(Object("Under", {1, 1}), {2, 2});
    Collider* over = Object("Over", {1.5f, 1}).AddComponent<CircleCollider>();
    MakeBox(Object("Elsewhere", {-4, -3}));

    // Going from world to screen and back must return the same x and y, so the test needs no pixel
    // values of its own.
    Vector3 screen = camera->WorldToScreenPoint({1.2f, 1.1f, 0});
    Ray ray = camera->ScreenPointToRay(screen);
    std::vector<RaycastHit> hits =
        Physics::RaycastAll({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
    ASSERT_EQ(hits.size(), 2u);
    // Both hits are at the tapped point, so distance cannot order them; the expected order is that
    // of creation. The tap is inside the box spanning 0 to 2 on both axes, and 0.32 m from the
    // circle's centre.
    EXPECT_EQ(hits[0].collider.Get(), under);
    EXPECT_EQ(hits[1].collider.Get(), over);
    EXPECT_NEAR(hits[0].point.x, 1.2f, 1e-4f);
    EXPECT_NEAR(hits[0].point.y, 1.1f, 1e-4f);
    Application::Reset();
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Queries in a row sync once; anything that can change a shape in between
// (a move, a new size, a layer, a new collider) is still seen. Materials:
// PhysicsComponentsTest.MaterialComesFromColliderThenBodyThenDefaults.
TEST_F(QueryTest, RepeatedQueriesSyncOnlyWhatChanged) {
    Collider* box = MakeBox(Object("Box", {0, 0}));
    auto overlapsAt = [](Vector2 p) { return Physics::OverlapPointAll(p).size(); };
    EXPECT_EQ(overlapsAt({0, 0}), 1u);
    // Read after the first query, which has already synced the new box.
    const std::uint64_t passes = world().fullFlushCount();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(overlapsAt({0, 0}), 1u);
    EXPECT_EQ(world().fullFlushCount(), passes) << "nothing changed: no pass over the colliders";

    // The rows build on each other and must stay in this order. The box moves to x = 5, then
    // widens to 3 m and so reaches 6.5, which is why the probe at 6.2 sees only the new size.
    // Nothing steps the world between rows, so the probing query has to notice the change.
    struct Change {
        const char* name;
        std::function<void()> apply;
        Vector2 probe;
        std::size_t hits;
    } changes[] = {
        {"moved by its transform",
         [&] {
             box->transform().SetPosition({5, 0, 0});
         },
         {5, 0},
         1},
        {"left the old place", [] {}, {0, 0}, 0},
        {"resized",
         [&] {
             static_cast<BoxCollider*>(box)->SetSize({3, 1});
         },
         {6.2f, 0},
         1},
        {"moved to an ignored layer", [&] { box->sceneObject().SetLayer(IGNORE_RAYCAST_LAYER); }, {5, 0}, 0},
        {"back on the default layer", [&] { box->sceneObject().SetLayer(0); }, {5, 0}, 1},
        {"a new collider",
         [&] {
             MakeBox(Object("Second", {-5, 0}));
         },
         {-5, 0},
         1},
        {"its parent moved",
         [&] {
             SceneObject& parent = Object("Parent", {0, 0});
             // The true argument keeps the box's world position at {5, 0}, so lifting the parent
             // by 10 puts it at {5, 10}. Only the parent's transform is written then, and the box
             // must still be seen as moved.
             box->transform().SetParent(&parent.transform(), true);
             parent.transform().SetPosition({0, 10, 0});
         },
         {5, 10},
         1},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(overlapsAt(c.probe), c.hits) << c.name;
    }
}

}  // namespace
}  // namespace engine::testing
