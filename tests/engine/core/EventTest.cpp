/*
 * Checks how Event behaves when its subscriber list changes in the middle of a raise and when a
 * handler fails. The tests subscribe lambdas that write to a local record or counter, raise the
 * event and compare the result, so a call that must not happen shows up as clearly as one in the
 * wrong order. ScopedConnection, which ties a subscription to a scope, is checked in the same way.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/Log.hpp"

using namespace engine;

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> seen;
    e.Subscribe([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    e.Subscribe([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    e.Raise(7, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, RemovalDuringARaiseSkipsTheRemovedHandler) {
    Event<> e;
    std::vector<char> seen;
    // Declared ahead of the first handler, which captures it by reference: the real token exists
    // once the second Subscribe returns, and the handler must see that value when the raise runs.
    EventToken b = 0;
    e.Subscribe([&] {
        seen.push_back('a');
        e.Unsubscribe(b);
    });
    b = e.Subscribe([&] { seen.push_back('b'); });
    e.Raise();
    e.Raise();
    // The first raise removes b before its turn comes, so two raises leave a, a and no b.
    EXPECT_EQ(seen, (std::vector<char>{'a', 'a'}));
}

TEST(EventTest, SelfRemovalAndAdditionDuringARaise) {
    Event<> e;
    std::vector<char> seen;
    EventToken a = 0;
    a = e.Subscribe([&] {
        seen.push_back('a');
        e.Unsubscribe(a);
        e.Subscribe([&] { seen.push_back('n'); });  // waits for the next raise
    });
    e.Subscribe([&] { seen.push_back('b'); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'b'}));
    seen.clear();
    e.Raise();
    EXPECT_EQ(seen, (std::vector<char>{'b', 'n'}));
}

TEST(EventTest, ClearDuringARaiseStopsTheRest) {
    Event<> e;
    int later = 0;
    e.Subscribe([&] { e.Clear(); });
    e.Subscribe([&] { ++later; });
    e.Raise();
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(e.hasSubscribers());
}

TEST(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    LogCapture log;
    Event<> e;
    int after = 0;
    e.Subscribe([] { throw std::runtime_error("bad handler"); });
    e.Subscribe([&] { ++after; });
    e.Raise();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "bad handler"), 1u);
}

TEST(EventTest, EmptyHandlersAndUnknownTokensAreIgnored) {
    Event<int> e;
    // Token 0 means that no subscription was made.
    EXPECT_EQ(e.Subscribe({}), 0u);
    e.Unsubscribe(12345);
    EXPECT_FALSE(e.hasSubscribers());
    e.Raise(1);  // nothing to call
}

TEST(EventTest, ScopedConnectionDisconnectsOnceAndCanBeMoved) {
    Event<> e;
    int calls = 0;
    {
        ScopedConnection c(e, [&] { ++calls; });
        // The move hands the subscription over, so leaving the block must disconnect it through
        // moved alone.
        ScopedConnection moved = std::move(c);
        EXPECT_FALSE(c.connected());
        EXPECT_TRUE(moved.connected());
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.hasSubscribers());
}

}  // namespace
