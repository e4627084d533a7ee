/*
 * Runs the add-block hint over a real editor window and checks when its overlay and hand appear,
 * what ends it and what is saved then. The hint looks for an affordable item shortly after
 * opening; if there is none, it looks again on a block unlock or a vehicle change, and the first
 * block drag completes the step. Tests move time on with Seconds and raise the events directly on
 * the item classes and the controller, without pointer input. The last test checks the timing of
 * the hand's loop with no editor behind it.
 */
#include "game/UI/Windows/Tutorial/VehicleEditorAddBlockTutorialWindow.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/UI/Windows/Tutorial/TutorialHand.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorWindow.hpp"
#include "tests/game/UI/EditorScreensFixture.hpp"

namespace Tavelic::Haulstead::UI::Windows::Tutorial {
namespace {

using Static::BlockType;
using Static::WheelType;
using Testing::EditorScreensTest;
using VehicleEditor::VehicleEditorUIBlockItem;
using VehicleEditor::VehicleEditorUIItemBase;
using VehicleEditor::VehicleEditorUIWheelItem;
using VehicleEditor::VehicleEditorWindow;

// Spelled out rather than read from the constants, so a changed id fails the test instead of
// passing along with it.
constexpr const char* STEP = "vehicle_editor_add_block";

// One unlocked block and one unlocked wheel fill the panel: the tests count on the block being
// item 0 and the wheel item 1.
class AddBlockTutorialTest : public EditorScreensTest {
protected:
    AddBlockTutorialTest() {
        // The hand's fade and movement are tweens, which advance only while this system runs.
        runtime.AddSystem(std::make_unique<engine::TweenSystem>());
        storage->UnlockBlock(BlockType::Connector);
        storage->UnlockWheel(WheelType::Small);
        // A controller that never starts: only its vehicleChanged is used here.
        engine::SceneObject& o = engine::CreateSceneObject("VehicleEditorController");
        // Has to come before AddComponent, so that the controller is never on an active object.
        o.SetActive(false);
        controller = o.AddComponent<Core::VehicleEditor::VehicleEditorController>();
    }

    /// The editor window and then the hint, as the controller opens them.
    VehicleEditorAddBlockTutorialWindow* OpenEditorAndHint() {
        // The editor must be open before the hint looks for it. The callback also sets the pointer
        // that Item() follows, so Item() may be used only after this call.
        ui->Open<VehicleEditorWindow>(0, [&](VehicleEditorWindow* w) {
            editor = w;
            w->Initialize(controller);
        });
        return Open<VehicleEditorAddBlockTutorialWindow>();
    }
    // Rounds to whole frames: 0.15 s at 1/60 s is 9 frames. Plain truncation could drop a frame
    // when the quotient lands just below a whole number.
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }
    VehicleEditorUIItemBase* Item(std::size_t i) const { return editor->blocksPanel()->items()[i].Get(); }
    bool OverlayShown(VehicleEditorAddBlockTutorialWindow* hint) const { return hint->overlay()->activeInHierarchy(); }
    /// Where the hand's animation starts, in the hint's own units.
    static engine::Vector2 HandStartFor(VehicleEditorAddBlockTutorialWindow* hint, VehicleEditorUIItemBase* item) {
        // World position divided by the hint's scale gives hint units: 600 at a scale of 2 becomes
        // 300. The x scale serves both axes, so the scale has to be uniform.
        const float s = hint->transform().localScale().x;
        const engine::Vector3 p = item->transform().position();
        return {p.x / s, p.y / s};
    }

