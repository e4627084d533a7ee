/*
 * Checks the queue that SDK callbacks go through: work posted to the system runs from the
 * runtime's frame loop, after that frame's updates, or once a real-time delay has passed. Each
 * test installs the system in its own runtime and steps frames by hand.
 */
#include "engine/sdk/SdkSystem.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

class Counter : public Behaviour {
public:
    std::function<void()> onUpdate;

protected:
    void OnUpdate() override {
        if (onUpdate) onUpdate();
    }
};

TEST(SdkSystemTest, DeliversAfterTheFramesUpdatesAndPostsFromCallbacksWaitAFrame) {
    Runtime runtime;
    SdkSystem& system = SdkSystem::Install(runtime);
    EXPECT_EQ(&SdkSystem::Get(), &system);

    std::vector<std::string> order;
    auto* behaviour = runtime.CreateObject("probe").AddComponent<Counter>();
    behaviour->onUpdate = [&] {
        order.push_back("update " + std::to_string(Time::frameCount()));
        // Posts on the first frame only. The outer callback runs after that frame's update, and
        // the one it posts waits until after the second update, which gives the order expected
        // below.
        if (Time::frameCount() == 1)
            system.Post([&] {
                order.push_back("posted in update");
                system.Post([&] { order.push_back("posted in delivery " + std::to_string(Time::frameCount())); });
            });
    };
    runtime.Frame(0.1f);
    runtime.Frame(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"update 1", "posted in update", "update 2", "posted in delivery 2"}));
}

TEST(SdkSystemTest, RealTimeDelaysRunAtTimeScaleZero) {
    Runtime runtime;
    SdkSystem& system = SdkSystem::Install(runtime);
    Time::SetTimeScale(0);
    int fired = 0;
    system.PostAfterRealtime(1.0, [&] { ++fired; });
    // Three frames make 0.75 s, short of the 1 s delay; the fourth reaches it exactly.
    for (int i = 0; i < 3; ++i) runtime.Frame(0.25f);
    EXPECT_EQ(fired, 0);
    runtime.Frame(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST(SdkSystemTest, AThrowingCallbackIsLoggedAndTheOthersStillRun) {
    Runtime runtime;
    SdkSystem& system = SdkSystem::Install(runtime);
    LogCapture capture;
    bool ran = false;
    // The throwing callback is posted first, so the second one running proves that delivery
    // carried on.
    system.Post([] { throw std::runtime_error("boom"); });
    system.Post([&] { ran = true; });
    runtime.Frame(0.1f);
    EXPECT_TRUE(ran);
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1u);
    // The failed callback is dropped from the queue, not kept for another try.
    EXPECT_EQ(system.pendingCount(), 0u);
}

}  // namespace
}  // namespace engine
