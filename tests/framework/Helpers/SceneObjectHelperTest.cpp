/*
 * Covers creating scene objects that carry a given behaviour, and the state machine base class
 * StatefulBehaviour. The creation tests check naming and survival across a scene load. The state
 * test records handlers and events in one list to pin their order.
 */
#include "framework/Helpers/SceneObjectHelper.hpp"

#include <gtest/gtest.h>

#include "framework/Common/StatefulBehaviour.hpp"

using namespace engine;
using Tavelic::Helpers::SceneObjectHelper;

namespace Tavelic::Testing {
// Sits in a named namespace on purpose of the check below: the object name must be the bare class
// name without its qualifiers.
class AudioLikeModule : public Behaviour {};
}  // namespace Tavelic::Testing

namespace {

using Tavelic::Testing::AudioLikeModule;

TEST(SceneObjectHelperTest, NamesObjectsAfterTheClassUnlessANameIsGiven) {
    Runtime runtime;
    EXPECT_EQ(SceneObjectHelper::Create<AudioLikeModule>()->name(), "AudioLikeModule");
    // An empty string that is passed in counts as a given name and does not fall back to the class
    // name.
    EXPECT_EQ(SceneObjectHelper::Create<AudioLikeModule>(std::string())->name(), "");
    EXPECT_EQ(SceneObjectHelper::Create<AudioLikeModule>("Named")->name(), "Named");
}

TEST(SceneObjectHelperTest, DontDestroyObjectsSurviveASceneLoad) {
    Runtime runtime;
    runtime.RegisterScene("Empty", [](Scene&, std::string&) { return true; });
    // A handle turns false once its object is destroyed, which a raw pointer could not tell.
    Handle<AudioLikeModule> kept(SceneObjectHelper::CreateDontDestroy<AudioLikeModule>());
    Handle<AudioLikeModule> lost(SceneObjectHelper::Create<AudioLikeModule>());
    runtime.LoadScene("Empty");
    runtime.Frame(0.016f);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(lost);
}

enum class Door { Closed, Open, Locked };

class DoorBehaviour : public Tavelic::Common::StatefulBehaviour<Door> {
public:
    using StatefulBehaviour::AddTransition;
    std::vector<Door> seenBySetState;
    // Records the request first, then passes it on; without the call to the base neither handler
    // nor event would run.
    void SetState(Door d) override {
        seenBySetState.push_back(d);
        StatefulBehaviour::SetState(d);
    }
};

TEST(StatefulBehaviourTest, VirtualSetStateRunsHandlerThenEventAndRefusesEmptyHandlers) {
    Runtime runtime;
    auto* door = CreateSceneObject("door").AddComponent<DoorBehaviour>();
    std::vector<std::string> order;
    door->AddTransition(Door::Open, [&] {
        order.push_back("enter open, previous " + std::to_string(static_cast<int>(door->previousState())));
    });
    // Open already has a handler, and the first one is kept: this text never appears in the
    // expected order.
    door->AddTransition(Door::Open, [&] { order.push_back("second handler"); });
    EXPECT_THROW(door->AddTransition(Door::Locked, {}), std::invalid_argument);
    door->stateChanged.Subscribe([&](Door d) { order.push_back("event " + std::to_string(static_cast<int>(d))); });
    Tavelic::Common::StatefulBehaviour<Door>& base = *door;
    (void)base;
    // The handler runs before the event and already sees Closed, value 0, as the previous state.
    // Moving on to Locked then makes Open the previous one.
    door->SetState(Door::Open);
    door->SetState(Door::Locked);  // no handler: still an event
    EXPECT_EQ(order, (std::vector<std::string>{"enter open, previous 0", "event 1", "event 2"}));
    EXPECT_EQ(door->previousState(), Door::Open);
    EXPECT_EQ(door->seenBySetState.size(), 2u);
}

}  // namespace
