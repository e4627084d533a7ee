/*
 * Checks that ButtonSound plays "click" on each press of its button. It has to stay silent when
 * the button is not interactable, when no audio module was bound at creation, and after the
 * component is destroyed.
 */
#include "game/UI/Components/ButtonSound.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/ui/events/Button.hpp"
#include "framework/Common/GameContext.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"

namespace Tavelic::Haulstead::UI::Components {
namespace {

class ButtonSoundTest : public ::testing::Test {
protected:
    // The bindings live outside the fixture, while the bound audio module is one of its members,
    // so they are removed before the members are destroyed.
    ~ButtonSoundTest() override { GameContext::UnbindAll(); }

    // Bind the audio module before calling this, as the sound component fetches it on creation.
    engine::Button* MakeButton() {
        engine::SceneObject& o = engine::CreateSceneObject("button");
        auto* button = o.AddComponent<engine::Button>();
        o.AddComponent<ButtonSound>();
        return button;
    }

    engine::Runtime runtime;
    ::Tavelic::UI::Testing::FakeAudioModule audio;
};

TEST_F(ButtonSoundTest, EveryClickPlaysTheClickSound) {
    GameContext::Bind<Audio::IAudioModule>(&audio);
    engine::Button* button = MakeButton();
    button->Press();
    button->Press();
    EXPECT_EQ(audio.playedSounds, (std::vector<std::string>{"click", "click"}));
}

TEST_F(ButtonSoundTest, ANonInteractableButtonStaysSilent) {
    GameContext::Bind<Audio::IAudioModule>(&audio);
    engine::Button* button = MakeButton();
    button->SetInteractable(false);
    button->Press();
    EXPECT_TRUE(audio.playedSounds.empty());
}

TEST_F(ButtonSoundTest, WithoutAnAudioModuleAClickIsHarmless) {
    engine::Button* button = MakeButton();
    GameContext::Bind<Audio::IAudioModule>(&audio);  // too late: fetched on creation
    button->Press();
    EXPECT_TRUE(audio.playedSounds.empty());
}

TEST_F(ButtonSoundTest, AButtonThatOutlivesItsSoundNoLongerCallsIt) {
    GameContext::Bind<Audio::IAudioModule>(&audio);
    engine::Button* button = MakeButton();
    // Destroys the component at once while the button lives on, so the press right after it tests
    // a button whose sound is already gone.
    engine::DestroyImmediate(*button->sceneObject().GetComponent<ButtonSound>());
    button->Press();
    EXPECT_TRUE(audio.playedSounds.empty());
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Components
