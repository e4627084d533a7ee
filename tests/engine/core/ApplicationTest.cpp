/*
 * Checks how the application layer works out its language, data folder, screen and run state. The
 * Resolve functions take their environment as a lookup function, so table rows can stand in for
 * the real variables, and the platform's locale list is passed in the same way. The Application
 * tests work on static state instead, which the fixture resets on both sides of each test so that
 * none sees another's changes.
 */
#include "engine/core/Application.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

using Environment = std::map<std::string, std::string>;

// The map is captured by value, since callers pass temporaries and the returned function must not
// refer to one that has ended. A missing name gives nullopt and an empty variable gives an empty
// string, two cases the resolvers are tested with separately.
EnvironmentLookup LookupIn(const Environment& environment) {
    return [environment](const std::string& name) -> std::optional<std::string> {
        auto it = environment.find(name);
        if (it == environment.end()) return std::nullopt;
        return it->second;
    };
}

std::function<std::vector<std::string>()> Locales(std::vector<std::string> locales) {
    return [locales] { return locales; };
}

// Pins numbers at both ends and in between, so an enumerator inserted without an explicit value
// shifts the later ones and fails here.
TEST(SystemLanguageEnum, KeepsItsNumbers) {
    EXPECT_EQ(static_cast<int>(SystemLanguage::Afrikaans), 0);
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    EXPECT_EQ(static_cast<int>(SystemLanguage::German), 15);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Indonesian), 20);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Vietnamese), 39);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
    EXPECT_EQ(ToString(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(ToString(SystemLanguage::Unknown), "Unknown");
}

TEST(LanguageFromCode, MapsCodesLocalesAndNames) {
    struct Case {
        std::string code;
        SystemLanguage language;
    };
    // The encoding after a dot and the modifier after an at sign do not affect the result, and
    // both underscore and hyphen separate the region. Chinese is the case where the rest matters:
    // CN or Hans gives Simplified, TW or Hant gives Traditional, and a bare zh gives plain
    // Chinese. Full English names also match, in either case.
    const Case cases[] = {
        {"en", SystemLanguage::English},
        {"ru_RU.UTF-8", SystemLanguage::Russian},
        {"de_AT@euro", SystemLanguage::German},
        {"fr-CA", SystemLanguage::French},
        {"FR", SystemLanguage::French},
        {"es_ES", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"nb_NO", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"sr@latin", SystemLanguage::SerboCroatian},
        {"zh", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"German", SystemLanguage::German},
        {"russian", SystemLanguage::Russian},
        {"xx_YY", SystemLanguage::Unknown},
        {"eo", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromCode(c.code), c.language) << '"' << c.code << '"';
    }
}

TEST(ResolveSystemLanguage, FollowsTheOrderOfSources) {
    struct Case {
        const char* name;
        std::string override;
        Environment environment;
        std::vector<std::string> platform;
        SystemLanguage expected;
    };
    // The sources are tried in this order: override, LANGUAGE, LC_ALL, LC_MESSAGES, LANG, then the
    // platform list. Empty values and the neutral C and POSIX are passed over, but the first real
    // code settles the matter even if it maps to nothing. So LANG=xx_YY.UTF-8 gives Unknown
    // although the platform offers de, while LANG=C.UTF-8 lets de_DE through. When no source has
    // anything to say, the result is English.
    const Case cases[] = {
        {"nothing anywhere", "", {}, {}, SystemLanguage::English},
        {"override wins", "ru", {{"LANGUAGE", "de"}, {"LANG", "fr_FR.UTF-8"}}, {"es"}, SystemLanguage::Russian},
        {"LANGUAGE first entry", "", {{"LANGUAGE", "de_DE:fr:en"}, {"LANG", "ru_RU"}}, {}, SystemLanguage::German},
        {"LANGUAGE empty entries", "", {{"LANGUAGE", "::fr"}, {"LANG", "ru_RU"}}, {}, SystemLanguage::French},
        {"LANGUAGE empty", "", {{"LANGUAGE", ""}, {"LANG", "ru_RU"}}, {}, SystemLanguage::Russian},
        {"LC_ALL before LC_MESSAGES", "", {{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "de"}}, {}, SystemLanguage::Italian},
        {"LC_MESSAGES before LANG", "", {{"LC_MESSAGES", "de_DE"}, {"LANG", "fr"}}, {}, SystemLanguage::German},
        {"LANG", "", {{"LANG", "fr_FR.UTF-8"}}, {"de"}, SystemLanguage::French},
        {"C and POSIX skipped",
         "",
         {{"LC_ALL", "C"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "C.UTF-8"}},
         {"de_DE"},
         SystemLanguage::German},
        {"neutral LANGUAGE skipped", "", {{"LANGUAGE", "C"}, {"LANG", "es_ES"}}, {}, SystemLanguage::Spanish},
        {"platform after environment", "", {}, {"C", "pt_BR", "en"}, SystemLanguage::Portuguese},
        {"unmapped code stops the search", "", {{"LANG", "xx_YY.UTF-8"}}, {"de"}, SystemLanguage::Unknown},
        {"unmapped override", "tlh", {{"LANG", "de"}}, {}, SystemLanguage::Unknown},
        {"neutral override ignored", "C", {{"LANG", "de"}}, {}, SystemLanguage::German},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveSystemLanguage(c.override, LookupIn(c.environment), Locales(c.platform)), c.expected)
            << c.name;
    }
}

