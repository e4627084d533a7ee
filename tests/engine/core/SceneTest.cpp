/*
 * Exercises scene loading through a Runtime: a load request hands back an operation at once, the
 * change is made during a later Frame, and the operation then reports success or an error. The
 * fixture registers loaders that add one root with a Marker, add nothing, or fail with an error
 * text. Marker ids and counts tell the tests which objects are present afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"

using namespace engine;

namespace {

class Marker : public Behaviour {
public:
    int id = 0;
};

class SceneTest : public ::testing::Test {
protected:
    Runtime runtime;
    void SetUp() override {
        runtime.RegisterScene("Empty", [](Scene&, std::string&) { return true; });
        runtime.RegisterScene("Level", [](Scene&, std::string&) {
            CreateSceneObject("LevelRoot").AddComponent<Marker>()->id = 1;
            return true;
        });
        runtime.RegisterScene("Level3", [](Scene&, std::string&) {
            auto& o = CreateSceneObject("Level3Root");
            o.AddComponent<Marker>()->id = 3;
            return true;
        });
        // A loader reports failure by returning false, and the text it puts in error is what the
        // operation's error() is later searched for.
        runtime.RegisterScene("Broken", [](Scene&, std::string& error) {
            error = "Broken.scene.json: /objects/0: bad";
            return false;
        });
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
    SceneObject& keep = CreateSceneObject("Keep");
    DontDestroyOnLoad(keep);
    SceneObject& child = CreateSceneObject("KeepChild", &keep.transform());
    Handle<SceneObject> gone(&CreateSceneObject("Gone"));
    auto op = runtime.LoadScene("Level");
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(gone);  // applied at the end of the frame
    runtime.Frame(0.016f);
    EXPECT_TRUE(op->succeeded());
    EXPECT_FALSE(gone);
    // KeepChild never had its own DontDestroyOnLoad call; it belongs to the persistent scene
    // because its parent Keep was already there.
    EXPECT_EQ(&child.scene(), &runtime.persistentScene());
    EXPECT_EQ(runtime.activeScene().name(), "Level");
    ASSERT_NE(FindFirstObjectByType<Marker>(), nullptr);
    EXPECT_EQ(FindFirstObjectByType<Marker>()->id, 1);
}

TEST_F(SceneTest, AdditiveLoadByKeyCompletesWithItsCallback) {
    runtime.LoadScene("Level");
    runtime.Frame(0.016f);
    auto op = runtime.LoadScene("Level3", LoadSceneMode::Additive);
    int completions = 0;
    // Subscribing after the request is still in time, because the load is not applied until the
    // next Frame. The two Markers counted are Level's, kept by the additive mode, and Level3's.
    op->completed.Subscribe([&](AsyncOperation& o) {
        ++completions;
        EXPECT_TRUE(o.succeeded());
        // The scene's objects exist and their creation hooks ran.
        EXPECT_EQ(FindObjectsByType<Marker>().size(), 2u);
    });
    runtime.Frame(0.016f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runtime.activeScene().name(), "Level");
    EXPECT_NE(runtime.FindScene("Level3"), nullptr);
}

TEST_F(SceneTest, FindFirstSkipsInactiveObjectsAndFindAllIncludesThem) {
    SceneObject& a = CreateSceneObject("a");
    a.AddComponent<Marker>()->id = 10;
    a.SetActive(false);
    CreateSceneObject("b").AddComponent<Marker>()->id = 20;
    auto* disabled = CreateSceneObject("c").AddComponent<Marker>();
    disabled->SetEnabled(false);
    EXPECT_EQ(FindFirstObjectByType<Marker>()->id, 20);
    EXPECT_EQ(FindObjectsByType<Marker>().size(), 3u);
    // Passing false drops the Marker on the inactive object but keeps the disabled component on an
    // active one: 3 - 1 = 2.
    EXPECT_EQ(FindObjectsByType<Marker>(false).size(), 2u);
}

TEST_F(SceneTest, FailedOrUnknownScenesCompleteWithAnErrorAndLog) {
    LogCapture log;
    auto broken = runtime.LoadScene("Broken");
    runtime.Frame(0.016f);
    EXPECT_TRUE(broken->isDone());
    EXPECT_FALSE(broken->succeeded());
    EXPECT_NE(broken->error().find("/objects/0"), std::string::npos);
    auto missing = runtime.LoadScene("Nowhere");
    runtime.Frame(0.016f);
    EXPECT_FALSE(missing->succeeded());
    // One error comes from the loader that returned false and one from the name that was not
    // registered.
    EXPECT_EQ(log.Count(LogLevel::Error, "LoadScene"), 2u);
}

TEST_F(SceneTest, ParentingAcrossScenesMovesTheChild) {
    SceneObject& keep = CreateSceneObject("Keep");
    DontDestroyOnLoad(keep);
    SceneObject& o = CreateSceneObject("o");
    // The object starts outside the persistent scene and changes scene with its new parent, so the
    // single load that follows leaves it alive.
    o.transform().SetParent(&keep.transform());
    runtime.LoadScene("Empty");
    runtime.Frame(0.016f);
    EXPECT_EQ(keep.transform().childCount(), 1);
    EXPECT_EQ(&o.scene(), &runtime.persistentScene());
}

}  // namespace
