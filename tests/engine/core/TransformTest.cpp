/*
 * Checks transforms from the bottom up: rotations and matrices alone, then world poses composed
 * through parents, and finally the rules for reparenting, sibling order, activation, layers and
 * change stamps. Tests that need objects share a fixture that keeps a Runtime alive and makes each
 * object through a free function. Vectors are compared component by component with a tolerance of
 * 1e-4, since the rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
protected:
    Runtime runtime;
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return CreateSceneObject(name, parent).transform();
    }
};

TEST(QuaternionTest, EulerRoundTripsAndComposes) {
    for (Vector3 e : {Vector3{0, 0, 30}, Vector3{0, 0, 270}, Vector3{10, 20, 30}, Vector3{0, 180, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // The rotations are compared instead of the angles, because different angles can describe
        // one rotation: {0, 180, 0} and {180, 0, 180} are the same turn.
        EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, "z turn is counter-clockwise");
    ExpectNear((Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 0, 60)).eulerAngles(), {0, 0, 90});
}

TEST(MatrixTest, InverseUndoesTRSWithMirroring) {
    // The negative y scale gives the matrix a determinant of -2, so the inverse is tested on a
    // transform that flips handedness as well as scaling.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 0, 40), {2, -1, 1});
    Vector3 p{0.3f, -4, 2};
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p);
}

TEST_F(TransformTest, ChildWorldPoseFollowsRotatedScaledParent) {
    Transform& p = Make("p");
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 0, 90));
    p.SetLocalScale({2, 2, 1});
    Transform& c = Make("c", &p);
    c.SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by 90 degrees
    // to (0, 2, 0) and shifts to (10, 2, 0).
    ExpectNear(c.position(), {10, 2, 0});
    EXPECT_NEAR(c.eulerAngles().z, 90.0f, 1e-3f);
    ExpectNear(c.right(), {0, 1, 0});
    ExpectNear(p.InverseTransformPoint(c.position()), {1, 0, 0});
    // The same steps take (0, 1, 0) to (0, 2, 0), then (-2, 0, 0), then (8, 0, 0).
    ExpectNear(p.TransformPoint({0, 1, 0}), {8, 0, 0});
}

TEST_F(TransformTest, MirroredParentComposesExactly) {
    Transform& p = Make("p");
    p.SetLocalScale({1, -1, 1});
    p.SetLocalRotation(Quaternion::Euler(0, 0, 30));
    Transform& c = Make("c", &p);
    c.SetLocalPosition({0, 1, 0});
    Transform& g = Make("g", &c);
    g.SetLocalPosition({1, 0, 0});
    // A point up in the mirrored frame lands below.
    ExpectNear(g.position(), c.TransformPoint({1, 0, 0}));
    // The middle transform has no rotation or scale of its own, so the offsets simply add: (0, 1,
    // 0) + (1, 0, 0) in the top parent's space.
    ExpectNear(g.position(), p.TransformPoint({1, 1, 0}));
    // The parent's scale applies before its rotation, so (0, 1, 0) flips to (0, -1, 0) and then
    // turns by 30 degrees, to about (0.5, -0.87, 0).
    Vector3 down = Quaternion::Euler(0, 0, 30) * Vector3{0, -1, 0};
    ExpectNear(c.position(), down);
    ExpectNear(g.InverseTransformPoint(g.position()), {0, 0, 0});
    EXPECT_FLOAT_EQ(g.lossyScale().y, -1.0f);
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    Transform& a = Make("a");
    a.SetPosition({5, 5, 0});
    a.SetRotation(Quaternion::Euler(0, 0, 45));
    Transform& b = Make("b");
    b.SetPosition({1, 2, 0});
    b.SetRotation(Quaternion::Euler(0, 0, 10));

    // Keeping the world pose means rewriting the local one: under a parent turned by 45 degrees, a
    // world angle of 10 needs a local angle of -35.
    b.SetParent(&a, true);
    ExpectNear(b.position(), {1, 2, 0}, "world kept");
    EXPECT_NEAR(b.eulerAngles().z, 10.0f, 1e-3f);

    Transform& c = Make("c");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    ExpectNear(c.localPosition(), {1, 0, 0}, "local kept");
    ExpectNear(c.position(), a.TransformPoint({1, 0, 0}));

    b.SetParent(nullptr, true);
    ExpectNear(b.position(), {1, 2, 0}, "back to root");
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndIndexes) {
    Transform& p = Make("p");
    Transform& a = Make("a", &p);
    Transform& b = Make("b", &p);
    Transform& c = Make("c", &p);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b. The later index of 99 is clamped to the last place,
    // which gives c, b, a.
    c.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.SetSiblingIndex(99);
    EXPECT_EQ(p.GetChild(2), &a);
    EXPECT_EQ(p.GetChild(3), nullptr);
    EXPECT_EQ(p.Find("b"), &b);
    Transform& d = Make("d", &b);
    EXPECT_EQ(p.Find("b/d"), &d);
    EXPECT_EQ(p.Find("x"), nullptr);
    // Roots keep an order too.
    EXPECT_EQ(p.GetSiblingIndex(), 0);
}

TEST_F(TransformTest, CyclesAreRefused) {
    LogCapture log;
    Transform& p = Make("p");
    Transform& c = Make("c", &p);
    // The refused call must leave both links as they were and log a single error; accepting it
    // would make each transform the other's ancestor.
    p.SetParent(&c);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(c.parent(), &p);
    EXPECT_EQ(log.Count(LogLevel::Error, "descendant"), 1u);
}

TEST_F(TransformTest, ActivationFollowsTheHierarchy) {
    SceneObject& p = CreateSceneObject("p");
    SceneObject& c = CreateSceneObject("c", &p.transform());
    p.SetActive(false);
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    SceneObject& other = CreateSceneObject("o");
    // The child's own flag stayed set while its parent was inactive, so moving it under an active
    // parent is enough to make it active again.
    c.transform().SetParent(&other.transform());
    EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(TransformTest, LayersOutsideTheRangeAreRefused) {
    LogCapture log;
    SceneObject& o = CreateSceneObject("o");
    // 31 is the highest layer accepted. Each of the two refused values logs an error and leaves
    // the layer at 31.
    o.SetLayer(31);
    o.SetLayer(32);
    o.SetLayer(-1);
    EXPECT_EQ(o.layer(), 31);
    EXPECT_EQ(log.Count(LogLevel::Error, "outside 0-31"), 2u);
}

// Moves of a parent skip a dirty branch nobody read since; a stamp read in
// between must still change with every later move above it.
TEST_F(TransformTest, ChangeStampsSeeEveryMoveAboveOnceRead) {
    Transform& root = Make("root");
    Transform& middle = Make("middle", &root);
    Transform& leaf = Make("leaf", &middle);
    for (int round = 0; round < 3; ++round) {
        // Reading the stamp in each round is part of the test: it marks the point after which the
        // next move of the root must show.
        const auto leafBefore = leaf.changeStamp();
        const auto middleLocal = middle.localChangeStamp();
        root.SetLocalPosition({static_cast<float>(round + 1), 0, 0});
        EXPECT_NE(leaf.changeStamp(), leafBefore) << "round " << round << ": the leaf moved with the root";
        EXPECT_EQ(middle.localChangeStamp(), middleLocal) << "its own pose did not change";
    }
    // Unread, the leaf keeps one stamp through several moves; reading it
    // then still tells it apart from before the moves.
    const auto read = leaf.changeStamp();
    root.SetLocalPosition({10, 0, 0});
    root.SetLocalPosition({11, 0, 0});
    middle.SetLocalPosition({0, 1, 0});
    EXPECT_NE(leaf.changeStamp(), read);
    ExpectNear(leaf.position(), {11, 1, 0}, "the world pose is rebuilt after skipped walks");
    // This compares a local stamp with a world stamp read earlier from another transform, so both
    // kinds must rise on a common scale.
    EXPECT_GT(middle.localChangeStamp(), read) << "a local move bumps the local stamp";
}

}  // namespace
