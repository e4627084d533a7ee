/*
 * Tests the localization module together with its providers: which table is chosen, when the
 * module reports ready, and what is logged when a table is missing or bad. The module hands its
 * provider a callback; when the answer arrives it stores the table first and only then tells the
 * completion callback or the language listeners. Most tests read tables from a temporary asset
 * root through a registry or folder provider, while a scripted provider covers exceptions and late
 * answers. A key without text reads as the key plus "_key", which is how the tests recognise an
 * empty table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Assets.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/TempDir.hpp"
#include "framework/JSON/Converters/EngineJSONConverter.hpp"
#include "framework/JSON/Converters/FullJSONConverter.hpp"
#include "framework/Localization/LocalizationHelper.hpp"
#include "framework/Localization/LocalizationModule.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"
#include "framework/Localization/Providers/MockLocalizationProvider.hpp"
#include "framework/Localization/Providers/ResourcesLocalizationProvider.hpp"

namespace Tavelic::Localization {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Providers::LazyLocalizationProvider;
using Providers::LocalizationReference;

// A private asset folder with a few locale tables, so each test controls
// exactly which tables exist.
class LocalizationTest : public ::testing::Test {
protected:
    // "only_en" is left out of the German table on purpose: it shows whether a text came from the
    // whole English table or whether single keys are being filled in from it.
    void SetUp() override {
        _previousRoot = engine::Assets::root();
        engine::Assets::SetRoot(_root.path());
        Write("Locales/en.json", R"({"play": "Play level {0}", "only_en": "English only"})");
        Write("Locales/de.json", R"({"play": "Level {0} spielen"})");
    }
    // Runs before the fixture's members are destroyed, so the engine stops using the temporary
    // folder while that object still exists.
    void TearDown() override { engine::Assets::SetRoot(_previousRoot); }

    // Clears the asset cache after each write, so that a table rewritten under the same path is
    // read again. The bad-table test depends on this, as it overwrites Locales/ru.json for each
    // case.
    void Write(const std::string& relative, const std::string& text) {
        _root.Write(relative, text);
        engine::Assets::Clear();
    }

    /// Entries of code and table path.
    static std::shared_ptr<LazyLocalizationProvider> RegistryOf(
        const std::vector<std::pair<std::string, std::string>>& entries) {
        std::vector<LocalizationReference> references;
        for (const auto& [code, path] : entries) references.push_back({code, engine::LazyRef<engine::TextAsset>(path)});
        return std::make_shared<LazyLocalizationProvider>(std::move(references));
    }
    /// One entry per code, each with its own table.
    static std::shared_ptr<LazyLocalizationProvider> Registry(const std::vector<std::string>& codes) {
        std::vector<std::pair<std::string, std::string>> entries;
        // The path has no extension, although the file on disk is "Locales/en.json".
        for (const std::string& code : codes) entries.emplace_back(code, "Locales/" + code);
        return RegistryOf(entries);
    }

private:
    engine::testing::TempDir _root{"haulstead-l10n"};
    std::string _previousRoot;
};

TEST(LocalizationHelperTest, LanguageCodes) {
    struct Case {
        Language language;
        const char* code;
    };
    // A language without a code here, such as Spanish or Unknown, gets "en" and not an empty code.
    for (const Case& c : {Case{Language::English, "en"}, Case{Language::French, "fr"}, Case{Language::German, "de"},
                          Case{Language::Russian, "ru"}, Case{Language::Spanish, "en"}, Case{Language::Unknown, "en"}})
        EXPECT_EQ(LocalizationHelper::GetLanguageCode(c.language), c.code) << engine::ToString(c.language);

    struct Parse {
        const char* code;
        Language language;
    };
    // Only the part before the first hyphen counts, and its case matters: "de-AT-x" is read as
    // "de", while "FR" is not recognised. "-de" leaves nothing before the hyphen and so gives
    // English, as the empty code does.
    for (const Parse& p :
         {Parse{"fr-CA", Language::French}, Parse{"fr", Language::French}, Parse{"FR", Language::English},
          Parse{"pt-BR", Language::English}, Parse{"ru", Language::Russian}, Parse{"de-AT-x", Language::German},
          Parse{"", Language::English}, Parse{"-de", Language::English}})
        EXPECT_EQ(LocalizationHelper::ParseLanguageCode(p.code), p.language) << '"' << p.code << '"';
}

TEST_F(LocalizationTest, DeviceLanguagePicksItsTableOrTheDefaultOnes) {
    struct Case {
        Language device;
        std::vector<std::string> registry;
        const char* playText;
    };
    // The last case lists German first, which shows that the order of the registry plays no part
    // in the choice.
    const Case cases[] = {
        {Language::German, {"en", "de"}, "Level {0} spielen"},
        {Language::Spanish, {"en", "de"}, "Play level {0}"},  // no code of its own: "en"
        {Language::French, {"en", "de"}, "Play level {0}"},   // no "fr" entry: the default's
        {Language::German, {"de", "en"}, "Level {0} spielen"},
    };
    for (const Case& c : cases) {
        LocalizationModule module(Registry(c.registry), c.device, Language::English);
        module.Initialize();
        EXPECT_EQ(module.GetLocale("play"), c.playText) << engine::ToString(c.device);
        // The current language stays the one asked for even when the default's table is used: the
        // French case reports French while showing English text.
        EXPECT_EQ(module.currentLanguage(), c.device);
        EXPECT_EQ(module.defaultLanguage(), Language::English);
    }
}

TEST_F(LocalizationTest, InitializeLoadsThenReportsReadyThenCallsBack) {
    LocalizationModule module(Registry({"en"}), Language::English);
    EXPECT_EQ(module.currentLanguage(), Language::English);
    EXPECT_FALSE(module.isInitialized());
    EXPECT_EQ(module.GetLocale("play"), "play_key");  // nothing loaded yet

    int calls = 0;
    module.Initialize([&] {
        ++calls;
        // Checked inside the callback, because the rule is about order: the flag and the table
        // must already be in place when the caller is told.
        EXPECT_TRUE(module.isInitialized());
        EXPECT_EQ(module.GetLocale("play"), "Play level {0}");
    });
    // The registry provider answers during Initialize, so the callback has already run by the time
    // the call returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(module.GetLocale("shop_title"), "shop_title_key");
    // The suffix is added to whatever key is given, so even an empty key gives a visible marker.
    EXPECT_EQ(module.GetLocale(""), "_key");
}

TEST_F(LocalizationTest, SetLanguageReplacesTheTableBeforeRaisingTheEvent) {
    LocalizationModule module(Registry({"en", "de"}), Language::English);
    module.Initialize();
    std::vector<std::string> seen;
    // Reads the texts inside the handler, so each entry records the table that was in place when
    // the event was raised, not the one left at the end.
    module.languageChanged().Subscribe([&](Language language) {
        seen.push_back(std::string(engine::ToString(language)) + ": " + module.GetLocale("play") + " / " +
                       module.GetLocale("only_en"));
    });

    module.SetLanguage(Language::German);
    module.SetLanguage(Language::German);   // no equality test: reloads and raises again
    module.SetLanguage(Language::Russian);  // no "ru" entry: the default's table
    // The German entries show "only_en_key", so the new table replaces the old one outright and
    // gaps are not filled from English. The Russian entry has both English texts, because there
    // the whole default table was loaded.
    EXPECT_EQ(seen, (std::vector<std::string>{"German: Level {0} spielen / only_en_key",
                                              "German: Level {0} spielen / only_en_key",
                                              "Russian: Play level {0} / English only"}));
    EXPECT_EQ(module.currentLanguage(), Language::Russian);
    EXPECT_TRUE(module.isInitialized());
}

TEST_F(LocalizationTest, MissingOrMalformedTablesAreLoggedAndReadAsEmpty) {
    Write("Locales/fr.json", R"({"play": "Jouer)");
    Write("Locales/ru.json", R"({"play": 7})");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> registry;
        Language language;
    };
    // The default stands in only for a language with no entry. In the last two cases a good
    // English table is registered, yet the broken French or Russian one is read as empty and
    // English is not tried.
    const Case cases[] = {
        {"no entry for the language or the default", {{"de", "Locales/de"}}, Language::English},
        {"an entry whose table is gone", {{"en", "Locales/it"}}, Language::Italian},
        {"not JSON", {{"en", "Locales/en"}, {"fr", "Locales/fr"}}, Language::French},
        {"a value that is not text", {{"en", "Locales/en"}, {"ru", "Locales/ru"}}, Language::Russian},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationModule module(RegistryOf(c.registry), c.language, Language::English);
        LogCapture log;
        bool completed = false;
        module.Initialize([&] { completed = true; });
        // A failed load still completes: the module reports ready and calls back, so startup code
        // waiting on it is not left hanging.
        EXPECT_TRUE(module.isInitialized());
        EXPECT_TRUE(completed);
        EXPECT_EQ(module.GetLocale("play"), "play_key");
        // One failed load gives one error, even where neither the language nor the default has an
        // entry.
        EXPECT_EQ(log.Count(LogLevel::Error, "LazyLocalizationProvider.LoadLocales"), 1u);
    }
}

TEST_F(LocalizationTest, ABadTableGivesOneErrorNamingTheFileAndThePointer) {
    struct Case {
        std::string table;
        std::string message;  // after "Locales/ru.json: "
    };
    // Faults inside an object are located by a JSON pointer, in which "~" is written "~0" and "/"
    // is written "~1", so the key "a/b~" becomes "/a~1b~0". In the last table the byte C3 opens a
    // two-byte UTF-8 character, but 28 can't continue one, so the parse itself fails.
    const Case cases[] = {
        {R"({"play": "Spielen", "count": 7})", "/count: expected a text, found a number"},
        {R"({"play": 1e999})", "/play: the number 1e999 is out of range"},
        {R"({"play": "a", "play": "b"})", "/play: the member \"play\" is given twice"},
        {R"({"a/b~": {"nested": "x"}})", "/a~1b~0: expected a text, found an object"},
        {R"({"play": null})", "/play: expected a text, found null"},
        {R"(["play", "a"])", "expected an object of texts, found an array"},
        {R"({"play": "Jouer)", "invalid JSON: parse error at line 1, column 16"},
        {"{\"play\": \"\xC3\x28\"}", "invalid JSON: parse error at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Write("Locales/ru.json", c.table);
        LogCapture log;
        LocalizationModule module(Registry({"en", "ru"}), Language::Russian, Language::English);
        module.Initialize();
        EXPECT_TRUE(module.isInitialized());
        // One bad value costs the whole table. In the first case "play" is a proper text, but the
        // number under "count" makes the provider refuse both.
        EXPECT_EQ(module.GetLocale("play"), "play_key");
        // Must be an ASSERT: the failure message on the next line reads the first log entry, which
        // has to exist.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "Locales/ru.json: " + c.message), 1u) << log.lines()[0].text;

        // The resources provider parses with its converter (which takes the
        // last of two equal keys), but names the faults it finds the same way.
        if (c.message.find("given twice") != std::string::npos) continue;
        auto resources = std::make_shared<Providers::ResourcesLocalizationProvider>(
            "Locales", std::make_shared<JSON::Converters::FullJSONConverter>());
        LocalizationModule fromResources(resources, Language::Russian, Language::English);
        // The same capture is still running, so the registry provider's error is dropped before
        // the second module is counted.
        log.Clear();
        fromResources.Initialize();
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error, "Locales/ru.json"), 1u) << log.lines()[0].text;
    }
}

TEST_F(LocalizationTest, ResourcesProviderReadsTheFolderWithEitherConverter) {
    // Both converters have to give the same results, since the folder provider works with
    // whichever it is handed.
    const std::shared_ptr<JSON::Converters::IJSONConverter> converters[] = {
        std::make_shared<JSON::Converters::FullJSONConverter>(),
        std::make_shared<JSON::Converters::EngineJSONConverter>()};
    for (const auto& converter : converters) {
        auto provider = std::make_shared<Providers::ResourcesLocalizationProvider>("Locales", converter);
        LocalizationModule module(provider, Language::German, Language::English);
        module.Initialize();
        EXPECT_EQ(module.GetLocale("play"), "Level {0} spielen");
        module.SetLanguage(Language::French);  // no Locales/fr: the default's
        EXPECT_EQ(module.GetLocale("play"), "Play level {0}");

        // Neither the language's table nor the default's.
        LocalizationModule lost(std::make_shared<Providers::ResourcesLocalizationProvider>("Elsewhere", converter),
                                Language::English);
        LogCapture log;
        lost.Initialize();
        EXPECT_TRUE(lost.isInitialized());
        EXPECT_EQ(lost.GetLocale("play"), "play_key");
        // The error names the path without its extension, built from the provider's folder and the
        // language code.
        EXPECT_EQ(log.Count(LogLevel::Error, "Elsewhere/en"), 1u);
    }
}

// A provider that fails in its own way, or answers later, or answers twice.
class ScriptedProvider : public ILocalizationProvider {
public:
    // Receives the callback by reference, so a test can call it at once, copy it for later or
    // never call it. It must be set before the first load, because calling an empty std::function
    // throws.
    std::function<void(Language, std::function<void(Locales)>&)> behaviour;
    int loads = 0;
    void LoadLocales(Language language, Language, std::function<void(Locales)> onComplete) override {
        // Counted before the behaviour runs, so a load that throws is counted too.
        ++loads;
        behaviour(language, onComplete);
    }
};

TEST_F(LocalizationTest, AProviderThatThrowsStillLetsTheModuleStart) {
    auto provider = std::make_shared<ScriptedProvider>();
    // The module catches what the provider throws, logs its message and still reports ready.
    provider->behaviour = [](Language, std::function<void(Locales)>&) { throw std::runtime_error("disk on fire"); };
    LocalizationModule module(provider, Language::English);
    LogCapture log;
    module.Initialize();
    EXPECT_TRUE(module.isInitialized());
    EXPECT_EQ(log.Count(LogLevel::Error, "disk on fire"), 1u);

    // A listener's own exception is not mistaken for the provider's.
    provider->behaviour = [](Language, std::function<void(Locales)>& done) { done({{"a", "b"}}); };
    // The listener runs within Initialize, and its exception has to reach the caller instead of
    // being logged as a failed load. The table was stored before the listener ran, so "a" can be
    // read afterwards.
    EXPECT_THROW(module.Initialize([] { throw std::logic_error("listener"); }), std::logic_error);
    EXPECT_EQ(module.GetLocale("a"), "b");
}

TEST_F(LocalizationTest, LateAnswersCountOnceAndNotAfterTheModuleIsGone) {
    auto provider = std::make_shared<ScriptedProvider>();
    // Declared outside the block so that the callback outlives the module that handed it out.
    std::function<void(Locales)> pending;
    provider->behaviour = [&](Language, std::function<void(Locales)>& done) { pending = done; };
    {
        LocalizationModule module(provider, Language::English);
        int completions = 0;
        module.Initialize([&] { ++completions; });
        EXPECT_FALSE(module.isInitialized());
        // The first answer completes the load. The second comes through the same callback and is
        // ignored: it neither replaces the table nor reports completion again.
        pending({{"a", "first"}});
        pending({{"a", "second"}});
        EXPECT_TRUE(module.isInitialized());
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(module.GetLocale("a"), "first");
        // Starts a second load, which puts a new callback in pending. It is still unanswered when
        // the module is destroyed at the end of the block.
        module.SetLanguage(Language::German);
    }
    pending({{"a", "too late"}});  // must not touch the destroyed module
    // One load from Initialize and one from SetLanguage; extra answers start no load of their own.
    EXPECT_EQ(provider->loads, 2);
}

TEST_F(LocalizationTest, MockProviderGivesEveryKeyItsMissingText) {
    LocalizationModule module(std::make_shared<Providers::MockLocalizationProvider>(), Language::Russian,
                              Language::English);
    module.Initialize();
    EXPECT_TRUE(module.isInitialized());
    EXPECT_EQ(module.GetLocale("level_window_level_label"), "level_window_level_label_key");
    // A missing provider is refused on construction, not at the first load.
    EXPECT_THROW(LocalizationModule(nullptr, Language::English), std::invalid_argument);
}

}  // namespace
}  // namespace Tavelic::Localization
