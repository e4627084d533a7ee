/*
 * Loads a window template from the test data folder, instantiates it and checks that the
 * components carry the values and references written in the template. The checks cover numbers,
 * colours, enum values and links between objects, and also that the layout has already been
 * applied.
 */
#include "engine/ui/UIComponents.hpp"

#include <gtest/gtest.h>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/ui/UITestSupport.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/PhysicsRaycaster.hpp"
#include "engine/ui/events/ScrollRect.hpp"
#include "engine/ui/graphics/CanvasGroup.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/LayoutGroup.hpp"

namespace engine::testing {
namespace {

class UIComponentsTest : public UITest {
protected:
    // Registration comes before any template is loaded, so that the UI components named in it can
    // be created.
    void SetUp() override {
        RegisterUIComponents();
        RegisterUIComponents();  // again is harmless
        Assets::SetRoot(std::string(HAULSTEAD_TEST_DATA) + "/ui");
    }
    // The asset root is shared by the whole process, so it goes back to the default for later
    // tests.
    void TearDown() override { Assets::SetRoot(std::string(Assets::DEFAULT_ROOT)); }
};

TEST_F(UIComponentsTest, AWindowTemplateLoadsWithItsFieldsAndReferences) {
    SceneObject& window = Instantiate(*Assets::LoadTemplate("Templates/Window"));
    auto* canvas = window.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), 7);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);  // 600 / 1200, matching the height
    EXPECT_FLOAT_EQ(window.GetComponent<CanvasGroup>()->alpha(), 0.5f);

    SceneObject& play = window.transform().Find("Play")->sceneObject();
    auto* button = play.GetComponent<Button>();
    // The reference must resolve to the Image of this very instance, which is why pointers are
    // compared and not values.
    EXPECT_EQ(button->targetGraphic(), play.GetComponent<Image>());
    // Colour channels are bytes scaled to 0 to 1, so 128 becomes 128 / 255, slightly above 0.5.
    EXPECT_EQ(button->colors().pressedColor, (Color{128.0f / 255, 128.0f / 255, 128.0f / 255, 1}));
    EXPECT_EQ(play.GetComponent<Image>()->type(), Image::Type::Sliced);

    SceneObject& list = window.transform().Find("List")->sceneObject();
    auto* scroll = list.GetComponent<ScrollRect>();
    // Find returns a plain Transform; the cast gives null if the template did not make this object
    // a RectTransform.
    auto* content = dynamic_cast<RectTransform*>(window.transform().Find("List/Content"));
    EXPECT_EQ(scroll->content(), content);
    EXPECT_FALSE(scroll->vertical());
    EXPECT_EQ(scroll->movementType(), ScrollRect::MovementType::Clamped);
    // The row's fitter sized the content from its two items at once.
    EXPECT_FLOAT_EQ(content->rect().width, 10 + 100 + 5 + 100 + 10);

    SceneObject& cells = window.transform().Find("Cells")->sceneObject();
    EXPECT_EQ(cells.GetComponent<GridLayoutGroup>()->constraintCount(), 3);
    EXPECT_EQ(cells.GetComponent<Text>()->fontStyle(), FontStyle::Bold);
    EXPECT_EQ(cells.GetComponent<Text>()->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(cells.GetComponent<PhysicsRaycaster>()->eventMask(), 5);
}

}  // namespace
}  // namespace engine::testing
