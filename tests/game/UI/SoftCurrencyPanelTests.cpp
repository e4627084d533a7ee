/*
 * Follows the currency panel's subscription to the balance through its life: none before the first
 * frame, one while the panel lives, none after it is destroyed. Each test builds a bare panel
 * around a text, changes the storage and reads the text or the subscriber count. Frames are run by
 * hand, since both the start of a panel and its destruction wait for one.
 */
#include "game/UI/Components/SoftCurrencyPanel.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "tests/game/GameData/NullStore.hpp"

namespace Tavelic::Haulstead::UI::Components {
namespace {

using EmptyStore = ::Tavelic::Haulstead::Testing::NullStore;

class SoftCurrencyPanelTest : public ::testing::Test {
protected:
    // The storage is initialized and bound before any panel exists.
    SoftCurrencyPanelTest() : storage(std::make_shared<GameData::GameDataStorage>(std::make_shared<EmptyStore>())) {
        storage->Initialize();
        GameContext::Bind<GameData::GameDataStorage>(storage);
    }
    // Runs before the members are destroyed, so the context lets go of the storage while it still
    // exists.
    ~SoftCurrencyPanelTest() override { GameContext::UnbindAll(); }

    engine::Text* MakePanel() {
        engine::SceneObject& o = engine::CreateSceneObject("panel");
        auto* text = o.AddComponent<engine::Text>();
        // A placeholder that no balance prints as, so the test can tell whether the panel has
        // written yet.
        text->SetText("0000");
        o.AddComponent<SoftCurrencyPanel>()->SetText(text);
        return text;
    }

    engine::Runtime runtime;
    std::shared_ptr<GameData::GameDataStorage> storage;
};

TEST_F(SoftCurrencyPanelTest, ShowsTheBalanceFromItsFirstFrameAndEveryChangeAtOnce) {
    storage->AddSoftCurrency(1250);
    engine::Text* text = MakePanel();
    EXPECT_EQ(text->text(), "0000");
    runtime.Frame(0.016f);
    EXPECT_EQ(text->text(), "1250");  // plain digits, no grouping
    storage->AddSoftCurrency(100);
    EXPECT_EQ(text->text(), "1350");
    // 1250 + 100 = 1350, so this spends everything and the text must show a plain 0.
    ASSERT_TRUE(storage->SubtractSoftCurrency(1350));
    EXPECT_EQ(text->text(), "0");
}

TEST_F(SoftCurrencyPanelTest, APanelDestroyedStopsListening) {
    engine::Text* text = MakePanel();
    runtime.Frame(0.016f);
    EXPECT_EQ(storage->softCurrencyChanged().subscriberCount(), 1u);
    engine::Destroy(text->sceneObject());
    // Destruction is carried out within the frame, so the count is checked after it.
    runtime.Frame(0.016f);
    EXPECT_FALSE(storage->softCurrencyChanged().hasSubscribers());
    storage->AddSoftCurrency(5);  // must not reach the freed panel
}

// The panel never subscribed, so its removal must cope with having no subscription.
TEST_F(SoftCurrencyPanelTest, APanelDestroyedBeforeItsFirstFrameHasNothingToUndo) {
    engine::Text* text = MakePanel();
    engine::Destroy(text->sceneObject());
    runtime.Frame(0.016f);
    EXPECT_FALSE(storage->softCurrencyChanged().hasSubscribers());
}

}  // namespace
}  // namespace Tavelic::Haulstead::UI::Components
