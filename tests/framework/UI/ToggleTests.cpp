/*
 * Builds a toggle from a JSON template in a scratch asset folder and checks that its state, its
 * drawing and its change reports agree. The fixture registers the component types, instantiates
 * the template and records reported values in a vector. Tests then drive the toggle through
 * SetEnabled or by pressing its button, and compare the vector, the knob position and the
 * background colour.
 */
#include "framework/UI/Components/Toggle.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "framework/FrameworkComponents.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"

namespace Tavelic::UI::Components {
namespace {

using engine::Color;
using engine::Vector2;

// References go by id: component 12 is the button, component 11 the image and object 2 the knob.
const char* const TOGGLE_TEMPLATE = R"({"objects": [
  {"id": 1, "name": "Toggle", "components": [
    {"type": "Image", "id": 11, "fields": {"_color": [1, 1, 1, 1]}},
    {"type": "Button", "id": 12},
    {"type": "Toggle", "fields": {
      "_button": {"component": 12}, "_knob": {"object": 2}, "_background": {"component": 11},
      "_enabledKnobPosition": [30, 0], "_disabledKnobPosition": [-30, 0],
      "_enabledBackgroundColor": [0, 1, 0, 1], "_disabledBackgroundColor": [0.5, 0.5, 0.5, 1]}}]},
  {"id": 2, "name": "Knob", "parent": 1, "components": [{"type": "RectTransform"}]}]})";

// These must equal the two background colours in the template, since ExpectShows compares against
// them.
const Color ON{0, 1, 0, 1};
const Color OFF{0.5f, 0.5f, 0.5f, 1};

/// A toggle copied from a template, as windows hold them, with every change
/// it reports.
class ToggleTest : public ::testing::Test {
protected:
    ToggleTest() {
        // Both registrations come before instantiation, which has to turn the template's type
        // names into components.
        RegisterFrameworkComponents();
        Testing::RegisterUIComponentsForTests();
        assets.Write("Templates/Toggle.template.json", TOGGLE_TEMPLATE);
        engine::SceneObject& root = engine::Instantiate(*engine::Assets::LoadTemplate("Templates/Toggle"));
        toggle = root.GetComponent<Toggle>();
        button = root.GetComponent<engine::Button>();
        background = root.GetComponent<engine::Image>();
        knob = dynamic_cast<engine::RectTransform*>(root.transform().GetChild(0));
        // Subscribed after instantiation, so the list holds changes made by the test itself.
        toggle->changed().Subscribe([this](bool value) { changes.push_back(value); });
    }
    ~ToggleTest() override { engine::Assets::Clear(); }

    void ExpectShows(bool on) const {
        EXPECT_EQ(knob->anchoredPosition(), on ? Vector2(30, 0) : Vector2(-30, 0));
        EXPECT_EQ(background->color(), on ? ON : OFF);
    }

    // Declared first, so it exists before the scene objects are made and is destroyed after the
    // scratch folder.
    engine::Runtime runtime;
    Testing::ScratchAssets assets;
    Toggle* toggle = nullptr;
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::RectTransform* knob = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleTest, StartsOffAndShowsItFromCreation) {
    ASSERT_NE(knob, nullptr);
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isInteractable());
    ExpectShows(false);
}

TEST_F(ToggleTest, SetEnabledSwitchesOnceAndRedraws) {
    toggle->SetEnabled(true);
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isEnabled());
    ExpectShows(true);
    // The state is already on, so no second report is added.
    toggle->SetEnabled(true);
    EXPECT_EQ(changes, std::vector<bool>{true});
    toggle->SetEnabled(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    ExpectShows(false);
}

TEST_F(ToggleTest, EachClickFlipsTheState) {
    button->Press();
    ExpectShows(true);
    button->Press();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    ExpectShows(false);
}

TEST_F(ToggleTest, ANonInteractableToggleIgnoresClicksButNotCode) {
    toggle->SetInteractable(false);
    EXPECT_FALSE(toggle->isInteractable());
    EXPECT_FALSE(button->interactable());
    button->Press();
    EXPECT_TRUE(changes.empty());
    // Code can still switch it on while clicks are ignored, so the later press flips on to off and
    // reports false.
    toggle->SetEnabled(true);
    EXPECT_EQ(changes, std::vector<bool>{true});
    toggle->SetInteractable(true);
    button->Press();
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Tavelic::UI::Components
