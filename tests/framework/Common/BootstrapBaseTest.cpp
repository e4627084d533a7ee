/*
 * Checks how BootstrapBase starts a module through a routine and waits until the module reports
 * itself initialized. The fake modules let a test decide when that happens, and the fixture owns
 * the runtime whose frames advance the waiting routine. Initialize only builds the routine,
 * StartRoutine runs it up to its first wait, and Frames carries it on from there.
 */
#include "framework/Common/BootstrapBase.hpp"

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"

using namespace engine;
using Tavelic::IInitializable;
using Tavelic::IInitializableWith;

namespace {

class FakeModule : public IInitializable {
public:
    bool readyInInitialize = false;
    bool ready = false;
    int initializeCalls = 0;
    bool gotCallback = false;
    bool isInitialized() const override { return ready; }
    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        // An empty std::function converts to false, so this tells whether a callable callback was
        // passed in.
        gotCallback = static_cast<bool>(onComplete);
        if (readyInInitialize) ready = true;
    }
};

class FakeSettingsModule : public IInitializableWith<std::string> {
public:
    std::string received;
    bool isInitialized() const override { return !received.empty(); }
    void Initialize(std::string settings, std::function<void()>) override { received = std::move(settings); }
};

class TestBootstrap : public Tavelic::Common::BootstrapBase {
public:
    using BootstrapBase::Initialize;
};

class BootstrapBaseTest : public ::testing::Test {
protected:
    // Must stay declared before boot: members are initialized in order of declaration, and the
    // scene object is created with the runtime already in place.
    Runtime runtime;
    TestBootstrap* boot = CreateSceneObject("Bootstrap").AddComponent<TestBootstrap>();
    void Frames(int n, float dt = 0.5f) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
};

TEST_F(BootstrapBaseTest, CreationAppliesDefaultFrameRateAndMultiTouch) {
    // Both settings are moved away from the expected values after the fixture's own bootstrap was
    // created, so only the new component can bring them back.
    Application::SetTargetFrameRate(30);
    Input::SetMultiTouchEnabled(true);
    CreateSceneObject("Another").AddComponent<TestBootstrap>();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Input::multiTouchEnabled());
}

TEST_F(BootstrapBaseTest, RoutineStartsTheModuleOnlyWhenAdvancedAndOnce) {
    FakeModule module;
    Routine r = boot->Initialize(&module);
    EXPECT_EQ(module.initializeCalls, 0);
    RoutineId id = boot->StartRoutine(std::move(r));
    EXPECT_EQ(module.initializeCalls, 1);
    EXPECT_FALSE(module.gotCallback);
    EXPECT_TRUE(boot->IsRoutineRunning(id));
    Frames(3);
    // No callback was handed over, so the routine has to notice this flag by asking the module
    // again during the next frame.
    module.ready = true;
    Frames(1);
    EXPECT_FALSE(boot->IsRoutineRunning(id));
    EXPECT_EQ(module.initializeCalls, 1);
}

TEST_F(BootstrapBaseTest, ModuleReadyInsideInitializeFinishesAtTheFirstTest) {
    FakeModule module;
    module.readyInInitialize = true;
    RoutineId id = boot->StartRoutine(boot->Initialize(&module));
    EXPECT_FALSE(boot->IsRoutineRunning(id));
}

TEST_F(BootstrapBaseTest, NeverReadyModuleKeepsWaitingAndIsNamedOnceAfterTenSeconds) {
    LogCapture log;
    FakeModule module;
    RoutineId id = boot->StartRoutine(boot->Initialize(&module));
    Frames(19);  // 9.5 s
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The total is now 39 frames, or 19.5 s, far beyond the limit, and the count of one shows that
    // the message is not repeated on later frames.
    Frames(20);
    EXPECT_EQ(log.Count(LogLevel::Error, "FakeModule"), 1u);
    EXPECT_TRUE(boot->IsRoutineRunning(id));
}

TEST_F(BootstrapBaseTest, SettingsAreCopiedWhenTheRoutineIsCreated) {
    FakeSettingsModule module;
    std::string settings = "windows";
    Routine r = boot->Initialize<std::string>(&module, settings);
    settings = "changed";
    boot->StartRoutine(std::move(r));
    EXPECT_EQ(module.received, "windows");
}

}  // namespace
