/*
 * Tests the order and the stopping rules of ActionsChain, a queue of steps that receive a
 * continuation, followed by a completion callback. The tests record what ran as strings in a log
 * and check the log as a whole, so a missing, repeated or misplaced call shows up. Some steps call
 * their continuation at once, others store it for the test to call after Run has returned.
 */
#include "framework/Common/ActionsChain.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavelic::Common {
namespace {

using Continuation = ActionsChain::Continuation;

class ActionsChainTest : public ::testing::Test {
protected:
    std::vector<std::string> log;

    ActionsChain::Step Sync(std::string name) {
        // The name is captured by value because the step is called long after Sync has returned.
        return [this, name](Continuation next) {
            log.push_back(name);
            next();
        };
    }
    std::function<void()> Done() {
        return [this] { log.push_back("done"); };
    }
};

TEST_F(ActionsChainTest, EmptyChainCompletesAtRun) {
    ActionsChain chain(Done());
    EXPECT_TRUE(log.empty());
    chain.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(ActionsChainTest, SynchronousStepsRunInOrderWithinRun) {
    ActionsChain chain(Sync("a"), Done());
    chain.Add(Sync("b")).Add(Sync("c"));
    chain.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "done"}));
}

TEST_F(ActionsChainTest, RunsOnceAndIgnoresStepsAddedAfterStart) {
    ActionsChain chain(Done());
    chain.Add([&](Continuation next) {
        log.push_back("a");
        // Added while the chain is already running; the log shows that it is dropped and that next
        // goes straight on to the completion callback.
        chain.Add(Sync("added during run"));
        next();
    });
    chain.Run();
    chain.Add(Sync("added after run"));
    chain.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "done"}));
}

TEST_F(ActionsChainTest, EmptyStepStopsTheChainForGood) {
    Continuation first;
    ActionsChain chain(Done());
    chain.Add([&](Continuation next) { first = next; }).Add(nullptr).Add(Sync("after null"));
    chain.Run();

    first();  // meets the empty step
    first();  // a second advance must not get past it either
    EXPECT_EQ(log, (std::vector<std::string>{}));
}

TEST_F(ActionsChainTest, AsynchronousStepContinuesLaterEvenAfterTheChainIsGone) {
    Continuation pending;
    {
        ActionsChain chain(Done());
        chain.Add([&](Continuation next) {
            log.push_back("wait");
            // Moving the continuation out must keep the rest of the chain alive: the chain object
            // is destroyed at the end of this block, yet the later call still runs b and done.
            pending = std::move(next);
        });
        chain.Add(Sync("b"));
        chain.Run();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"wait"}));
    pending();
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "b", "done"}));
}

TEST_F(ActionsChainTest, EachContinuationCallAdvancesOnce) {
    ActionsChain chain(Done());
    chain.Add([&](Continuation next) {
        // Returns only after b and done have run, since b calls its own continuation at once.
        next();
        next();
    });
    chain.Add(Sync("b"));
    chain.Run();
    // The second call finds the queue empty and completes again.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "done", "done"}));
}

TEST_F(ActionsChainTest, StepThatNeverContinuesHaltsTheChain) {
    ActionsChain chain([](Continuation) {}, Done());
    chain.Add(Sync("b"));
    chain.Run();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace Tavelic::Common
