// Freeing objects: the order in which a scene unload and a destroyed tree
// free their objects, hooks run before anything is freed, and objects made
// or destroyed by hooks and destructors while a scene goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"

using namespace engine;

namespace {

/// What happened, in order: "hook:Name" for OnDestroyed, "free:Name" for the destructor.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Behaviour {
public:
    ~Recorder() override {
        if (g_events) g_events->push_back("free:" + _name);
        if (SceneObject* other = destroyWhenFreed.Get()) DestroyImmediate(*other);
    }
    /// Destroyed immediately by this component's destructor.
    Handle<SceneObject> destroyWhenFreed;
    /// A new root of the same scene, made by this component's OnDestroyed.
    bool spawnWhenDestroyed = false;

protected:
    void OnCreated() override { _name = sceneObject().name(); }
    void OnDestroyed() override {
        if (g_events) g_events->push_back("hook:" + _name);
        if (spawnWhenDestroyed) CreateSceneObject("Spawned").AddComponent<Recorder>();
    }

private:
    std::string _name;
};

class SceneUnloadTest : public ::testing::Test {
protected:
    Runtime runtime;
    std::vector<std::string> events;

    void SetUp() override {
        g_events = &events;
        runtime.RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    }
    void TearDown() override { g_events = nullptr; }

    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = CreateSceneObject(name, parent ? &parent->transform() : nullptr);
        o.AddComponent<Recorder>();
        return o;
    }
    void UnloadByLoadingEmpty() {
        runtime.LoadScene("Empty");
        runtime.FlushSceneLoads();
    }
    std::vector<std::string> Frees() const {
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (e.starts_with("free:")) out.push_back(e.substr(5));
        return out;
    }
};

TEST_F(SceneUnloadTest, UnloadRunsEveryHookFirstThenFreesChildrenBeforeParentsLastChildFirst) {
    SceneObject& a = Make("A");
    Make("A1", &a);
    SceneObject& a2 = Make("A2", &a);
    Make("A2a", &a2);
    Make("B");
    UnloadByLoadingEmpty();

    ASSERT_EQ(events.size(), 10u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(events[i].starts_with("hook:")) << events[i];
    EXPECT_EQ(Frees(), (std::vector<std::string>{"A2a", "A2", "A1", "A", "B"}));
    EXPECT_EQ(runtime.activeScene().objectCount(), 0u);
}

TEST_F(SceneUnloadTest, DestroyingATreeKeepsTheRestOfTheSceneInCreationOrder) {
    Make("Before");
    SceneObject& tree = Make("Tree");
    Make("Leaf1", &tree);
    Make("Leaf2", &tree);
    Make("After");
    Handle<SceneObject> later(&Make("Later"));

    DestroyImmediate(tree);
    EXPECT_EQ(Frees(), (std::vector<std::string>{"Leaf2", "Leaf1", "Tree"}));
    Scene& scene = runtime.activeScene();
    std::vector<std::string> left;
    for (std::size_t i = 0; i < scene.objectCount(); ++i) left.push_back(scene.objectAt(i).name());
    EXPECT_EQ(left, (std::vector<std::string>{"Before", "After", "Later"}));
    ASSERT_EQ(scene.rootTransforms().size(), 3u);

    // The positions in the list were renumbered: a later object still frees cleanly.
    events.clear();
    DestroyImmediate(*later);
    EXPECT_FALSE(later);
    EXPECT_EQ(Frees(), (std::vector<std::string>{"Later"}));
    EXPECT_EQ(scene.objectCount(), 2u);
}

TEST_F(SceneUnloadTest, AnObjectMadeByAHookDuringTheUnloadGetsItsHookAndIsFreed) {
    Make("Maker").GetComponent<Recorder>()->spawnWhenDestroyed = true;
    UnloadByLoadingEmpty();
    EXPECT_EQ(events, (std::vector<std::string>{"hook:Maker", "hook:Spawned", "free:Maker", "free:Spawned"}));
    EXPECT_EQ(runtime.activeScene().objectCount(), 0u);
}

TEST_F(SceneUnloadTest, ADestructorDestroyingAnObjectStillWaitingToBeFreedFreesItOnce) {
    SceneObject& first = Make("First");
    SceneObject& second = Make("Second");
    first.GetComponent<Recorder>()->destroyWhenFreed = &second;
    UnloadByLoadingEmpty();
    EXPECT_EQ(Frees(), (std::vector<std::string>{"First", "Second"}));
}

}  // namespace
