/*
 * Checks a key/value store kept in a JSON file, both through its own calls and through the bytes
 * it leaves on disk. The fixture gives each test a fresh temporary folder. A typical test seeds
 * the file or fills a store, saves, and reads back through a second store, so that the answer
 * comes from the file and not from memory. Because the store loads on first use, the order of
 * seeding, log capture and first call decides what a test sees. Later tests damage the file or
 * block its path, to check what is logged, kept and still readable.
 */
#include "engine/io/PreferenceStore.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/TempDir.hpp"

namespace engine {
namespace {

using engine::testing::ReadRaw;
using engine::testing::TempDir;
using engine::testing::WriteRaw;
using namespace std::string_literals;

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::string PrefsPath() const { return _dir / "prefs.json"; }
    // ASSERT_TRUE returns only from the function it stands in, so a failed write is reported here
    // while the test body still runs on.
    void WritePrefs(const std::string& text) const { ASSERT_TRUE(File::WriteAllText(PrefsPath(), text).ok()); }

    TempDir _dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveSaveAndReload) {
    {
        PreferenceStore store(PrefsPath());
        store.SetString("name", "Grüße \"quoted\"\n");
        store.SetString("empty", "");
        store.SetInt("level", -42);
        store.SetFloat("volume", 0.1f);
        ASSERT_TRUE(store.Save().ok());
    }
    PreferenceStore reread(PrefsPath());
    EXPECT_EQ(reread.GetString("name"), "Grüße \"quoted\"\n");
    EXPECT_TRUE(reread.HasKey("empty"));
    // A stored empty string must stay distinct from a missing key, which gives nullopt.
    EXPECT_EQ(reread.TryGetString("empty"), std::optional<std::string>(""));
    EXPECT_EQ(reread.GetInt("level"), -42);
    // Compared exactly: the float has to pass through JSON text without losing a bit.
    EXPECT_EQ(reread.GetFloat("volume"), 0.1f);

    nlohmann::json file = nlohmann::json::parse(*File::ReadAllText(PrefsPath()));
    EXPECT_TRUE(file.is_object());
    EXPECT_EQ(file.size(), 4u);
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    WritePrefs(R"({"text": "7", "whole": 7, "big": 10000000000, "small": -10000000000,
                  "fraction": 2.5, "flag": true})");
    PreferenceStore store(PrefsPath());

    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.TryGetString("missing"), std::nullopt);
    EXPECT_EQ(store.GetString("whole", "fallback"), "fallback");
    EXPECT_EQ(store.TryGetString("flag"), std::nullopt);

    EXPECT_EQ(store.GetInt("text", -1), -1);
    EXPECT_EQ(store.GetInt("fraction", -1), -1);
    EXPECT_EQ(store.GetInt("flag", -1), -1);
    // A whole number outside the int range is clamped, not replaced by the default: 10000000000 is
    // above 2147483647 and gives INT_MAX. A fraction such as 2.5 is refused instead of rounded.
    EXPECT_EQ(store.GetInt("big"), INT_MAX);
    EXPECT_EQ(store.GetInt("small"), INT_MIN);

    // Numbers convert in this direction only: GetFloat accepts the whole 7, while GetInt above
    // turns down 2.5.
    EXPECT_EQ(store.GetFloat("whole"), 7.0f);
    EXPECT_EQ(store.GetFloat("fraction"), 2.5f);
    EXPECT_EQ(store.GetFloat("text", -1.0f), -1.0f);
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFileOnSave) {
    WritePrefs(R"({"a": "1", "b": "2", "c": "3"})");
    PreferenceStore store(PrefsPath());
    store.DeleteKey("b");
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Save().ok());

    PreferenceStore afterDelete(PrefsPath());
    EXPECT_TRUE(afterDelete.HasKey("a"));
    EXPECT_FALSE(afterDelete.HasKey("b"));

    afterDelete.DeleteAll();
    EXPECT_FALSE(afterDelete.HasKey("a"));
    ASSERT_TRUE(afterDelete.Save().ok());
    // Deleting everything must leave an empty object and not an empty file, which the next load
    // would log as malformed.
    EXPECT_EQ(nlohmann::json::parse(*File::ReadAllText(PrefsPath())), nlohmann::json::object());
}

TEST_F(PreferenceStoreTest, ReadsTheFileOnFirstUseNotOnConstruction) {
    PreferenceStore store(PrefsPath());
    WritePrefs(R"({"late": "yes"})");
    EXPECT_EQ(store.GetString("late"), "yes");
}

