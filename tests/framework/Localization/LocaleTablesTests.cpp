// Checks of the shipped locale tables and their registry asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/assets/JSON.hpp"
#include "engine/core/Log.hpp"
#include "framework/Localization/LocalizationAssets.hpp"
#include "framework/Localization/LocalizationHelper.hpp"
#include "framework/Localization/LocalizationModule.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"

namespace Tavelic::Localization {
namespace {

// Tables checked by the tests below. The registry test also spells out the same four ids, so a new
// language has to be added in both places.
const char* const CODES[] = {"en", "ru", "de", "fr"};

// Keys that code looks up itself, with the placeholders it fills in.
const std::map<std::string, std::set<std::string>> KEYS_USED_IN_CODE = {
    {"common_play_level_button", {"{0}"}},
    {"level_window_level_label", {"{0}"}},
    {"more_levels_window_play_button", {"{0}"}},
};

// Reads the bytes unchanged, with no line-ending conversion. A file that can't be opened gives an
// empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads the table straight from the assets folder, without the asset cache or the module, so the
// registry test can compare the module's answers with an independent reading. A value that is not
// text fails the test and is left out, and the remaining keys are still checked.
std::map<std::string, std::string> LoadTable(const std::string& code) {
    std::filesystem::path path = std::filesystem::path(HAULSTEAD_ASSETS_DIR) / "Locales" / (code + ".json");
    // The engine's parser refuses duplicate keys, which would silently shadow each other.
    engine::JSON doc = engine::ParseJSON(ReadFile(path), path.string());
    EXPECT_TRUE(doc.is_object()) << code;
    std::map<std::string, std::string> table;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        EXPECT_TRUE(it.value().is_string()) << code << ": " << it.key();
        if (it.value().is_string()) table[it.key()] = it.value().get<std::string>();
    }
    return table;
}

// Gives the distinct placeholders, so neither their order nor repeats count: "{1} of {0}, {0}"
// gives {"{0}", "{1}"}. A translation may therefore reorder or repeat them, but not drop one or
// add a new one.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex placeholder(R"(\{\d+\})");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST(LocaleTablesTest, EveryLanguageHasTheSameKeysAndPlaceholders) {
    const auto english = LoadTable("en");
    ASSERT_FALSE(english.empty());
    for (const auto& [key, placeholders] : KEYS_USED_IN_CODE) {
        // Must be an ASSERT: at() on the next line would throw for a missing key.
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_EQ(Placeholders(english.at(key)), placeholders) << key;
    }
    // Lower-case words and digits joined by single underscores. "level_window_level_label" fits,
    // while "Play", "a__b" and "_a" do not, since regex_match needs the whole key to match.
    static const std::regex keyShape("[a-z0-9]+(_[a-z0-9]+)*");
    for (const char* code : CODES) {
        SCOPED_TRACE(code);
        const auto table = LoadTable(code);
        std::set<std::string> keys, englishKeys;
        for (const auto& entry : table) keys.insert(entry.first);
        for (const auto& entry : english) englishKeys.insert(entry.first);
        // Comparing the sets catches both a key the translation lacks and one that English lacks.
        EXPECT_EQ(keys, englishKeys);
        for (const auto& [key, text] : table) {
            EXPECT_TRUE(std::regex_match(key, keyShape)) << key;
            EXPECT_FALSE(text.empty()) << key;
            // A key unknown to English has already failed the set comparison. Skipping it here
            // keeps at() from throwing and ending the loop.
            if (english.count(key)) {
                EXPECT_EQ(Placeholders(text), Placeholders(english.at(key))) << key;
            }
        }
    }
}

TEST(LocaleTablesTest, RussianIsCyrillicAndFrenchPunctuationIsSpaced) {
    for (const auto& [key, text] : LoadTable("ru")) {
        bool latin = false;
        // Looks for ASCII letters only. In UTF-8 each byte of a Cyrillic letter lies outside the
        // ASCII range, so it can't be taken for a Latin one, and digits, punctuation and
        // placeholders such as {0} pass.
        for (char ch : text) latin = latin || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        EXPECT_FALSE(latin) << key << ": " << text;
    }
    // French puts a no-break space before : ; ! ? (U+00A0 or U+202F).
    const std::string nbsp = "\u00a0", narrow = "\u202f";
    for (const auto& [key, text] : LoadTable("fr")) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A byte-wise search is enough, because an ASCII mark never occurs inside a multi-byte
            // UTF-8 character.
            if (std::string_view(":;!?").find(text[i]) == std::string_view::npos) continue;
            std::string before = text.substr(0, i);
            // Compares whole encoded spaces, two bytes for U+00A0 and three for U+202F. A mark at
            // the start of the text fails, and so does the second mark of "?!", because what
            // stands before it is "?" and not a space.
            bool spaced = (before.size() >= nbsp.size() && before.ends_with(nbsp)) || before.ends_with(narrow);
            EXPECT_TRUE(spaced) << key << ": " << text;
        }
    }
}

// Points the engine at the shipped assets for one test. The root is shared by the whole process,
// so the old one is saved first and put back afterwards.
class LocaleRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previousRoot = engine::Assets::root();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        RegisterLocalizationAssets();
    }
    void TearDown() override { engine::Assets::SetRoot(_previousRoot); }

private:
    std::string _previousRoot;
};

TEST_F(LocaleRegistryTest, TheRegistryAssetServesEachLanguageItsOwnTable) {
    auto* registry = engine::Assets::LoadConfig<Providers::LazyLocalizationProvider>("Config/LazyLocalizationProvider");
    ASSERT_NE(registry, nullptr);
    std::set<std::string> ids;
    for (const auto& entry : registry->localizations()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << "twice: " << entry.id;
        // Ties the path to the id, so that the "fr" entry, for example, can't serve another
        // language's table.
        EXPECT_EQ(entry.reference.path(), "Locales/" + entry.id);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"en", "ru", "de", "fr"}));

    // Not owned: the asset cache keeps the registry for the run.
    std::shared_ptr<ILocalizationProvider> provider(std::shared_ptr<void>{}, registry);
    // English is the fallback, so a language that failed to resolve could still show plausible
    // text. Comparing every key with the language's own file exposes that.
    for (const char* code : CODES) {
        LocalizationModule module(provider, LocalizationHelper::ParseLanguageCode(code), Language::English);
        engine::LogCapture log;
        module.Initialize();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << code;
        for (const auto& [key, text] : LoadTable(code)) EXPECT_EQ(module.GetLocale(key), text) << code << ": " << key;
    }
}

}  // namespace
}  // namespace Tavelic::Localization
