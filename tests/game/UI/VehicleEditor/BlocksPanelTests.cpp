/*
 * Builds the vehicle editor's parts panel from the game's own templates and balance data and
 * checks how its items react to drags, menus and balance changes. Build unlocks parts in the
 * storage, sets the balance, instantiates the host template and runs one frame; after that the
 * tests call the items' pointer handlers directly or press the menu buttons. Results come back
 * through events that belong to the item classes, so each test counts them with its own scoped
 * listeners. Storage, configs and input are shared through global state, which the fixture sets up
 * and clears around every test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/assets/References.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UIComponents.hpp"
#include "engine/ui/events/Button.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/RectTransform.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "game/GameAssets/GameAssetsProvider.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/UI/Windows/VehicleEditor/BlocksPanel.hpp"
#include "game/UI/Windows/VehicleEditor/ExtraMenu.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIRemover.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIWheelItem.hpp"
#include "tests/game/GameData/PlayerDataFolder.hpp"
#include "tests/game/Vehicles/RealVehicle.hpp"

namespace Tavelic::Haulstead::UI::Windows::VehicleEditor {
namespace {

using Static::BlockType;
using Static::WheelType;

/// A canvas holding the panel with the game's slot and item templates.
constexpr const char* HOST = R"({"objects": [
  {"id": 1, "name": "Host", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "fields": {"_uiScaleMode": 1, "_referenceResolution": [1920, 1080], "_matchWidthOrHeight": 0.5}},
    {"type": "BlocksPanel", "fields": {
      "_slotTemplate": {"template": "Templates/UI/VehicleEditor/Slot"},
      "_blockItemItemTemplate": {"template": "Templates/UI/VehicleEditor/BlockItem"},
      "_wheelItemItemTemplate": {"template": "Templates/UI/VehicleEditor/WheelItem"},
      "_container": {"object": 2}}}]},
  {"id": 2, "name": "Content", "layer": "UI", "parent": 1, "components": [
    {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0], "_sizeDelta": [1800, 220]}},
    {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 20}}]}
]})";

class BlocksPanelTest : public ::testing::Test {
protected:
    // The order matters: component types and templates are made known first, then the configs are
    // loaded, and the providers and the storage are bound before Build creates a panel.
    BlocksPanelTest() {
        ::Tavelic::Haulstead::Vehicles::Testing::UseGameTemplates();
        // The templates name their components by strings such as "BlocksPanel", so the types have
        // to be registered before a template is instantiated.
        engine::RegisterUIComponents();
        RegisterFrameworkComponents();
        RegisterGameConfigAssets();
        // The input state is global, so a button held by an earlier test would otherwise carry
        // over into this one.
        engine::Input::mutableState().Clear();
        // The host templates go into a folder beside the player's data and not inside it, so the
        // storage does not meet files it did not write.
        hostFolder = folder.path() + "/../host";
        std::filesystem::create_directories(hostFolder + "/Tests");
        std::ofstream(hostFolder + "/Tests/BlocksPanelHost.template.json") << HOST;
        // Makes the written file reachable as "Tests/BlocksPanelHost", the path that Build loads.
        engine::Assets::AddSearchRoot(hostFolder);

        balance = engine::Assets::LoadConfig<GameBalance::GameBalanceProvider>("Config/GameBalanceProvider");
        icons = engine::Assets::LoadConfig<GameAssets::GameAssetsProvider>("Config/GameAssetsProvider");
        GameContext::Bind<GameBalance::GameBalanceProvider>(balance);
        GameContext::Bind<GameAssets::GameAssetsProvider>(icons);
        storage = folder.Load();
        // The context receives a plain pointer; the fixture's unique_ptr stays the owner.
        GameContext::Bind<GameData::GameDataStorage>(storage.get());
    }
    // Undoes the global setup. The body runs before the members are destroyed, so the storage is
    // unbound while it is still alive.
    ~BlocksPanelTest() override {
        engine::Input::mutableState().Clear();
        GameContext::UnbindAll();
        engine::Assets::ClearSearchRoots();
        ::Tavelic::Haulstead::Vehicles::Testing::StopUsingGameTemplates();
    }

    /// Unlocks exactly these parts, sets the balance and builds the panel.
    BlocksPanel* Build(std::vector<BlockType> blocks, std::vector<WheelType> wheels, int softCurrency) {
        // Parts that the first launch already unlocked are skipped, so the panel can hold more
        // than the listed parts. New ones are unlocked in the order given, which is the order the
        // panel must show.
        for (BlockType t : blocks)
            if (!storage->IsBlockUnlocked(t)) storage->UnlockBlock(t);
        for (WheelType t : wheels)
            if (!storage->IsWheelUnlocked(t)) storage->UnlockWheel(t);
        SetBalance(softCurrency);
        engine::SceneObject& host =
            engine::Instantiate(*engine::TemplateRef<BlocksPanel>::Load("Tests/BlocksPanelHost"));
        panel = host.GetComponent<BlocksPanel>();
        // The panel is initialized by hand because no window is there to do it; the frame after it
        // lets the new objects start and the layout settle.
        panel->Initialize();
        runtime.Frame(1.0f / 60);
        return panel;
    }
    // Reaches the value through the same additions and subtractions the game uses, so the panel
    // hears of it as of any other change. From 100 to 60 the delta is -40 and 40 is subtracted;
    // with an equal value nothing is called.
    void SetBalance(int value) {
        const int delta = value - storage->softCurrency();
        if (delta > 0) storage->AddSoftCurrency(delta);
        if (delta < 0) storage->SubtractSoftCurrency(-delta);
    }
    // Finds the live item of a type, or null if the panel has none. It reads the panel that Build
    // stored, so Build must have run.
    VehicleEditorUIBlockItem* BlockItem(BlockType t) const {
        for (const auto& item : panel->blocks())
            if (item && item->blockType() == t) return item.Get();
        return nullptr;
    }
    // Only the movement is filled in, since the direction is what these tests vary. Callers keep
    // the result in a variable because the handlers take the event by reference and may change it.
    static engine::PointerEventData Drag(float dx, float dy) {
        engine::PointerEventData e;
        e.delta = {dx, dy};
        return e;
    }

    GameData::Testing::PlayerDataFolder folder;
    std::string hostFolder;
    GameBalance::GameBalanceProvider* balance = nullptr;
    GameAssets::GameAssetsProvider* icons = nullptr;
    std::unique_ptr<GameData::GameDataStorage> storage;
    // Set by Build and null until then.
    BlocksPanel* panel = nullptr;
    // Declared last and so destroyed first, while the storage and the player's folder still exist.
    engine::Runtime runtime;
};

TEST_F(BlocksPanelTest, ListsBlocksInUnlockOrderThenWheelsWithTheirIconsAndPrices) {
    // The first launch holds Hub, Connector and the small wheel already.
    Build({BlockType::Hub, BlockType::Connector, BlockType::Bend90, BlockType::Spacer},
          {WheelType::Small, WheelType::Big}, 100);
    // The expected count comes from the storage and not from the arguments of Build, because the
    // first launch adds parts of its own.
    ASSERT_EQ(panel->items().size(), storage->unlockedBlocks().size() + storage->unlockedWheels().size());
    // One index runs through both loops, so the wheels are expected exactly where the blocks end.
    std::size_t i = 0;
    for (BlockType t : storage->unlockedBlocks()) {
        // The panel keeps all items in one list, so the cast also proves that a block item, not a
        // wheel item, stands at this place.
        auto* item = dynamic_cast<VehicleEditorUIBlockItem*>(panel->items()[i++].Get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->blockType(), t);
        EXPECT_EQ(item->cost(), balance->GetBlockCost(t));
        EXPECT_EQ(item->costText()->text(), std::to_string(balance->GetBlockCost(t)));
        EXPECT_NE(item->icon()->sprite(), nullptr);
        // Each item sits in a slot of its own under the panel's content.
        EXPECT_EQ(item->transform().parent()->parent()->sceneObject().name(), "Content");
    }
    for (WheelType t : storage->unlockedWheels()) {
        auto* item = dynamic_cast<VehicleEditorUIWheelItem*>(panel->items()[i++].Get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->wheelType(), t);
        EXPECT_EQ(item->cost(), balance->GetWheelCost(t));
    }
}

// Tests both sides of the limit: a balance equal to the price is enough, and one coin less is not.
// The price is read from the balance data, so the test holds when the price is changed there.
TEST_F(BlocksPanelTest, CanBuyAndTheCostColourFollowTheBalance) {
    const int price = balance->GetBlockCost(BlockType::Connector);
    Build({BlockType::Connector}, {}, price);
    VehicleEditorUIBlockItem* item = BlockItem(BlockType::Connector);
    const engine::Color affordable = item->costText()->color();
    EXPECT_TRUE(item->canBuy());

    int taken = 0;
    engine::ScopedConnection counter(VehicleEditorUIBlockItem::dragStarted,
                                     [&](VehicleEditorUIBlockItem*) { ++taken; });
    SetBalance(price - 1);
    EXPECT_FALSE(item->canBuy());
    // The colour is compared with the one seen while the part was affordable, so no particular
    // shade is fixed here.
    EXPECT_NE(item->costText()->color(), affordable);
    auto up = Drag(0, 30);
    item->OnBeginDrag(up);
    EXPECT_EQ(taken, 0);  // unaffordable: an outward drag takes nothing

    SetBalance(price);
    EXPECT_TRUE(item->canBuy());
    EXPECT_EQ(item->costText()->color(), affordable);
    // The same event that took nothing a moment ago now takes the part, so the balance alone
    // decided.
    item->OnBeginDrag(up);
    EXPECT_EQ(taken, 1);
}

// A first movement and whether it must scroll the panel; if not, it must take the part.
struct DirectionCase {
    float dx, dy;
    bool sideways;
};

class DragDirectionTest : public BlocksPanelTest, public ::testing::WithParamInterface<DirectionCase> {};

// Sends the same movement to every item, blocks and wheels alike. Each must raise exactly one kind
// of event, so the count of one kind equals the number of items and the other stays 0.
TEST_P(DragDirectionTest, TheFirstMovementDecidesBetweenScrollingAndTaking) {
    // The balance must cover every item, because a part that cannot be paid for raises no take and
    // the sums below would fall short.
    Build({BlockType::Connector}, {WheelType::Small}, 1000);
    int sideways = 0, blocks = 0, wheels = 0;
    engine::ScopedConnection a(VehicleEditorUIItemBase::horizontalDragStarted,
                               [&](VehicleEditorUIItemBase*, engine::PointerEventData&) { ++sideways; });
    engine::ScopedConnection b(VehicleEditorUIBlockItem::dragStarted, [&](VehicleEditorUIBlockItem*) { ++blocks; });
    engine::ScopedConnection c(VehicleEditorUIWheelItem::dragStarted, [&](VehicleEditorUIWheelItem*) { ++wheels; });
    for (const auto& item : panel->items()) {
        auto e = Drag(GetParam().dx, GetParam().dy);
        item->OnBeginDrag(e);
    }
    const int items = static_cast<int>(panel->items().size());
    EXPECT_EQ(sideways, GetParam().sideways ? items : 0);
    EXPECT_EQ(blocks + wheels, GetParam().sideways ? 0 : items);
}

// A movement scrolls only if its horizontal part is strictly larger, whatever the signs: for (-40,
// 39) 40 > 39 scrolls, while the tie (20, 20) takes the part. Downward movements such as (3, -40)
// take it too.
INSTANTIATE_TEST_SUITE_P(Directions, DragDirectionTest,
                         ::testing::Values(DirectionCase{40, 5, true}, DirectionCase{-40, 39, true},
                                           DirectionCase{5, 40, false}, DirectionCase{3, -40, false},
                                           DirectionCase{20, 20, false}, DirectionCase{-20, -20, false}));

// Scrolling must not depend on money, or a player without coins could not reach the parts further
// along.
TEST_F(BlocksPanelTest, AnUnaffordableItemStillScrollsAndEveryDragStepIsForwarded) {
    Build({BlockType::Connector}, {}, 0);
    VehicleEditorUIBlockItem* item = BlockItem(BlockType::Connector);
    ASSERT_FALSE(item->canBuy());
    int sideways = 0, steps = 0, ends = 0;
    engine::ScopedConnection a(VehicleEditorUIItemBase::horizontalDragStarted,
                               [&](VehicleEditorUIItemBase* from, engine::PointerEventData&) {
                                   EXPECT_EQ(from, item);
                                   ++sideways;
                               });
    engine::ScopedConnection b(VehicleEditorUIItemBase::dragging,
                               [&](VehicleEditorUIItemBase*, engine::PointerEventData&) { ++steps; });
    engine::ScopedConnection c(VehicleEditorUIItemBase::dragEnded,
                               [&](VehicleEditorUIItemBase*, engine::PointerEventData&) { ++ends; });
    // The steps reuse one sideways event: one begin, two moves and one end must arrive as the same
    // numbers, with none merged or dropped.
    auto e = Drag(-50, 4);
    item->OnBeginDrag(e);
    item->OnDrag(e);
    item->OnDrag(e);
    item->OnEndDrag(e);
    EXPECT_EQ(sideways, 1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ends, 1);
}

// What the extra menu must offer for a block type. The flip value has no effect where there is no
// menu, because the test returns before it reads it.
struct MenuCase {
    BlockType type;
    bool menu, flip;
};

class ExtraMenuOfferTest : public BlocksPanelTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ExtraMenuOfferTest, EachTypeOffersWhatItsPlacedBlockCanDo) {
    Build({GetParam().type}, {}, 1000);
    VehicleEditorUIBlockItem* item = BlockItem(GetParam().type);
    ASSERT_NE(item, nullptr);
    ExtraMenu* menu = item->extraMenu();
    // Types that cannot be turned have no menu object at all, so the check is on the pointer and
    // the rest is skipped for them.
    ASSERT_EQ(menu != nullptr, GetParam().menu);
    if (!menu) return;
    EXPECT_TRUE(menu->rotateButton()->sceneObject().activeSelf());
    EXPECT_EQ(menu->flipButton()->sceneObject().activeSelf(), GetParam().flip);
    EXPECT_FALSE(menu->isOpened());  // every menu starts closed
    // The menu belongs to the slot, beside the item.
    EXPECT_EQ(menu->transform().parent(), item->transform().parent());
}

// The cases cover all three outcomes: no menu for the hub, rotation alone for the connector, the
// T-connector and the servo, and rotation with flip for the claw, the 30 degree connector and the
// bends.
INSTANTIATE_TEST_SUITE_P(
    Types, ExtraMenuOfferTest,
    ::testing::Values(MenuCase{BlockType::Hub, false, false}, MenuCase{BlockType::Connector, true, false},
                      MenuCase{BlockType::Claw, true, true}, MenuCase{BlockType::Connector30, true, true},
                      MenuCase{BlockType::TConnector, true, false}, MenuCase{BlockType::Bend30, true, true},
                      MenuCase{BlockType::Bend90, true, true}, MenuCase{BlockType::Servo, true, false}));

// Works on the icon's own transform, where the menu's choices become visible, and checks it
// together with the item's stored rotation and flip so that the two cannot drift apart.
TEST_F(BlocksPanelTest, RotateAndFlipTurnTheIconAndAreCopiedByEveryTake) {
    Build({BlockType::Bend90}, {}, 1000);
    VehicleEditorUIBlockItem* item = BlockItem(BlockType::Bend90);
    ExtraMenu* menu = item->extraMenu();
    auto* iconRect = dynamic_cast<engine::RectTransform*>(&item->icon()->transform());
    ASSERT_NE(iconRect, nullptr);
    menu->openButton()->Press();
    ASSERT_TRUE(menu->isOpened());

    // Four presses make a full turn, so the count must wrap from 3 back to 0 and not reach 4.
    for (int expected : {1, 2, 3, 0}) {
        menu->rotateButton()->Press();
        EXPECT_EQ(item->rotation(), expected);
        const float z = iconRect->localEulerAngles().z;
        // Each step turns the icon a quarter clockwise, which is a negative angle: rotation 1
        // gives 360 - 90 = 270, rotation 2 gives 180 and rotation 3 gives 90. Rotation 0 is set
        // apart because the formula would give 360.
        const float want = expected == 0 ? 0.0f : 360.0f - 90.0f * static_cast<float>(expected);
        // The angle may be reported as -90 or as 270; adding 360 and taking the remainder makes
        // both 270.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), want, 0.01f) << expected;
    }
    menu->flipButton()->Press();
    EXPECT_TRUE(item->isFlipped());
    // Flipping mirrors the icon vertically through a scale of -1, and a second press must restore
    // it exactly.
    EXPECT_EQ(iconRect->localScale().y, -1.0f);
    menu->flipButton()->Press();
    EXPECT_FALSE(item->isFlipped());
    EXPECT_EQ(iconRect->localScale().y, 1.0f);
    EXPECT_TRUE(menu->isOpened());  // the buttons leave it open
    menu->closeButton()->Press();
    EXPECT_FALSE(menu->isOpened());
}

// The dragged item is a third one whose own menu was never opened, so the closing has to reach
// across items.
TEST_F(BlocksPanelTest, ADragOnAnyItemClosesEveryOpenMenu) {
    Build({BlockType::Connector, BlockType::Bend90, BlockType::Spacer}, {}, 1000);
    ExtraMenu* a = BlockItem(BlockType::Connector)->extraMenu();
    ExtraMenu* b = BlockItem(BlockType::Bend90)->extraMenu();
    a->openButton()->Press();
    b->openButton()->Press();
    ASSERT_TRUE(a->isOpened() && b->isOpened());
    auto e = Drag(40, 0);
    BlockItem(BlockType::Spacer)->OnBeginDrag(e);
    EXPECT_FALSE(a->isOpened());
    EXPECT_FALSE(b->isOpened());

    // A take closes them too, its own item's first.
    b->openButton()->Press();
    auto up = Drag(0, 40);
    BlockItem(BlockType::Bend90)->OnBeginDrag(up);
    EXPECT_FALSE(b->isOpened());
}

// Goes through the input state and a full frame instead of a handler, because a press outside the
// UI reaches no item.
TEST_F(BlocksPanelTest, APressOutsideTheUIClosesAnOpenMenu) {
    Build({BlockType::Connector}, {}, 1000);
    ExtraMenu* menu = BlockItem(BlockType::Connector)->extraMenu();
    menu->openButton()->Press();
    auto& input = engine::Input::mutableState();
    // Begins a new input frame, so the press below counts as fresh in the frame that follows.
    input.BeginFrame();
    input.MouseMove({1200, 900});  // above the panel's strip: no UI there
    input.MouseButtonDown(0);
    runtime.Frame(1.0f / 60);
    EXPECT_FALSE(menu->isOpened());
}

// The remover costs nothing and is not a part, so it stands alone here without a panel. Its tool
// starts on the press itself, before any movement gives a direction.
TEST_F(BlocksPanelTest, TheRemoverItemStartsOnThePressAndHidesItsPictureUntilRelease) {
    // Written into the host folder, which is already a search root, so it can be loaded at once.
    std::ofstream(hostFolder + "/Tests/RemoverHost.template.json") << R"({"objects": [
      {"id": 1, "name": "Remover", "layer": "UI", "components": [{"type": "RectTransform"},
        {"type": "VehicleEditorUIRemover", "fields": {"_view": {"object": 2}}}]},
      {"id": 2, "name": "View", "layer": "UI", "parent": 1, "components": [{"type": "RectTransform"}]}
    ]})";
    auto* remover = engine::Instantiate(engine::TemplateRef<VehicleEditorUIRemover>::Load("Tests/RemoverHost"));
    ASSERT_NE(remover->view(), nullptr);
    int started = 0, sideways = 0;
    engine::ScopedConnection c(VehicleEditorUIRemover::dragStarted, [&](VehicleEditorUIRemover* r) {
        EXPECT_FALSE(r->view()->activeSelf());  // hidden before the tool starts
        ++started;
    });
    engine::ScopedConnection d(VehicleEditorUIItemBase::horizontalDragStarted,
                               [&](VehicleEditorUIItemBase*, engine::PointerEventData&) { ++sideways; });
    engine::PointerEventData e;
    remover->OnPointerDown(e);
    EXPECT_EQ(started, 1);
    // A vertical drag fires nothing more; a sideways one is announced (the window ignores it).
    auto up = Drag(0, 40);
    remover->OnBeginDrag(up);
    EXPECT_EQ(started, 1);
    // The release brings the picture back, even though the drag before it was a vertical one.
    remover->OnPointerUp(e);
    EXPECT_TRUE(remover->view()->activeSelf());
    auto side = Drag(40, 0);
    remover->OnBeginDrag(side);
    // Only the sideways drag was announced: the vertical one before it left this count at 0, and
    // neither of them started the tool again.
    EXPECT_EQ(sideways, 1);
    EXPECT_EQ(started, 1);
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Windows::VehicleEditor
