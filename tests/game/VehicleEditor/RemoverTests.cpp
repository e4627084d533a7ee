/*
 * Checks the editor's remover tool on the starter vehicle, from taking it through dragging to
 * release. Dragging marks a wheel or a block with the branch behind it, and releasing removes what
 * is marked, refunds it, announces the change and saves. Each test starts the controller first,
 * since the vehicle and the helpers that look up its parts depend on it. Results are read from the
 * vehicle, the soft currency, the change event and the stored text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/Core/VehicleEditor/Remover.hpp"
#include "game/Core/VehicleTree/VehicleTreeHelper.hpp"
#include "game/GameBalance/BlockPrice.hpp"
#include "game/GameBalance/WheelPrice.hpp"
#include "tests/game/VehicleEditor/EditorFixture.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor::Testing {
namespace {

using Static::BlockType;
using Static::WheelType;

// Drops z, because the drag helpers take points in the plane of the vehicle.
engine::Vector2 XY(engine::Vector3 v) { return {v.x, v.y}; }

// Builds the tree from the base block and serializes it, which gives the same text the editor
// stores. Comparing it with StoredVehicle() shows whether the file matches the vehicle on screen.
std::string Text(const VehicleController& v) {
    VehicleTree::VehicleTreeHelper::BlockList visited;
    auto tree = VehicleTree::VehicleTreeHelper::Build(v.baseBlock(), visited);
    return VehicleTree::VehicleTreeHelper::Serialize(*tree).Serialize();
}

class RemoverTest : public EditorTest {
protected:
    // The starter: Hub 2 - Connector 1 - Base 0 - Connector 3 - Hub 4,
    // wheel 0 under Hub 2 and wheel 1 under Hub 4.
    BlockBase* Block(int id) const { return RV::BlockWithId(&vehicle(), id); }
    // The block must still be on the vehicle, since the lookup result is dereferenced at once.
    // Take the position before removing the part.
    engine::Vector2 At(int id) const { return XY(Block(id)->transform().position()); }
    // Skips handles whose wheel is gone and returns null when no wheel has the id.
    WheelBase* Wheel(int id) const {
        for (const auto& w : vehicle().wheels())
            if (w && w->id() == id) return w.Get();
        return nullptr;
    }

    /// Takes the remover at from, drags it over at and releases it there.
    void RemoveAt(engine::Vector2 from, engine::Vector2 at) {
        // A failed ASSERT leaves only this helper, not the calling test. The drag runs a frame of
        // its own, so the part is marked before the release.
        ASSERT_NE(TakeRemover(from), nullptr);
        DragTo(at);
        Release();
    }

    int changes = 0;
    // Call it after Start(), which creates the controller that it subscribes to.
    void CountChanges() {
        controller->vehicleChanged().Subscribe([this] { ++changes; });
    }
};

TEST_F(RemoverTest, ABranchThatDoesNotHoldTheBaseGoesWithItsWheelsForAFullRefund) {
    Start();
    CountChanges();
    const int before = storage->softCurrency();
    // Handles turn false once their object is destroyed, so they can be tested after the removal,
    // when raw pointers would dangle.
    engine::Handle<BlockBase> connector(Block(1)), hub(Block(2));
    engine::Handle<WheelBase> wheel(Wheel(0));

    ASSERT_NE(TakeRemover({8, 8}), nullptr);
    DragTo(At(1));
    // Marked: the Connector and what hangs only on it; the Base side stays.
    EXPECT_EQ(controller->removerSelectedBlock(), connector.Get());
    ASSERT_NE(controller->removerVehicleTree(), nullptr);
    // The tree is rooted at the Connector, and its single child is Hub 2. The Base is also joined
    // to the Connector but must not appear, or the whole vehicle would go.
    ASSERT_EQ(controller->removerVehicleTree()->children().size(), 1u);
    EXPECT_EQ(controller->removerVehicleTree()->children()[0]->block(), hub.Get());

    Release();
    // One more frame lets the destruction take effect before the handles are read.
    Frame();
    EXPECT_FALSE(connector);
    EXPECT_FALSE(hub);
    EXPECT_FALSE(wheel);
    // Of five blocks the Connector and the Hub go, leaving three; of two wheels the one under that
    // Hub goes, leaving one.
    EXPECT_EQ(vehicle().blocks().size(), 3u);
    EXPECT_EQ(vehicle().wheels().size(), 1u);
    EXPECT_EQ(storage->softCurrency(),
              before + cost(BlockType::Connector) + cost(BlockType::Hub) + cost(WheelType::Small));
    // Three parts are removed, but the change is announced once for the whole branch.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->remover(), nullptr);
    EXPECT_EQ(StoredVehicle(), Text(vehicle()));
    // The Base's connection point has to be free again, or nothing could be attached there later.
    EXPECT_TRUE(vehicle().baseBlock()->blockConnectionPoints()[0]->isEmpty());
}

TEST_F(RemoverTest, AWheelUnderTheRemoverWinsOverTheBlockItTouches) {
    Start();
    const int before = storage->softCurrency();
    WheelBase* wheel = Wheel(0);
    engine::Handle<WheelBase> handle(wheel);
    // Between the Hub's bottom and the wheel's top: the tool touches both.
    const engine::Vector2 between = (At(2) + XY(wheel->transform().position())) * 0.5f;
    ASSERT_NE(TakeRemover({8, 8}), nullptr);
    DragTo(between);
    EXPECT_EQ(controller->removerSelectedWheel(), wheel);
    // Only one kind of part is selected at a time; a block marked as well would take the Hub along
    // with the wheel.
    EXPECT_EQ(controller->removerSelectedBlock(), nullptr);
    Release();
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    EXPECT_EQ(vehicle().wheels().size(), 1u);
    EXPECT_TRUE(Block(2)->wheelConnectionPoints()[0]->isEmpty());
    EXPECT_EQ(storage->softCurrency(), before + cost(WheelType::Small));
}

TEST_F(RemoverTest, TheBaseIsNeverMarkedAndLeavingAPartClearsTheMark) {
    Start();
    const int before = storage->softCurrency();
    ASSERT_NE(TakeRemover({8, 8}), nullptr);
    DragTo(At(0));
    EXPECT_EQ(controller->removerSelectedBlock(), nullptr);
    DragTo(At(2));
    EXPECT_EQ(controller->removerSelectedBlock(), Block(2));
    // Moving straight from a marked part to the Base must clear both the block and its tree,
    // because a release acts on whatever is still marked.
    DragTo(At(0));  // onto the Base
    EXPECT_EQ(controller->removerSelectedBlock(), nullptr);
    EXPECT_EQ(controller->removerVehicleTree(), nullptr);
    DragTo(At(2));
    DragTo({8, 8});  // onto empty space
    EXPECT_EQ(controller->removerSelectedBlock(), nullptr);
    // Released over empty space after several marks, so an earlier mark that lingered would show
    // up as a missing part or a refund.
    Release();
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    EXPECT_EQ(vehicle().wheels().size(), 2u);
    EXPECT_EQ(storage->softCurrency(), before);
}

TEST_F(RemoverTest, AReleaseWithNothingSelectedStillAnnouncesAndSaves) {
    Start();
    CountChanges();
    const int before = storage->softCurrency();
    ASSERT_NE(TakeRemover({8, 8}), nullptr);
    // What memory holds differs from the vehicle: only a save puts them back in step.
    storage->SetCurrentVehicle(std::string("blocks=0_1;wheels=;block_joints=;wheel_joints=;"));
    Release();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(controller->remover(), nullptr);
    EXPECT_EQ(storage->softCurrency(), before);
    EXPECT_EQ(StoredVehicle(), Text(vehicle()));
    EXPECT_EQ(vehicle().blocks().size(), 5u);
}

TEST_F(RemoverTest, PlacingABlockAndRemovingItGivesTheCurrencyBack) {
    Start();
    const int before = storage->softCurrency();
    const engine::Vector2 top = XY(vehicle().baseBlock()->blockConnectionPoints()[2]->transform().position());
    // Taken three units away on both axes, so the block starts clear of the connection point and
    // is then dragged towards it.
    BlockBase* block = TakeBlock(BlockType::Connector, top + engine::Vector2(3, 3));
    DragTo(top + engine::Vector2(0.5f, 0.7f));
    HoldFrame();
    Release();
    // The vehicle must hold the very block that was dragged, so its pointer stays valid for the
    // removal below.
    ASSERT_EQ(vehicle().blocks().back().Get(), block);
    EXPECT_EQ(storage->softCurrency(), before - cost(BlockType::Connector));

    RemoveAt({8, 8}, XY(block->transform().position()) + engine::Vector2(0, 0.3f));
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    // The cost taken on placing and the refund cancel out, so the balance ends where it began.
    EXPECT_EQ(storage->softCurrency(), before);
}

TEST_F(RemoverTest, AMissingPriceRemovesNothingAndRefundsNothing) {
    // The balance prices everything but the Hub.
    GameBalance::GameBalanceProvider balance(std::string(RV::STARTER), {BlockType::Hub, BlockType::Connector},
                                             {WheelType::Small}, {{BlockType::Base, 50}, {BlockType::Connector, 10}},
                                             {{WheelType::Small, 20}}, {});
    // Replaces the fixture's balance before Start() creates the controller.
    BindBalance(&balance);
    Start();
    // Capturing starts before the removal, so that the error logged on release is counted.
    engine::LogCapture log;
    const int before = storage->softCurrency();
    // The Connector branch holds a Hub: nothing of it may go.
    RemoveAt({8, 8}, At(1));
    Frame();
    EXPECT_EQ(vehicle().blocks().size(), 5u);
    EXPECT_EQ(vehicle().wheels().size(), 2u);
    // The Connector (10) and the small wheel (20) do have prices, yet not even those 30 are paid:
    // one part without a price stops the whole removal.
    EXPECT_EQ(storage->softCurrency(), before);
    EXPECT_FALSE(vehicle().baseBlock()->blockConnectionPoints()[0]->isEmpty());
    EXPECT_GE(log.Count(engine::LogLevel::Error, "nothing is removed"), 1u);
    EXPECT_EQ(controller->remover(), nullptr);  // the tool still ends
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::VehicleEditor::Testing