    Core::VehicleEditor::VehicleEditorController* controller = nullptr;
    VehicleEditorWindow* editor = nullptr;
};

TEST_F(AddBlockTutorialTest, AfterAMomentTheHandShowsTheFirstAffordableItemAndTheFirstBlockDragEndsTheHint) {
    // The base fixture prices every part at 10, so 100 makes both items affordable.
    storage->AddSoftCurrency(100);
    VehicleEditorAddBlockTutorialWindow* hint = OpenEditorAndHint();
    ASSERT_NE(hint, nullptr);
    // This wait and the next one bracket the delay: nothing at 0.2 s, shown by 0.35 s.
    Seconds(0.2f);
    EXPECT_FALSE(OverlayShown(hint));
    EXPECT_FALSE(hint->hand()->isShowing());
    Seconds(0.15f);
    EXPECT_EQ(hint->editorWindow(), editor);
    EXPECT_TRUE(OverlayShown(hint));
    EXPECT_TRUE(hint->hand()->isShowing());
    Seconds(0.3f);  // visible at the start point
    const engine::Vector2 start = HandStartFor(hint, Item(0));
    const engine::Vector2 at = hint->hand()->container()->anchoredPosition();
    // The hand appeared between 0.2 s and 0.35 s, so at 0.65 s it is 0.3 s to 0.45 s into its
    // loop. The fade-in is over and the movement has just begun: x is still within a unit of the
    // start while y has already grown.
    EXPECT_NEAR(at.x, start.x, 1.0f);
    EXPECT_GT(at.y, start.y);  // on its way up to the middle of the screen

    // A wheel leaves the hint up; the first block closes it, saved, once.
    VehicleEditorUIWheelItem::dragStarted.Raise(dynamic_cast<VehicleEditorUIWheelItem*>(Item(1)));
    EXPECT_FALSE(ui->Get<VehicleEditorAddBlockTutorialWindow>(0).empty());
    // The counter runs from the start of the test, so the check below uses the difference from
    // here.
    const int saves = store->setRequests;
    VehicleEditorUIBlockItem::dragStarted.Raise(dynamic_cast<VehicleEditorUIBlockItem*>(Item(0)));
    // A repeated drag must not save again, hence the difference of exactly 1.
    VehicleEditorUIBlockItem::dragStarted.Raise(dynamic_cast<VehicleEditorUIBlockItem*>(Item(0)));
    EXPECT_TRUE(storage->IsTutorialStepCompleted(STEP));
    EXPECT_EQ(store->setRequests - saves, 1);
    EXPECT_EQ(folder.Read("tutorial_completed_steps"), STEP);
    EXPECT_TRUE(ui->Get<VehicleEditorAddBlockTutorialWindow>(0).empty());
    Frames();
    // Closing the hint must leave the editor window open.
    EXPECT_EQ(ui->Get<VehicleEditorWindow>(0).size(), 1u);
}

TEST_F(AddBlockTutorialTest, WithNothingAffordableItWaitsForAnUnlockOrAVehicleChange) {
    VehicleEditorAddBlockTutorialWindow* hint = OpenEditorAndHint();
    // Past the delay, so the hint has already looked once. With a balance of 0 against a price of
    // 10 it found nothing and went on to wait.
    Seconds(0.5f);
    EXPECT_FALSE(OverlayShown(hint));
    EXPECT_FALSE(hint->hand()->isShowing());
    EXPECT_TRUE(hint->isWatching());

    storage->AddSoftCurrency(100);  // affordable now, but the hint only looks on its two events
    EXPECT_FALSE(OverlayShown(hint));
    storage->UnlockBlock(BlockType::Hub);
    EXPECT_TRUE(OverlayShown(hint));
    EXPECT_TRUE(hint->hand()->isShowing());

    // Every further vehicle change restarts the hand from the then first affordable item.
    ASSERT_TRUE(storage->SubtractSoftCurrency(100));
    storage->AddSoftCurrency(5);  // nothing affordable: the hand keeps going
    controller->vehicleChanged().Raise();
    EXPECT_TRUE(hint->hand()->isShowing());
    storage->AddSoftCurrency(95);
    controller->vehicleChanged().Raise();
    // The restarted hand is just finishing its 0.3 s fade-in, so it still stands at the start
    // point of the item.
    Seconds(0.3f);
    EXPECT_NEAR(hint->hand()->container()->anchoredPosition().x, HandStartFor(hint, Item(0)).x, 1.0f);

    const int saves = store->setRequests;
    VehicleEditorUIBlockItem::dragStarted.Raise(dynamic_cast<VehicleEditorUIBlockItem*>(Item(0)));
    EXPECT_EQ(store->setRequests - saves, 1);
    Frames();
    // A subscription left behind would call into a closed window on the next vehicle change.
    EXPECT_FALSE(controller->vehicleChanged().hasSubscribers());
    storage->UnlockBlock(BlockType::Claw);  // the closed hint no longer listens
}

TEST_F(AddBlockTutorialTest, WithoutAnEditorWindowTheHintNeverShows) {
    storage->AddSoftCurrency(100);
    VehicleEditorAddBlockTutorialWindow* hint = Open<VehicleEditorAddBlockTutorialWindow>();
    ASSERT_NE(hint, nullptr);
    // Much longer than the delay, so the hint has had its chance to look for an editor and has
    // given up, without subscribing to anything.
    Seconds(1.0f);
    EXPECT_FALSE(OverlayShown(hint));
    EXPECT_FALSE(hint->hand()->isShowing());
    EXPECT_FALSE(hint->isWatching());
    // The event is static and shared by all block items, so a leftover subscriber would carry over
    // into later tests.
    EXPECT_FALSE(VehicleEditorUIBlockItem::dragStarted.hasSubscribers());
}

// ---- The hand on its own -----------------------------------------------------------

TEST_F(AddBlockTutorialTest, OneLoopOfTheHandLasts2point1Seconds) {
    VehicleEditorAddBlockTutorialWindow* hint = Open<VehicleEditorAddBlockTutorialWindow>();
    Seconds(0.5f);  // no editor window: the hint stays out of the way
    TutorialHand* hand = hint->hand();
    engine::Image* picture = hand->hand();
    engine::RectTransform* container = hand->container();
    EXPECT_FLOAT_EQ(picture->color().a, 0.0f);

    // Only y differs, from 120 to 540, which puts the half-way point at 330.
    const engine::Vector2 start{300, 120}, end{300, 540};
    hand->Show(start, end);
    // The waits add up to one loop: 0.3 s fading in, 1.5 s moving, 0.3 s fading out, together 2.1
    // s or 126 frames. The second pass has no new Show call, so it proves that the loop repeats
    // and that its length does not drift.
    for (int loop = 0; loop < 2; ++loop) {
        SCOPED_TRACE(loop);
        Seconds(0.15f);  // fading in
        EXPECT_GT(picture->color().a, 0.3f);
        EXPECT_LT(picture->color().a, 0.95f);
        EXPECT_NEAR(container->anchoredPosition().y, start.y, 0.5f);
        Seconds(0.15f);
        EXPECT_NEAR(picture->color().a, 1.0f, 0.02f);
        Seconds(0.75f);  // half way, eased in and out
        // The tolerance is wide because the eased movement is fastest here: 420 units over 90
        // frames is already about 4.7 a frame on average.
        EXPECT_NEAR(container->anchoredPosition().y, (start.y + end.y) / 2, 15.0f);
        Seconds(0.75f);
        EXPECT_NEAR(container->anchoredPosition().y, end.y, 0.5f);
        EXPECT_NEAR(picture->color().a, 1.0f, 0.02f);
        Seconds(0.3f);
        EXPECT_NEAR(picture->color().a, 0.0f, 0.05f);
    }
    hand->Hide();
    EXPECT_FALSE(hand->isShowing());
    EXPECT_FLOAT_EQ(picture->color().a, 0.0f);
    // Hide must stop the animation as well as the picture; a loop still running would move the
    // container during the next second.
    const engine::Vector2 stopped = container->anchoredPosition();
    Seconds(1.0f);
    EXPECT_EQ(container->anchoredPosition(), stopped);
    EXPECT_FLOAT_EQ(picture->color().a, 0.0f);
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::Tutorial
