/*
 * Tests how colliders turn their outlines into Box2D shapes and keep those shapes in the right
 * place. Most tests build a small tree of scene objects, change it by reparenting, moving, scaling
 * or toggling, and then ask through OverlapPoint, bounds or shapeCount where the shape has gone.
 * Some of these questions come straight after the change and others after steps, since both paths
 * have to agree. One group calls the polygon splitter directly, without a world, and checks its
 * pieces by their area and turning direction. The rest covers shapes too small to build and edges
 * that are solid from one side or both.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsTestSupport.hpp"
#include "engine/physics/ShapeGeometry.hpp"

namespace engine::testing {
namespace {

using ColliderTest = PhysicsTest;

struct Sample {
    Vector2 local;
    bool inside;
};

/// Points given in the collider object's local frame, tested in the world.
void ExpectShape(const Collider& c, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        // The transform is read at the time of the call, so the same local samples serve before
        // and after the body has moved.
        Vector2 world = c.transform().TransformPoint(s.local).xy();
        EXPECT_EQ(c.OverlapPoint(world), s.inside)
            << c.name() << " at local (" << s.local.x << ", " << s.local.y << ")";
    }
}

TEST_F(ColliderTest, ChildCollidersAreBuiltInTheirBodySpace) {
    Physics::SetGravity({0, 0});
    // The box: x in [-0.3, 0.7], y in [-0.2, 0.2] locally. The triangle is
    // lopsided, so a mirror that was lost would show.
    const std::vector<Sample> boxSamples = {
        {{0.6f, 0.1f}, true}, {{-0.25f, -0.15f}, true}, {{0.76f, 0}, false}, {{0, 0.26f}, false}};
    // A point is inside while x + y / 0.6 is below 1: (0.9, 0.03) gives 0.95 and is in, (0.5, 0.4)
    // gives about 1.17 and is out. (0.2, -0.2) is the first point mirrored, so it would test as
    // inside if a flip were dropped.
    const std::vector<Sample> triangleSamples = {
        {{0.2f, 0.2f}, true}, {{0.9f, 0.03f}, true}, {{0.2f, -0.2f}, false}, {{0.5f, 0.4f}, false}};
    for (bool withBody : {true, false}) {
        SCOPED_TRACE(withBody ? "on a body" : "on the ground");
        // The root is mirrored too, like a flipped block carrying its chunk.
        SceneObject& root = Object(withBody ? "Body" : "Holder", {2, withBody ? 1.0f : 20.0f}, 30);
        root.transform().SetLocalScale({1, -1, 1});
        auto* own = root.AddComponent<PolygonCollider>();
        own->SetPoints({{0, 0}, {1, 0}, {0, 0.6f}});
        // The body arrives after the root's own collider, which it must therefore take over, but
        // before the two children, which must find it above them.
        Rigidbody* rb = withBody ? root.AddComponent<Rigidbody>() : nullptr;

        SceneObject& turned = Object("Turned", {1, 0.5f}, 90, &root.transform());
        auto* box = turned.AddComponent<BoxCollider>();
        box->SetSize({1, 0.4f});
        box->SetOffset({0.2f, 0});
        SceneObject& mirrored = Object("Mirrored", {-1, 0}, 0, &root.transform());
        // This flip sits under the root's flip and the two cancel, while the root's own triangle
        // keeps a single one. Both winding orders are therefore built from the same points.
        mirrored.transform().SetLocalScale({1, -1, 1});
        auto* triangle = mirrored.AddComponent<PolygonCollider>();
        triangle->SetPoints({{0, 0}, {1, 0}, {0, 0.6f}});

        ExpectShape(*box, boxSamples);
        ExpectShape(*triangle, triangleSamples);
        ExpectShape(*own, triangleSamples);
        EXPECT_EQ(box->attachedRigidbody(), rb);
        EXPECT_EQ(triangle->attachedRigidbody(), rb);
        // Without a body nothing would move, so the ground round ends here.
        if (!rb) continue;
        EXPECT_EQ(rb->attachedColliderCount(), 3);

        // The shapes ride on the body as it moves and turns.
        rb->SetVelocity({1, -2});
        rb->SetAngularVelocity(45);
        Step(20);
        // 45 degrees a second over 20 steps of 0.02 s is 18 degrees, so a bound of 10 proves that
        // the body really turned before the samples are tried again.
        EXPECT_GT(std::fabs(rb->rotation() - 30), 10);
        ExpectShape(*box, boxSamples);
        ExpectShape(*triangle, triangleSamples);
        ExpectShape(*own, triangleSamples);
    }
}

TEST_F(ColliderTest, ShapesFollowReparentingAndBodiesComingAndGoing) {
    Physics::SetGravity({0, 0});
    Rigidbody& a = *Object("A", {0, 0}).AddComponent<Rigidbody>();
    Rigidbody& b = *Object("B", {5, 0}).AddComponent<Rigidbody>();
    SceneObject& part = Object("Part", {1, 0}, 0, &a.transform());
    auto* box = part.AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), &a);

    // Reparenting keeps the world position: the part stays at (1, 0) and its local position under
    // B, which stands at (5, 0), becomes (-4, 0).
    part.transform().SetParent(&b.transform());
    EXPECT_EQ(box->attachedRigidbody(), &b);
    EXPECT_EQ(a.attachedColliderCount(), 0);
    EXPECT_EQ(b.attachedColliderCount(), 1);
    EXPECT_TRUE(box->OverlapPoint({1, 0})) << "the world pose is kept";

    b.SetVelocity({0, 1});
    // 50 steps of 0.02 s at one unit a second carry B, and the box with it, up by exactly one
    // unit.
    Step(50);
    EXPECT_TRUE(box->OverlapPoint({1, 1})) << "it moves with its new body";
    EXPECT_FALSE(box->OverlapPoint({1, 0}));

    part.transform().SetLocalPosition({-4, 3, 0});  // moved on its body
    // B is now at (5, 1), so the local (-4, 3) lands at (1, 4). No step runs in between: the
    // overlap test has to see the move by itself.
    EXPECT_TRUE(box->OverlapPoint({1, 4}));

    SceneObject& middle = Object("Middle", {0, 0}, 0, &b.transform());
    part.transform().SetParent(&middle.transform());
    // Middle has no body when the part moves under it, so the box still belongs to B until this
    // line puts a nearer one in between.
    auto* nearer = middle.AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), nearer) << "a body added above takes it over";
    DestroyImmediate(*nearer);
    EXPECT_EQ(box->attachedRigidbody(), &b) << "and hands it back when it goes";

    part.transform().SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(box->shapeCount(), 1) << "on the static ground";
    // No step has run since the box was placed, so B's velocity has not shifted it and the same
    // point still holds.
    EXPECT_TRUE(box->OverlapPoint({1, 4}));

    box->SetEnabled(false);
    // Disabling takes the shapes out of the world, and enabling builds them again at the same
    // pose.
    EXPECT_EQ(box->shapeCount(), 0);
    EXPECT_FALSE(box->OverlapPoint({1, 4}));
    box->SetEnabled(true);
    EXPECT_TRUE(box->OverlapPoint({1, 4}));
}

// The helper yields twice the signed area, hence the half. The sign is dropped so that a clockwise
// outline can be compared with its counter-clockwise pieces.
double PolygonArea(const std::vector<Vector2>& p) { return std::fabs(detail::SignedArea2(p)) * 0.5; }

TEST(ConvexDecomposition, SplitsIntoConvexPiecesOfAtMostEight) {
    std::vector<Vector2> circle;
    for (int i = 0; i < 16; ++i) {
        // Sixteen corners on the unit circle: already convex, but over the limit of eight, so it
        // must be split all the same.
        float a = 2 * PI * static_cast<float>(i) / 16;
        circle.push_back({std::cos(a), std::sin(a)});
    }
    // The comb is a 7 by 2 block with seven V-shaped notches cut from the top down to y = 1. Each
    // notch removes 0.5, which leaves an area of 10.5, and each notch floor is an inward corner
    // that the splitter must resolve.
    std::vector<Vector2> comb = {{0, 0}, {7, 0}, {7, 2}};
    for (int i = 6; i >= 0; --i) {
        comb.push_back({static_cast<float>(i) + 0.5f, 1});
        comb.push_back({static_cast<float>(i), 2});
    }
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        bool accepted;
    };
    // The repeated points collapse to the triangle (0, 0), (1, 0), (1, 1) and are accepted. The
    // bow tie is refused because its first and third edges cross at (0.5, 0.5).
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, true},
        {"16-gon", circle, true},
        {"comb", comb, true},
        {"repeated points", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 0}}, true},
        {"bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false},
        {"points in a line", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"not a number", {{0, 0}, {1, 0}, {0, std::nanf("")}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Vector2>> pieces;
        std::string error;
        bool ok = detail::DecomposePolygon(c.outline, 8, pieces, error);
        ASSERT_EQ(ok, c.accepted) << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            // A refusal must give a reason and must not leave half of a split behind.
            EXPECT_TRUE(pieces.empty());
            continue;
        }
        double total = 0;
        for (const auto& piece : pieces) {
            ASSERT_GE(piece.size(), 3u);
            EXPECT_LE(piece.size(), 8u);
            for (std::size_t i = 0, n = piece.size(); i < n; ++i) {
                // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0.
                // The cross product of the two edges at q must be strictly positive, so straight
                // runs and repeated points fail as well as right turns. In the unit square at (1,
                // 0) it is 1 * 1 - 0 * 0 = 1.
                Vector2 p = piece[(i + n - 1) % n], q = piece[i], r = piece[(i + 1) % n];
                EXPECT_GT((q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x), 0) << "convex, counter-clockwise";
            }
            total += PolygonArea(piece);
        }
        // Overlapping pieces would push the sum up and gaps would pull it down; for the L shape it
        // must come to 3.
        EXPECT_NEAR(total, PolygonArea(c.outline), 1e-4) << "the pieces cover the outline exactly";
    }
}

TEST_F(ColliderTest, ConcavePolygonKeepsItsNotchOpen) {
    auto* l = Object("L").AddComponent<PolygonCollider>();
    l->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    // A single convex shape cannot follow this outline, and (1.5, 1.5) is the middle of the notch
    // that a filled-in L would cover.
    EXPECT_GE(l->shapeCount(), 2);
    EXPECT_TRUE(l->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(l->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(l->OverlapPoint({1.5f, 1.5f}));
}

TEST_F(ColliderTest, DegenerateShapesAreRefusedWithOneError) {
    struct Case {
        const char* name;
        std::function<Collider*(SceneObject&)> make;
    };
    const Case cases[] = {
        {"thin box",
         [](SceneObject& o) {
             auto* c = o.AddComponent<BoxCollider>();
             c->SetSize({0.002f, 1});
             return c;
         }},
        {"box scaled to nothing",
         [](SceneObject& o) {
             // Scaled before the collider is added, so its very first build already sees the tiny
             // size.
             o.transform().SetLocalScale({0.001f, 0.001f, 1});
             return o.AddComponent<BoxCollider>();
         }},
        {"circle of radius 0",
         [](SceneObject& o) {
             auto* c = o.AddComponent<CircleCollider>();
             c->SetRadius(0);
             return c;
         }},
        {"crossed polygon",
         [](SceneObject& o) {
             auto* c = o.AddComponent<PolygonCollider>();
             c->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
             return c;
         }},
        {"polygon within 2 mm",
         [](SceneObject& o) {
             auto* c = o.AddComponent<PolygonCollider>();
             c->SetPoints({{0, 0}, {0.002f, 0}, {0, 0.002f}});
             return c;
         }},
        {"edge of 2 mm",
         [](SceneObject& o) {
             auto* c = o.AddComponent<EdgeCollider>();
             c->SetPoints({{0, 0}, {0.002f, 0}});
             return c;
         }},
        {"one-sided edge of 2 mm",
         [](SceneObject& o) {
             auto* c = o.AddComponent<EdgeCollider>();
             c->SetOneSided(true);
             c->SetPoints({{0, 0}, {0.001f, 0}, {0.002f, 0}});
             return c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened before the object is built and renewed for each case, so the one error is counted
        // whether it comes from a setter or from the step.
        LogCapture log;
        SceneObject& o = Object(c.name, {0, 3});
        o.AddComponent<Rigidbody>();
        Collider* collider = c.make(o);
        Step();
        EXPECT_EQ(collider->shapeCount(), 0);
        collider->SetEnabled(false);  // built again: no second message
        collider->SetEnabled(true);
        Step();
        // Counted after the collider has been switched off and on, so an error repeated by the
        // rebuild would make this 2.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        DestroyImmediate(o);
    }
}

TEST_F(ColliderTest, EdgesAreSolidOnTheSidesAsked) {
    struct Case {
        const char* name;
        bool oneSided;
        std::vector<Vector2> points;
        bool fromBelow;
        bool stops;
    };
    // A one-sided edge is solid on the right-hand side of its direction: with points running left
    // that side faces up and holds the falling box, with points running right it faces down and
    // the box drops through.
    const Case cases[] = {
        {"two-sided, from above", false, {{-5, 0}, {5, 0}}, false, true},
        {"two-sided, from below", false, {{-5, 0}, {5, 0}}, true, true},
        {"one-sided, points running left", true, {{5, 0}, {-5, 0}}, false, true},
        {"one-sided, points running right", true, {{-5, 0}, {5, 0}}, false, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The edges stay in the scene after their case, so each new one starts 20 units further
        // on, clear of the 10-unit edge before it.
        x += 20;
        auto* edge = Object("Edge", {x, 0}).AddComponent<EdgeCollider>();
        edge->SetOneSided(c.oneSided);
        edge->SetPoints(c.points);
        Rigidbody& box = BoxBody("Box", {x, c.fromBelow ? -2.0f : 2.0f}, {0.5f, 0.5f});
        // Gravity would only pull a box that starts below away from the edge, so it needs a push
        // upwards to reach it.
        if (c.fromBelow) box.SetVelocity({0, 8});
        bool crossed = false;
        for (int i = 0; i < 75; ++i) {
            Step();
            // Remembered over all steps: a box that passed upwards through the edge and fell back
            // would look stopped if only its last position were checked.
            crossed = crossed || (c.fromBelow ? box.position().y > 0 : box.position().y < 0);
        }
        EXPECT_EQ(!crossed, c.stops);
        DestroyImmediate(box.sceneObject());
    }
}

TEST_F(ColliderTest, BoundsAreTightAndFollowMovesAtOnce) {
    SceneObject& o = Object("Box", {1, 2}, 90);
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({2, 1});
    // A 2 by 1 box turned by 90 degrees is 1 wide and 2 high, so around (1, 2) it spans x 0.5 to
    // 1.5 and y 1 to 3.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.min().x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.max().x, 1.5f, 1e-4f);
    EXPECT_NEAR(b.min().y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max().y, 3.0f, 1e-4f);

    o.transform().SetPosition({5, 5, -1});
    b = box->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    EXPECT_NEAR(b.center.y, 5, 1e-4f);
    // The shapes are flat, so the depth has to come from the transform.
    EXPECT_FLOAT_EQ(b.center.z, -1);

    box->SetEdgeRadius(0.1f);
    // The radius is added on both sides: 1 + 2 * 0.1 = 1.2.
    EXPECT_NEAR(box->bounds().size().x, 1.2f, 1e-4f);

    SceneObject& c = Object("Circle", {0, 0});
    c.transform().SetLocalScale({2, 1, 1});
    auto* circle = c.AddComponent<CircleCollider>();
    EXPECT_NEAR(circle->bounds().size().x, 2, 1e-4f) << "the larger scale sets the radius";
    EXPECT_NEAR(circle->bounds().size().y, 2, 1e-4f);

    circle->SetEnabled(false);
    // A disabled collider has no shape to measure and reports a size of zero.
    EXPECT_EQ(circle->bounds().size(), Vector3{});
}

// Steps move the body's whole branch without walking it; a shape must still
// follow a move of anything between it and its body, or of the body's scale,
// made by code between steps (the shapes are kept in body space).
TEST_F(ColliderTest, ShapesFollowMovesBelowTheBodyBetweenSteps) {
    Physics::SetGravity({0, 0});
    SceneObject& carrier = Object("Carrier", {0, 0});
    auto* body = carrier.AddComponent<Rigidbody>();
    body->SetVelocity({1, 0});
    SceneObject& arm = Object("Arm", {2, 0}, 0, &carrier.transform());
    SceneObject& tip = Object("Tip", {1, 0}, 0, &arm.transform());
    auto* box = tip.AddComponent<BoxCollider>();
    Step(5);
    const float x = body->position().x;
    // The arm sits 2 from the body and the tip 1 from the arm, so the box rides 3 ahead of the
    // body.
    EXPECT_NEAR(box->bounds().center.x, x + 3, 1e-4f);

    struct Case {
        const char* what;
        std::function<void()> move;
        Vector2 offset;  // the tip's centre from the body, after the move
    };
    // The moves add up, so the order matters. Raising the arm to (2, 1) puts the tip at (3, 1);
    // turning it by 90 degrees swings the tip above the arm to (2, 2); doubling the body's scale
    // doubles that to (4, 4).
    const Case cases[] = {
        {"the arm moved",
         [&] {
             arm.transform().SetLocalPosition({2, 1, 0});
         },
         {3, 1}},
        {"the arm turned",
         [&] {
             arm.transform().SetLocalEulerAngles({0, 0, 90});
         },
         {2, 2}},
        {"the body scaled",
         [&] {
             carrier.transform().SetLocalScale({2, 2, 1});
         },
         {4, 4}},
    };
    for (const Case& c : cases) {
        Step(3);  // steps in between: the branch is dirty and unread
        c.move();
        Step();
        // The body keeps drifting at one unit a second, so the offset is measured from where it
        // stands after the step.
        const Vector2 at = body->position();
        EXPECT_NEAR(box->bounds().center.x, at.x + c.offset.x, 1e-3f) << c.what;
        EXPECT_NEAR(box->bounds().center.y, at.y + c.offset.y, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace engine::testing
