/*
 * Tests StatefulObject, a state machine with an optional handler per state and a stateChanged
 * event. SetState updates the previous and current state, runs the handler of the new state if
 * there is one, and then raises the event. The tests fix that order and the cases of re-entering a
 * state, registering a handler twice or empty, and calling back into the machine from a handler.
 */
#include "framework/Common/StatefulObject.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Tavelic::Common {
namespace {

// No member has the value 0, like the game's own enumerations.
enum class Light : int { Red = 1, Amber = 2, Green = 3 };

// Makes the inherited AddTransition and SetState public, so the tests can drive the machine from
// outside.
class TrafficLight : public StatefulObject<Light> {
public:
    using StatefulObject::AddTransition;
    using StatefulObject::SetState;
};

class StatefulObjectTest : public ::testing::Test {
protected:
    TrafficLight light;
    std::vector<std::string> calls;

    // Reads both states at the moment of the callback, so entering Green from the start gives
    // "handler:0->3" and the position in calls gives the order.
    void Record(const char* what) {
        calls.push_back(std::string(what) + ":" + std::to_string(static_cast<int>(light.previousState())) + "->" +
                        std::to_string(static_cast<int>(light.currentState())));
    }
};

TEST_F(StatefulObjectTest, StartsAtTheZeroValueWithoutHandlersOrEvents) {
    light.stateChanged.Subscribe([&](Light) { Record("event"); });
    // The start value 0 is none of the named members, hence the comparison as integers.
    EXPECT_EQ(static_cast<int>(light.currentState()), 0);
    EXPECT_EQ(static_cast<int>(light.previousState()), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(StatefulObjectTest, HandlerRunsBeforeEventWithBothStatesUpdated) {
    light.AddTransition(Light::Green, [&] { Record("handler"); });
    light.stateChanged.Subscribe([&](Light s) {
        EXPECT_EQ(s, Light::Green);
        Record("event");
    });

    light.SetState(Light::Green);
    EXPECT_EQ(calls, (std::vector<std::string>{"handler:0->3", "event:0->3"}));
}

TEST_F(StatefulObjectTest, StateWithoutHandlerStillChangesAndRaises) {
    std::vector<Light> seen;
    light.stateChanged.Subscribe([&](Light s) { seen.push_back(s); });
    light.SetState(Light::Red);
    light.SetState(Light::Amber);
    EXPECT_EQ(light.previousState(), Light::Red);
    EXPECT_EQ(light.currentState(), Light::Amber);
    EXPECT_EQ(seen, (std::vector<Light>{Light::Red, Light::Amber}));
}

TEST_F(StatefulObjectTest, EnteringTheCurrentStateAgainIsATransition) {
    int handlerRuns = 0;
    int events = 0;
    light.AddTransition(Light::Red, [&] { ++handlerRuns; });
    light.stateChanged.Subscribe([&](Light) { ++events; });

    light.SetState(Light::Red);
    // An equal state is not skipped: the previous state becomes Red as well, and handler and event
    // both run again.
    light.SetState(Light::Red);
    EXPECT_EQ(light.previousState(), Light::Red);
    EXPECT_EQ(light.currentState(), Light::Red);
    EXPECT_EQ(handlerRuns, 2);
    EXPECT_EQ(events, 2);
}

TEST_F(StatefulObjectTest, FirstHandlerOfAStateStays) {
    light.AddTransition(Light::Red, [&] { calls.push_back("first"); });
    // Ignored without an error; the handler already registered for Red stays in use.
    light.AddTransition(Light::Red, [&] { calls.push_back("second"); });
    light.SetState(Light::Red);
    light.SetState(Light::Red);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(StatefulObjectTest, EmptyHandlerIsRefusedAndLeavesTheStateFree) {
    EXPECT_THROW(light.AddTransition(Light::Amber, {}), std::invalid_argument);

    // The refused call registered nothing: a real handler can still be added and runs.
    light.AddTransition(Light::Amber, [&] { calls.push_back("amber"); });
    light.SetState(Light::Amber);
    EXPECT_EQ(calls, (std::vector<std::string>{"amber"}));
}

TEST_F(StatefulObjectTest, HandlerThatChangesStateMakesBothEventsCarryTheInnerState) {
    // Runs before the Amber event is raised. The inner SetState makes Amber the previous state and
    // Red the current one, then raises Red. Back in the outer call, the event takes the current
    // state and carries Red again, so subscribers do not hear of Amber.
    light.AddTransition(Light::Amber, [&] { light.SetState(Light::Red); });
    std::vector<Light> seen;
    light.stateChanged.Subscribe([&](Light s) { seen.push_back(s); });

    light.SetState(Light::Amber);
    EXPECT_EQ(seen, (std::vector<Light>{Light::Red, Light::Red}));
    EXPECT_EQ(light.currentState(), Light::Red);
    EXPECT_EQ(light.previousState(), Light::Amber);
}

TEST_F(StatefulObjectTest, HandlerMayRegisterFurtherTransitionsWhileItRuns) {
    light.AddTransition(Light::Red, [&] {
        // The inner lambdas use only members of the fixture, reached through this, so they stay
        // valid after the outer handler has returned. A local of the handler captured by reference
        // would not.
        light.AddTransition(Light::Amber, [&] { calls.push_back("amber"); });
        light.AddTransition(Light::Green, [&] { calls.push_back("green"); });
    });
    light.SetState(Light::Red);
    // Entered in the opposite order to registration, which shows that the state picks the handler.
    light.SetState(Light::Green);
    light.SetState(Light::Amber);
    EXPECT_EQ(calls, (std::vector<std::string>{"green", "amber"}));
}

}  // namespace
}  // namespace Tavelic::Common
