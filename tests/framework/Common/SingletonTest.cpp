/*
 * Tests Singleton, whose instance method finds or creates one component per class. Each test
 * starts its own runtime and follows the instance through a scene load, an adoption, a duplicate,
 * a quit notice or a destruction. A frame is run where a load or a destruction takes effect later.
 */
#include "framework/Common/Singleton.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each test uses its own class: a runtime's end is an application quit, and
// the quit flag of a class is never cleared.
class Created : public Tavelic::Common::Singleton<Created> {};
class Adopted : public Tavelic::Common::Singleton<Adopted> {
public:
    int marker = 0;
};
class Duplicated : public Tavelic::Common::Singleton<Duplicated> {};
class Quitting : public Tavelic::Common::Singleton<Quitting> {};
class Replaced : public Tavelic::Common::Singleton<Replaced> {};
class Other : public Behaviour {};

TEST(SingletonTest, CreatedOnDemandNamedAfterItsClassAndKeptAcrossLoads) {
    Runtime runtime;
    runtime.RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    Created* a = Created::instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Created");
    EXPECT_EQ(Created::instance(), a);
    runtime.LoadScene("Empty");
    runtime.Frame(0.016f);
    EXPECT_EQ(Created::instance(), a);
}

TEST(SingletonTest, AdoptsAnExistingActiveComponent) {
    Runtime runtime;
    SceneObject& inactive = CreateSceneObject("inactive");
    // The inactive object is created first, so taking the earliest component regardless of its
    // state would fail the test.
    inactive.SetActive(false);
    inactive.AddComponent<Adopted>();
    auto* existing = CreateSceneObject("existing").AddComponent<Adopted>();
    EXPECT_EQ(Adopted::instance(), existing);
}

TEST(SingletonTest, ASecondComponentDestroysItsWholeObject) {
    Runtime runtime;
    Duplicated* first = Duplicated::instance();
    SceneObject& second = CreateSceneObject("second");
    // Watches a neighbour on the duplicate's object; it goes too, although it is no duplicate
    // itself.
    Handle<Other> bystander(second.AddComponent<Other>());
    second.AddComponent<Duplicated>();
    runtime.Frame(0.016f);
    EXPECT_FALSE(bystander);
    EXPECT_EQ(Duplicated::instance(), first);
}

TEST(SingletonTest, AbsentAfterTheQuitNoticeWhileTheObjectStillExists) {
    Runtime runtime;
    Handle<Quitting> q(Quitting::instance());
    runtime.NotifyQuit();
    // The object is still alive here, so the null below comes from the quit notice and not from a
    // lost instance.
    EXPECT_TRUE(q);
    EXPECT_EQ(Quitting::instance(), nullptr);
}

TEST(SingletonTest, ADestroyedInstanceIsReplaced) {
    Runtime runtime;
    Replaced* a = Replaced::instance();
    ASSERT_NE(a, nullptr);
    DestroyImmediate(a->sceneObject());
    Replaced* b = Replaced::instance();
    ASSERT_NE(b, nullptr);
    // Comparing b with a would prove nothing, because freed memory can be reused at the same
    // address; the handle shows that b is alive.
    EXPECT_TRUE(Handle<Replaced>(b));
}

}  // namespace