// Counts the calls to the platform function: LANG settles the first lookup without it, and the
// empty environment of the second needs it once.
TEST(ResolveSystemLanguage, AsksThePlatformOnlyWhenNeeded) {
    int asked = 0;
    auto platform = [&asked] {
        ++asked;
        return std::vector<std::string>{"de"};
    };
    EXPECT_EQ(ResolveSystemLanguage("", LookupIn({{"LANG", "fr"}}), platform), SystemLanguage::French);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ResolveSystemLanguage("", LookupIn({}), platform), SystemLanguage::German);
    EXPECT_EQ(asked, 1);
}

TEST(ResolvePersistentDataPath, FollowsTheXdgRules) {
    struct Case {
        const char* name;
        Environment environment;
        std::string expected;
    };
    // An XDG_DATA_HOME that is empty or not absolute counts as unset, and the path falls back to
    // .local/share under HOME. A trailing slash is absorbed, so the result has no double slash.
    const Case cases[] = {
        {"XDG_DATA_HOME", {{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/p"}}, "/xdg/data/haulstead"},
        {"XDG_DATA_HOME with slash", {{"XDG_DATA_HOME", "/xdg/data/"}, {"HOME", "/home/p"}}, "/xdg/data/haulstead"},
        {"default under HOME", {{"HOME", "/home/p"}}, "/home/p/.local/share/haulstead"},
        {"empty XDG_DATA_HOME", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/haulstead"},
        {"relative XDG_DATA_HOME",
         {{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/haulstead"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePersistentDataPath(LookupIn(c.environment)), c.expected) << c.name;
    }
    // Without HOME the password database supplies the home folder.
    std::string fallback = ResolvePersistentDataPath(LookupIn({}));
    // The home folder depends on the account that runs the test, so only the shape of the path is
    // checked: absolute, with the usual ending.
    EXPECT_TRUE(fallback.starts_with("/")) << fallback;
    EXPECT_TRUE(fallback.ends_with("/.local/share/haulstead")) << fallback;
}

class ApplicationTest : public ::testing::Test {
protected:
    // Reset before as well as after, so a test does not depend on what ran earlier in the same
    // process.
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};

TEST_F(ApplicationTest, VersionIsTheProjectVersion) { EXPECT_EQ(Application::version(), HAULSTEAD_VERSION); }

TEST_F(ApplicationTest, DataPathOverrideAndRestore) {
    // Read before the override is set, because the standard path depends on the machine and can
    // only be compared with itself.
    std::string standard = Application::persistentDataPath();
    EXPECT_TRUE(standard.ends_with("/haulstead")) << standard;
    Application::SetPersistentDataPath("/tmp/elsewhere");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/elsewhere");
    // An empty path removes the override and brings the standard folder back; it is not stored as
    // a path.
    Application::SetPersistentDataPath("");
    EXPECT_EQ(Application::persistentDataPath(), standard);
}

TEST_F(ApplicationTest, LanguageOverrideReplacesTheRememberedLanguage) {
    Application::SetLanguageOverride("de");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::German);
    // The language was already worked out by the read above, so this call has to discard that
    // answer or German would come back again.
    Application::SetLanguageOverride("fr_FR");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::French);
}

TEST_F(ApplicationTest, SafeAreaIsTheWholeScreenUntilSet) {
    EXPECT_EQ(Application::screenWidth(), 1280);
    EXPECT_EQ(Application::screenHeight(), 720);
    EXPECT_EQ(Application::safeArea(), (ScreenRect{0, 0, 1280, 720}));

    Application::SetScreenSize(1080, 2340);
    EXPECT_EQ(Application::safeArea(), (ScreenRect{0, 0, 1080, 2340}));
    // From here the area is fixed and no longer follows the screen. Setting the screen size again
    // leaves the height at 2250, and only ResetSafeArea ties it back to the full 2340.
    Application::SetSafeArea({0, 0, 1080, 2250});
    Application::SetScreenSize(1080, 2340);
    EXPECT_EQ(Application::safeArea(), (ScreenRect{0, 0, 1080, 2250}));
    Application::ResetSafeArea();
    EXPECT_EQ(Application::safeArea(), (ScreenRect{0, 0, 1080, 2340}));

    // Zero and negative sizes are raised to 1, so a width or height read back is at least one
    // pixel.
    Application::SetScreenSize(0, -5);
    EXPECT_EQ(Application::screenWidth(), 1);
    EXPECT_EQ(Application::screenHeight(), 1);
}

TEST_F(ApplicationTest, ResetRestoresTheStartUpState) {
    Application::SetTargetFrameRate(30);
    Application::SetPlaying(true);
    Application::RequestQuit();
    // Confirms that the changes took hold, since the checks after Reset would otherwise pass
    // without it doing anything.
    EXPECT_EQ(Application::targetFrameRate(), 30);
    EXPECT_TRUE(Application::quitRequested());

    Application::Reset();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_FALSE(Application::isPlaying());
    EXPECT_FALSE(Application::quitRequested());
}

}  // namespace
}  // namespace engine
