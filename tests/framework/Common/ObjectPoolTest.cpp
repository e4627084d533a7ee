/*
 * Tests ObjectPool with scene objects, a script component and a Transform as the pooled type. A
 * pool copies a template, keeps idle scene objects inactive under a container, hands them out
 * through Pop and takes them back through Push. After Clear or a scene load the tests run a frame
 * before they look at what was destroyed.
 */
#include "framework/Common/ObjectPool.hpp"

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;
using Tavelic::Common::ObjectPool;

namespace Tavelic::Testing {
/// A script component that copies: cloning goes through registered fields.
class PooledPart : public Behaviour {
public:
    int value = 0;
    static void DescribeFields(FieldTable<PooledPart>& fields) { fields.Add("value", &PooledPart::value); }
};
}  // namespace Tavelic::Testing

namespace {

using Tavelic::Testing::PooledPart;

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { ComponentRegistry::Register<PooledPart>(); }
    Runtime runtime;
    SceneObject& MakeTemplate() {
        SceneObject& t = CreateSceneObject("Part");
        t.AddComponent<PooledPart>()->value = 7;
        // A position other than zero lets a test see that a copy keeps the local placement of its
        // template.
        t.transform().SetLocalPosition({1, 2, 0});
        return t;
    }
};

TEST_F(ObjectPoolTest, DefaultSizeMakesOneInactiveCopyInANamedContainer) {
    SceneObject& tpl = MakeTemplate();
    ObjectPool<PooledPart> pool(*tpl.GetComponent<PooledPart>());
    ASSERT_NE(pool.parent(), nullptr);
    EXPECT_EQ(pool.parent()->sceneObject().name(), "[Pool: PooledPart]");
    ASSERT_EQ(pool.parent()->childCount(), 1);
    SceneObject& copy = pool.parent()->GetChild(0)->sceneObject();
    EXPECT_EQ(copy.name(), "Part");
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.GetComponent<PooledPart>()->value, 7);
    EXPECT_EQ(copy.transform().localPosition(), (Vector3{1, 2, 0}));
}

TEST_F(ObjectPoolTest, PopHandsOutTheLastPushedAndMakesCopiesWhenEmpty) {
    SceneObject& tpl = MakeTemplate();
    // With no copies made in advance, both calls to Pop below have to create theirs.
    ObjectPool<SceneObject> pool(tpl, nullptr, 0);
    EXPECT_EQ(pool.idleCount(), 0u);
    SceneObject* a = pool.Pop();
    SceneObject* b = pool.Pop(false);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Moved to the scene root first, so the parent check below proves that Push brings the object
    // back under the container.
    a->transform().SetParent(nullptr);
    pool.Push(a);
    pool.Push(b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform().parent(), pool.parent());
    // Last in, first out: b was pushed after a.
    EXPECT_EQ(pool.Pop(), b);
    EXPECT_EQ(pool.Pop(), a);
}

TEST_F(ObjectPoolTest, ClearDestroysOnlyIdleObjects) {
    SceneObject& tpl = MakeTemplate();
    ObjectPool<SceneObject> pool(tpl, nullptr, 3);
    // The handle turns false once its object is destroyed, so it can be tested after the frame
    // without touching the object itself.
    Handle<SceneObject> out(pool.Pop());
    pool.Clear();
    runtime.Frame(0.016f);
    EXPECT_TRUE(out);
    EXPECT_EQ(pool.parent()->childCount(), 1);  // only the one handed out
    EXPECT_NE(pool.Pop(), nullptr);             // new copies after Clear
}

TEST_F(ObjectPoolTest, SurvivesItsObjectsAndContainerBeingDestroyed) {
    runtime.RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    SceneObject& tpl = MakeTemplate();
    // The template has to survive the load, or the pool would have nothing left to copy.
    DontDestroyOnLoad(tpl);
    ObjectPool<SceneObject> pool(tpl, nullptr, 2);
    runtime.LoadScene("Empty");  // takes the container and its idle copies
    runtime.Frame(0.016f);
    EXPECT_EQ(pool.parent(), nullptr);
    // Has to make a new container as well as a new copy, because both were lost in the load.
    SceneObject* fresh = pool.Pop();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(pool.parent(), nullptr);
    EXPECT_EQ(fresh->transform().parent(), pool.parent());
    pool.Push(nullptr);  // an absent object: nothing happens
    EXPECT_EQ(pool.idleCount(), 0u);
}

TEST_F(ObjectPoolTest, OtherComponentKindsAreCopiedButNeitherActivatedNorParked) {
    SceneObject& tpl = MakeTemplate();
    ObjectPool<Transform> pool(tpl.transform(), nullptr, 1);
    Transform* t = pool.Pop(true);
    EXPECT_TRUE(t->sceneObject().activeSelf());
    // Detached first, so a Push that parked the object would show up as a parent that is not null.
    t->transform().SetParent(nullptr);
    pool.Push(t);
    EXPECT_EQ(t->parent(), nullptr);
    pool.Clear();
    runtime.Frame(0.016f);
    EXPECT_TRUE(Handle<Transform>(t));
}

}  // namespace
