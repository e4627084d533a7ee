/*
 * Drives a Runtime frame by frame and compares the exact sequence of hooks that behaviours
 * receive, from creation to destruction and quitting. Recorder appends to the shared list g_calls,
 * Frame advances the runtime by 1/60 s, and Take hands over the list and empties it, so a test
 * sees the calls made since the previous Take. The free functions for creating and destroying
 * objects take no runtime argument and work on the one that the fixture holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

using namespace engine;

namespace {

// Shared by all recorders, whichever object they sit on, so that the order between different
// behaviours can be compared. SetUp empties it for the next test.
std::vector<std::string> g_calls;

/// Records every hook it receives as "name.Hook".
class Recorder : public Behaviour {
public:
    std::string tag;
    // Off by default because fixed updates do not fall evenly on frames: with frames of 1/60 s and
    // a fixed step of 0.02 s the first frame has none, while the second reaches 0.033 s and has
    // one. Traces of several frames would otherwise contain extra entries.
    bool recordFixed = false;
    explicit Recorder(std::string t = "r", bool fixed = false) : tag(std::move(t)), recordFixed(fixed) {}
    void OnCreated() override { g_calls.push_back(tag + ".OnCreated"); }
    void OnEnabled() override { g_calls.push_back(tag + ".OnEnabled"); }
    void OnDisabled() override { g_calls.push_back(tag + ".OnDisabled"); }
    void OnStart() override { g_calls.push_back(tag + ".OnStart"); }
    void OnUpdate() override { g_calls.push_back(tag + ".OnUpdate"); }
    void OnLateUpdate() override { g_calls.push_back(tag + ".OnLateUpdate"); }
    void OnFixedUpdate() override {
        if (recordFixed) g_calls.push_back(tag + ".OnFixedUpdate");
    }
    void OnDestroyed() override { g_calls.push_back(tag + ".OnDestroyed"); }
    void OnApplicationQuit() override { g_calls.push_back(tag + ".OnApplicationQuit"); }
};

// Fails in its start hook and in each update. The counter is raised before the throw, so it shows
// how often the update was entered.
class Thrower : public Behaviour {
public:
    int updates = 0;
    void OnStart() override { throw std::runtime_error("start failed"); }
    void OnUpdate() override {
        ++updates;
        throw std::runtime_error("update failed");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // A fixed step of 0.02 s, a longest frame of 1/3 s and at most 8 fixed steps in a frame. The
    // expected numbers in the fixed step tests depend on these values.
    Runtime runtime{RuntimeSettings{0.02f, 1.0f / 3.0f, 8}};
    void Frame() { runtime.Frame(1.0f / 60.0f); }
    // The exchange leaves g_calls empty, so calling Take without using its result is the way to
    // discard calls that a test does not care about.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, CreationHookRunsInsideAddComponentAndStartPrecedesUpdate) {
    SceneObject& o = CreateSceneObject("A");
    o.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.OnCreated", "a.OnEnabled"}));

    // The time step of 1/60 s is below the fixed step: no fixed update yet.
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnStart", "a.OnUpdate", "a.OnLateUpdate"}));
}

TEST_F(LifecycleTest, EveryPendingStartRunsBeforeAnyUpdateOfTheFrame) {
    CreateSceneObject("A").AddComponent<Recorder>("a");
    Frame();
    Take();
    CreateSceneObject("B").AddComponent<Recorder>("b");
    CreateSceneObject("C").AddComponent<Recorder>("c");
    Take();
    Frame();
    Calls calls = Take();
    // The frame makes eight calls: two starts, three updates and three late updates. The first
    // five are enough to show that both starts come before the first update.
    Calls updatesOnly(calls.begin(), calls.begin() + 5);
    EXPECT_EQ(updatesOnly, (Calls{"b.OnStart", "c.OnStart", "a.OnUpdate", "b.OnUpdate", "c.OnUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsItsCreationHookAtFirstActivation) {
    SceneObject& parent = CreateSceneObject("P");
    parent.SetActive(false);
    // The child is not switched off itself. Lying under an inactive parent is enough to hold back
    // its hooks.
    SceneObject& child = CreateSceneObject("C", &parent.transform());
    child.AddComponent<Recorder>("c");
    EXPECT_TRUE(Take().empty());
    Frame();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnCreated", "c.OnEnabled"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnDisabled", "c.OnEnabled"}));  // created once only
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartUntilEnabled) {
    auto* r = CreateSceneObject("A").AddComponent<Recorder>("a");
    r->SetEnabled(false);
    // Drops the calls made by adding and disabling the behaviour, so that the next check sees the
    // frame alone.
    Take();
    Frame();
    EXPECT_EQ(Take(), (Calls{}));
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Calls{"a.OnEnabled", "a.OnStart", "a.OnUpdate", "a.OnLateUpdate"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrame) {
    SceneObject& o = CreateSceneObject("A");
    auto* r = o.AddComponent<Recorder>("a");
    Handle<Recorder> h(r);
    Handle<SceneObject> ho(&o);
    Frame();
    Take();

    Destroy(o);
    Destroy(o);  // twice is harmless
    EXPECT_TRUE(h);
    EXPECT_TRUE(ho);
    EXPECT_TRUE(Take().empty());
    Frame();  // updates still run in the frame of the request
    EXPECT_EQ(Take(), (Calls{"a.OnUpdate", "a.OnLateUpdate", "a.OnDisabled", "a.OnDestroyed"}));
    // The end of the frame has freed both targets. From here on r and o must not be used, while
    // the handles can still be asked.
    EXPECT_FALSE(h);
    EXPECT_FALSE(ho);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(h == nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndTheirHandles) {
    SceneObject& p = CreateSceneObject("P");
    SceneObject& c = CreateSceneObject("C", &p.transform());
    Handle<SceneObject> hc(&c);
    Handle<Recorder> hr(c.AddComponent<Recorder>("c"));
    Destroy(p.transform());  // through the transform
    Frame();
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(runtime.activeScene().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
    SceneObject& o = CreateSceneObject("A");
    auto* a = o.AddComponent<Recorder>("a");
    o.AddComponent<Recorder>("b");
    Destroy(*a);
    Frame();
    ASSERT_EQ(o.GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(o.GetComponent<Recorder>()->tag, "b");
}

TEST_F(LifecycleTest, HandlesToNewObjectsInAReusedSlotStayDistinct) {
    SceneObject& a = CreateSceneObject("A");
    Handle<SceneObject> ha(&a);
    DestroyImmediate(a);
    SceneObject& b = CreateSceneObject("B");  // likely reuses the slot
    Handle<SceneObject> hb(&b);
    EXPECT_FALSE(ha);
    EXPECT_TRUE(hb);
    // A handle must not match a newer object just because that object sits in the same slot.
    EXPECT_FALSE(ha == hb);
}

TEST_F(LifecycleTest, ThrowingHooksAreLoggedAndEndOnlyThatCall) {
    LogCapture log;
    auto* t = CreateSceneObject("T").AddComponent<Thrower>();
    CreateSceneObject("A").AddComponent<Recorder>("a");
    Take();
    Frame();
    Frame();
    EXPECT_EQ(t->updates, 2);
    // The failed start is not tried again in the second frame, and it does not keep the updates
    // from running, so there is one start error against two update errors.
    EXPECT_EQ(log.Count(LogLevel::Error, "start failed"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "update failed"), 2u);
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnUpdate"), 2);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    CreateSceneObject("A").AddComponent<Recorder>("a", true);
    Take();
    runtime.Frame(0.1f);  // five fixed steps of 0.02
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnFixedUpdate"), 5);

    Time::SetTimeScale(0);
    runtime.Frame(0.1f);
    calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnFixedUpdate"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnUpdate"), 1);  // frames go on
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // The scale is set through a static function and not through the fixture's runtime, so it is
    // put back before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, LongFramesAreCappedAndFixedStepsBounded) {
    CreateSceneObject("A").AddComponent<Recorder>("a", true);
    Take();
    runtime.Frame(10.0f);
    // The 10 s are cut to 1/3 s. That would still hold 16 steps of 0.02 s, so the 8 counted below
    // come from the limit on steps.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.OnFixedUpdate"), 8);
}

TEST_F(LifecycleTest, QuitNoticeReachesEveryCreatedBehaviourOnce) {
    CreateSceneObject("A").AddComponent<Recorder>("a");
    Take();
    runtime.NotifyQuit();
    runtime.NotifyQuit();
    EXPECT_EQ(Take(), (Calls{"a.OnApplicationQuit"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool spawned = false;
        void OnUpdate() override {
            // Without this guard the second frame would create another recorder, and its creation
            // hooks would appear in the second trace.
            if (!spawned) {
                spawned = true;
                CreateSceneObject("late").AddComponent<Recorder>("late");
            }
        }
    };
    CreateSceneObject("S").AddComponent<Spawner>();
    Frame();
    EXPECT_EQ(Take(), (Calls{"late.OnCreated", "late.OnEnabled"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"late.OnStart", "late.OnUpdate", "late.OnLateUpdate"}));
}

// Uses plain TEST, since the fixture already holds a runtime and the first one here would then
// throw.
TEST(RuntimeTest, OnlyOneRuntimeAtATime) {
    Runtime first;
    EXPECT_THROW(Runtime second, std::logic_error);
}

}  // namespace
