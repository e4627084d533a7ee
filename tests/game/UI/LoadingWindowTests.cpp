/*
 * Checks the game's window registry against its templates, and the loading window's place above
 * other screens. The fixture loads the real registry, hands it to a UI module and binds that
 * module, much like the editor fixture but without player data or services. The press test feeds
 * mouse input frame by frame, first with the loading window open and then with it closed, and
 * counts what reaches a button underneath. The label test relies on no localization module being
 * bound.
 */
#include "game/UI/Windows/Loading/LoadingWindow.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"
#include "game/Constants.hpp"
#include "game/GameComponents.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"

namespace Tavelic::Haulstead::UI::Windows::Loading {
namespace {

using ::Tavelic::UI::UIModule;
using ::Tavelic::UI::Providers::LazyWindowsProvider;

/// The game's own window registry and templates.
class LoadingWindowTest : public ::testing::Test {
protected:
    LoadingWindowTest() {
        // Root and component registration come before LoadConfig, which needs both to find and
        // build the registry and its templates.
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        RegisterFrameworkComponents();
        RegisterGameComponents();
        ::Tavelic::UI::Testing::RegisterUIComponentsForTests();
        engine::Input::Reset();
        registry = engine::Assets::LoadConfig<LazyWindowsProvider>("Config/LazyWindowsProvider");
        ui = Helpers::SceneObjectHelper::CreateDontDestroy<UIModule>();
        GameContext::Bind<::Tavelic::UI::IUIModule>(ui);
        ui->Initialize(*registry);
    }
    ~LoadingWindowTest() override {
        // The bound UI module lives in the runtime, a member destroyed after this body, so the
        // binding goes first.
        GameContext::UnbindAll();
        engine::Input::Reset();
        engine::Assets::Clear();
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }

    engine::Runtime runtime;
    LazyWindowsProvider* registry = nullptr;
    UIModule* ui = nullptr;
};

TEST_F(LoadingWindowTest, EveryRegistryEntryNamesTheWindowClassOfItsTemplate) {
    // An empty registry would pass the loop below without checking anything.
    ASSERT_FALSE(registry->windows().empty());
    for (const auto& entry : registry->windows()) {
        SCOPED_TRACE(entry.id);
        auto source = entry.reference.Get();
        ASSERT_TRUE(source);
        // The first object of a template is its root, and the window component has to sit there
        // rather than on a child.
        const auto& root = source->records().objects.front();
        // Counted instead of stopping at the first hit, so a root with no window component fails
        // and so does one with two.
        int windows = 0;
        for (const auto& component : root.components)
            if (component.type->IsA<::Tavelic::UI::Windows::WindowBase>()) {
                ++windows;
                // IsA accepts any class derived from WindowBase; the comparison of names then
                // demands the exact class that the id promises.
                EXPECT_EQ(component.type->name, entry.id);
            }
        EXPECT_EQ(windows, 1);
    }
}

TEST_F(LoadingWindowTest, OpensOnTheLoadingStageAboveStageZeroAndTakesEveryPress) {
    // What a stage-0 window draws: a canvas at order 1 covered by a button.
    engine::SceneObject& below = engine::CreateSceneObject("Below");
    below.AddComponent<engine::Canvas>()->SetSortingOrder(1);
    engine::SceneObject& buttonObject = engine::CreateSceneObject("Button", &below.transform());
    auto* image = buttonObject.AddComponent<engine::Image>();
    // Anchors from corner to corner with no extra size stretch the image over the whole canvas, so
    // a press at the centre is sure to land on it.
    image->rectTransform().SetAnchors({0, 0}, {1, 1});
    image->rectTransform().SetSizeDelta({0, 0});
    int clicks = 0;
    buttonObject.AddComponent<engine::Button>()->onClick().Subscribe([&] { ++clicks; });

    LoadingWindow* loading = nullptr;
    ui->Open<LoadingWindow>(Constants::UI::Stages::LOADING, [&](LoadingWindow* w) { loading = w; });
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->sceneObject().name(), "LoadingWindow");
    ASSERT_NE(loading->canvas(), nullptr);
    // Far above the order 1 of the canvas below, so the loading window is drawn over it and hit
    // first.
    EXPECT_EQ(loading->canvas()->sortingOrder(), 9901);
    EXPECT_TRUE(loading->canvas()->isRootCanvas());
    EXPECT_TRUE(loading->isFocused());

    engine::EventSystem* events = engine::EventSystem::current();
    ASSERT_NE(events, nullptr);
    const engine::Vector2 centre(engine::Application::screenWidth() / 2.0f, engine::Application::screenHeight() / 2.0f);
    auto& input = engine::Input::mutableState();
    // Press and release go into separate frames, each opened by BeginFrame, so the event system
    // sees a complete click.
    input.BeginFrame();
    input.MouseMove(centre);
    input.MouseButtonDown(0);
    runtime.Frame(0.016f);
    input.BeginFrame();
    input.MouseButtonUp(0);
    runtime.Frame(0.016f);
    EXPECT_EQ(clicks, 0);
    // Zero clicks alone could also mean that the press missed everything; the raycast shows that
    // the loading canvas is what it hit.
    EXPECT_EQ(events->Raycast(centre).canvas.Get(), loading->canvas());

    // Closed, the screen below takes presses again.
    ui->Close<LoadingWindow>(Constants::UI::Stages::LOADING);
    // Lets the close take effect before the next press.
    runtime.Frame(0.016f);
    // The mouse has not moved since the first press, so this one lands on the same spot.
    input.BeginFrame();
    input.MouseButtonDown(0);
    runtime.Frame(0.016f);
    input.BeginFrame();
    input.MouseButtonUp(0);
    runtime.Frame(0.016f);
    // The same press now counts, which also proves that the button worked all along and was only
    // covered before.
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoadingWindowTest, TheLabelKeepsItsTextWithoutALocalizationModule) {
    LoadingWindow* loading = nullptr;
    ui->Open<LoadingWindow>(Constants::UI::Stages::LOADING, [&](LoadingWindow* w) { loading = w; });
    ASSERT_NE(loading, nullptr);
    // A frame passes first, so that anything that would replace the template's text has had the
    // chance to do so.
    runtime.Frame(0.016f);
    auto* label = loading->sceneObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Loading…");
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Loading