TEST_F(PreferenceStoreTest, MalformedFileIsLoggedAndTreatedAsEmpty) {
    // Some cases are not JSON at all, while others parse but are not an object, such as null or
    // the array. The bracket case nests 100000 deep, which the load must survive without running
    // out of stack. The s suffix on the last one keeps its leading zero byte; as a plain literal
    // it would become an empty string.
    const std::string cases[] = {
        "",
        "{",
        "[1, 2]",
        "\"just a string\"",
        "null",
        "{\"a\": \"\xFF\xFE\"}",
        std::string(100000, '[') + std::string(100000, ']'),
        "\0\x01\x02garbage"s,
    };
    for (const std::string& text : cases) {
        // Cut short so that a failure does not print the 200000 brackets.
        SCOPED_TRACE(text.substr(0, 20));
        WritePrefs(text);
        LogCapture log;
        PreferenceStore store(PrefsPath());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(log.Count(LogLevel::Error, PrefsPath()), 1u);

        // The next save replaces the broken file with a good one.
        store.SetString("a", "fixed");
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(PreferenceStore(PrefsPath()).GetString("a"), "fixed");
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsKeptAsideBeforeASaveReplacesIt) {
    const std::string kept = PrefsPath() + ".broken";
    const std::string firstBroken = "{\"music\": true, \"name\": \"Ann";
    const std::string secondBroken = "\0\x01 not json"s;
    struct Step {
        std::string file;
        std::string keptAs;  // "" when nothing is kept
    };
    // The steps share one folder and depend on their order: the first takes the plain .broken
    // name, which forces the second on to -2.
    const Step steps[] = {
        {firstBroken, kept},
        {secondBroken, kept + "-2"},  // never over an earlier kept file
        {"", ""},                     // nothing in it worth keeping
        {R"({"fine": "yes"})", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file);
        WritePrefs(step.file);
        PreferenceStore store(PrefsPath());
        store.SetString("a", "fixed");
        LogCapture log;
        ASSERT_TRUE(store.Save().ok());
        if (step.keptAs.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Warning, "kept it as"), 0u);
        } else {
            EXPECT_EQ(ReadRaw(step.keptAs), step.file);
            // The closing quote is part of the match, so .broken cannot be mistaken for .broken-2.
            EXPECT_EQ(log.Count(LogLevel::Warning, "kept it as '" + step.keptAs + "'"), 1u);
        }
        EXPECT_EQ(PreferenceStore(PrefsPath()).GetString("a"), "fixed");
        // Kept once: the next save has nothing to keep.
        ASSERT_TRUE(store.Save().ok());
        // The capture spans both saves, so a copy kept a second time would raise the count to 2.
        EXPECT_EQ(log.Count(LogLevel::Warning, "kept it as"), step.keptAs.empty() ? 0u : 1u);
    }
    EXPECT_EQ(ReadRaw(kept), firstBroken);
    EXPECT_FALSE(File::Exists(kept + "-3"));
}

TEST_F(PreferenceStoreTest, WithoutAKeptCopyTheUnreadableFileIsNotReplaced) {
    WritePrefs("{broken");
    // n = 1 takes .broken, n = 2 takes .broken-2, and so on to .broken-100, which leaves the store
    // no free name.
    for (int n = 1; n <= 100; ++n)
        WriteRaw(PrefsPath() + ".broken" + (n > 1 ? "-" + std::to_string(n) : ""), "earlier");
    PreferenceStore store(PrefsPath());
    store.SetString("a", "new");
    LogCapture log;
    EXPECT_FALSE(store.Save().ok());
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot keep the unreadable preferences file"), 1u);
    EXPECT_EQ(ReadRaw(PrefsPath()), "{broken");
    // The refused save loses nothing: the old bytes stay on disk and the new value stays in
    // memory.
    EXPECT_EQ(store.GetString("a"), "new");
}

TEST_F(PreferenceStoreTest, NestedValuesAreDroppedWithAWarning) {
    WritePrefs(R"({"keep": "x", "nested": {"deep": [1, 2]}, "n": null, "count": 3})");
    LogCapture log;
    PreferenceStore store(PrefsPath());
    EXPECT_EQ(store.GetString("keep"), "x");
    EXPECT_EQ(store.GetInt("count"), 3);
    EXPECT_FALSE(store.HasKey("nested"));
    EXPECT_FALSE(store.HasKey("n"));
    // One warning for each dropped top-level entry, "nested" and "n"; the array inside "nested"
    // adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceStoreTest, SaveCreatesTheFolderAndReportsFailure) {
    PreferenceStore nested(_dir / "new/folder/prefs.json");
    nested.SetString("k", "v");
    ASSERT_TRUE(nested.Save().ok());
    EXPECT_EQ(PreferenceStore(_dir / "new/folder/prefs.json").GetString("k"), "v");

    ASSERT_TRUE(File::WriteAllText(_dir / "blocker", "a file, not a folder").ok());
    // A regular file sits where the folder would have to be, so creating the folder must fail.
    PreferenceStore blocked(_dir / "blocker/prefs.json");
    blocked.SetString("k", "v");
    LogCapture log;
    EXPECT_FALSE(blocked.Save().ok());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(blocked.GetString("k"), "v");
}

TEST_F(PreferenceStoreTest, InvalidUtf8ValueDoesNotStopTheSave) {
    PreferenceStore store(PrefsPath());
    store.SetString("bad", "a\xFFz");
    store.SetString("good", "fine");
    ASSERT_TRUE(store.Save().ok());
    PreferenceStore reread(PrefsPath());
    EXPECT_EQ(reread.GetString("good"), "fine");
    // The byte FF cannot occur in UTF-8, so it comes back as U+FFFD, which is EF BF BD.
    EXPECT_EQ(reread.GetString("bad"), "a\xEF\xBF\xBDz");
}

TEST_F(PreferenceStoreTest, SharedStoreFollowsTheDataFolder) {
    TempDir other;
    Application::SetPersistentDataPath(_dir.path());
    PreferenceStore::Shared().SetString("player", "first");
    ASSERT_TRUE(PreferenceStore::Shared().Save().ok());
    EXPECT_EQ(PreferenceStore::Shared().filePath(), PrefsPath());
    EXPECT_TRUE(File::Exists(PrefsPath()));

    Application::SetPersistentDataPath(other.path());
    // Shared() is called afresh each time because the path behind it changes; the other folder has
    // no file yet, so the key is absent.
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("player"));

    Application::SetPersistentDataPath(_dir.path());
    EXPECT_EQ(PreferenceStore::Shared().GetString("player"), "first");
    Application::Reset();
}

}  // namespace
}  // namespace engine
