/*
 * Runs LocalizedText components in a real engine runtime and checks the text they write into an
 * engine::Text. The fixture initializes a LocalizationModule over an in-memory provider but leaves
 * binding it in GameContext to the tests, because one of them needs to start unbound. The
 * component looks for the module on its first frame, so a test binds, makes the label and then
 * runs a frame. After that the module's language event updates the label directly.
 */
#include "framework/Localization/Components/LocalizedText.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Localization/LocalizationModule.hpp"

namespace Tavelic::Localization::Components {
namespace {

// Answers inside LoadLocales, so a module built on it has its new table by the time Initialize or
// SetLanguage returns.
class TablesProvider : public ILocalizationProvider {
public:
    void LoadLocales(Language language, Language, std::function<void(Locales)> onComplete) override {
        if (!onComplete) return;
        if (language == Language::German)
            onComplete({{"play", "Spielen"}});
        else
            onComplete({{"play", "Play"}});
    }
};

class LocalizedTextTest : public ::testing::Test {
protected:
    LocalizedTextTest() {
        module = std::make_shared<LocalizationModule>(std::make_shared<TablesProvider>(), Language::English);
        module->Initialize();
    }
    // Bindings are held by GameContext, not by the fixture, so they are dropped here to keep the
    // module from staying bound for the next test.
    ~LocalizedTextTest() override { GameContext::UnbindAll(); }

    /// A label with an authored text and a LocalizedText for the key.
    engine::Text* MakeLabel(const std::string& key) {
        engine::SceneObject& o = engine::CreateSceneObject("label");
        auto* text = o.AddComponent<engine::Text>();
        text->SetText("authored");
        auto* localized = o.AddComponent<LocalizedText>();
        localized->SetKey(key);
        localized->SetText(text);
        return text;
    }

    engine::Runtime runtime;
    std::shared_ptr<LocalizationModule> module;
};

TEST_F(LocalizedTextTest, ShowsTheKeysTextFromItsFirstFrameAndFollowsLanguageChanges) {
    GameContext::Bind<ILocalizationModule>(module);
    engine::Text* label = MakeLabel("play");
    EXPECT_EQ(label->text(), "authored");  // nothing before the first frame
    runtime.Frame(0.016f);
    EXPECT_EQ(label->text(), "Play");
    module->SetLanguage(Language::German);
    // No frame runs after SetLanguage, so the label has to change while the event is being raised.
    EXPECT_EQ(label->text(), "Spielen");
    module->SetLanguage(Language::English);
    EXPECT_EQ(label->text(), "Play");
}

TEST_F(LocalizedTextTest, AMissingKeyShowsTheKeyMarker) {
    GameContext::Bind<ILocalizationModule>(module);
    engine::Text* label = MakeLabel("shop_title");
    runtime.Frame(0.016f);
    EXPECT_EQ(label->text(), "shop_title_key");
}

TEST_F(LocalizedTextTest, WithoutAModuleTheAuthoredTextStaysAndNothingIsSubscribed) {
    engine::Text* label = MakeLabel("play");
    runtime.Frame(0.016f);
    EXPECT_EQ(label->text(), "authored");
    GameContext::Bind<ILocalizationModule>(module);  // too late: it looked on its first frame
    module->SetLanguage(Language::German);
    EXPECT_EQ(label->text(), "authored");
    EXPECT_FALSE(module->languageChanged().hasSubscribers());
}

TEST_F(LocalizedTextTest, ADestroyedLabelUnsubscribes) {
    GameContext::Bind<ILocalizationModule>(module);
    engine::Text* label = MakeLabel("play");
    runtime.Frame(0.016f);
    EXPECT_EQ(module->languageChanged().subscriberCount(), 1u);
    // The subscription is checked only after another frame, which gives the engine time to carry
    // out the destruction.
    engine::Destroy(label->sceneObject());
    runtime.Frame(0.016f);
    EXPECT_FALSE(module->languageChanged().hasSubscribers());
    module->SetLanguage(Language::German);  // must not reach the freed label
}

}  // namespace
}  // namespace Tavelic::Localization::Components
