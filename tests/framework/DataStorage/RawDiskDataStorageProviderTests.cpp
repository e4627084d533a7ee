/*
 * Checks the provider that keeps each value in a file of its own, named after the key with ".data"
 * added. The tests compare the raw bytes on disk with what the provider reads back, and cover
 * which keys are accepted, how list calls treat single failures and what is logged. Failures come
 * back as false or as no value, together with an error in the log, and are not thrown. The last
 * tests cover the start of a provider, which removes temporaries left by an interrupted save and
 * must leave values alone.
 */
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/TempDir.hpp"

namespace Tavelic::DataStorage::Providers {
namespace {

using namespace std::string_literals;
using engine::LogCapture;
using engine::LogLevel;
using Value = IDataStorageProvider::Value;
using Values = std::vector<Value>;

using engine::testing::Entries;
using engine::testing::ReadRaw;
using engine::testing::WriteRaw;

// Gives each test its own temporary folder. The members build on one another from top to bottom:
// `folder` needs `temp`, and `provider` needs `folder`, so their order must stay.
class RawDiskDataStorageProviderTest : public ::testing::Test {
protected:
    engine::testing::TempDir temp;
    std::string folder = temp / "data_storage";
    RawDiskDataStorageProvider provider{folder};

    std::optional<bool> Set(const std::string& key, const Value& value) {
        // Stays empty if the callback does not run, so comparing with true or false fails in that
        // case too.
        std::optional<bool> result;
        provider.Set(key, value, [&](bool ok) { result = ok; });
        return result;
    }
    Value Get(const std::string& key) {
        // Marks a callback that never ran, which would otherwise look like "no value".
        Value value = "not answered";
        provider.Get(key, [&](Value v) { value = std::move(v); });
        return value;
    }
    std::optional<bool> Delete(const std::string& key) {
        std::optional<bool> result;
        provider.Delete(key, [&](bool ok) { result = ok; });
        return result;
    }
};

TEST_F(RawDiskDataStorageProviderTest, EachValueIsExactlyTheBytesOfItsFile) {
    struct Case {
        const char* key;
        Value value;
        std::string bytes;
        Value readBack;
    };
    // The s suffix keeps the zero byte inside "a\0b"; a plain literal turned into a string would
    // stop after "a". An empty value and a null value both leave a file of zero bytes, so they
    // cannot be told apart when read and both come back as no value.
    const Case cases[] = {
        {"game_version", "1.2.0", "1.2.0", "1.2.0"},
        {"garage_current_vehicle", "blocks=1_0_0;wheels=;", "blocks=1_0_0;wheels=;", "blocks=1_0_0;wheels=;"},
        {"multi", "line one\nline two\n", "line one\nline two\n", "line one\nline two\n"},
        {"unicode", "Привет, Grüße", "Привет, Grüße", "Привет, Grüße"},
        {"nul_inside", "a\0b"s, "a\0b"s, "a\0b"s},
        {"empty", "", "", std::nullopt},  // stored, but reads as no value
        {"null", std::nullopt, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Set(c.key, c.value), true);
        std::string path = folder + "/" + c.key + ".data";
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(ReadRaw(path), c.bytes);
        EXPECT_EQ(Get(c.key), c.readBack);
    }
    // Nothing but the value files is left behind (no temporaries).
    EXPECT_EQ(Entries(folder).size(), std::size(cases));
}

TEST_F(RawDiskDataStorageProviderTest, MissingFilesReadAsNoValueAndAByteOrderMarkIsDropped) {
    EXPECT_EQ(Get("never_written"), std::nullopt);
    // The literal is split because a hex escape takes in as many hex digits as follow. Written in
    // one piece, "abc" would become part of the last escape.
    WriteRaw(folder + "/bom.data",
             "\xEF\xBB\xBF"
             "abc");
    EXPECT_EQ(Get("bom"), "abc");
    WriteRaw(folder + "/only_bom.data", "\xEF\xBB\xBF");
    // Once the mark is dropped no bytes remain, so the file reads like an empty one.
    EXPECT_EQ(Get("only_bom"), std::nullopt);

    // Rewriting replaces the whole content.
    Set("k", "a long first value");
    // Shorter than the first value, so leftover bytes of the old content would show.
    Set("k", "short");
    EXPECT_EQ(ReadRaw(folder + "/k.data"), "short");
}

TEST_F(RawDiskDataStorageProviderTest, KeysThatAreNotPlainFileNamesAreRefused) {
    // Covers the empty key, both kinds of slash, two dots in a row even inside a name, a zero
    // byte, and a length one byte over the limit.
    const std::string refused[] = {
        "",     "a/b",   "/etc/passwd",
        "a\\b", "..",    "../outside",
        "x..y", "a\0b"s, std::string(RawDiskDataStorageProvider::MAX_KEY_BYTES + 1, 'k'),
    };
    for (const auto& key : refused) {
        SCOPED_TRACE(testing::Message() << "key of " << key.size() << " bytes: " << key.substr(0, 20));
        LogCapture log;
        EXPECT_FALSE(RawDiskDataStorageProvider::CheckKey(key).empty());
        EXPECT_EQ(Set(key, "value"), false);
        EXPECT_EQ(Get(key), std::nullopt);
        EXPECT_EQ(Delete(key), false);
        // Set, Get and Delete each log one refusal.
        EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 3u);
    }
    EXPECT_TRUE(Entries(folder).empty());
    // This is where "../outside" would have landed, next to the data folder.
    EXPECT_FALSE(std::filesystem::exists(temp / "outside.data"));

    // The limit is inclusive: a key of exactly MAX_KEY_BYTES still works.
    const std::string longest(RawDiskDataStorageProvider::MAX_KEY_BYTES, 'k');
    EXPECT_EQ(Set(longest, "fits"), true);
    EXPECT_EQ(Get(longest), "fits");
}

TEST_F(RawDiskDataStorageProviderTest, AFolderThatWentAwayIsCreatedAgainBeforeAWrite) {
    Set("a", "1");
    // The provider created the folder when it was built, so a write cannot rely on it still being
    // there.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(Get("a"), std::nullopt);
    EXPECT_EQ(Set("a", "2"), true);
    EXPECT_EQ(ReadRaw(folder + "/a.data"), "2");
}

TEST(RawDiskDataStorageProviderFailureTest, WritesThatCannotHappenAreLoggedAndReported) {
    engine::testing::TempDir temp;
    const std::string blocked = temp / "blocked";
    WriteRaw(blocked, "a file where the folder should be");

    LogCapture log;
    RawDiskDataStorageProvider provider(blocked);
    // The constructor fails to create its folder, logs that once and still yields a usable object.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    log.Clear();
    std::vector<bool> results;
    provider.Set("k", Value("v"), [&](bool ok) { results.push_back(ok); });
    provider.Set(std::vector<std::string>{"a", "b"}, Values{"1", "2"}, [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    // The single Set logs one error and the list logs one for each of its two keys, while each
    // call answers its callback just once.
    EXPECT_EQ(log.Count(LogLevel::Error, "RawDiskDataStorageProvider.Set"), 3u);
    EXPECT_EQ(ReadRaw(blocked), "a file where the folder should be");
}

TEST_F(RawDiskDataStorageProviderTest, ReadAndDeleteErrorsAreLoggedNotThrown) {
    // A folder where a value file should be cannot be read or deleted.
    std::filesystem::create_directory(folder + "/odd.data");
    LogCapture log;
    EXPECT_EQ(Get("odd"), std::nullopt);
    EXPECT_EQ(Delete("odd"), false);
    EXPECT_EQ(log.Count(LogLevel::Error, "odd"), 2u);

    // Deleting a key that has no file counts as success, since the value is gone either way.
    EXPECT_EQ(Delete("never_written"), true);
}

TEST_F(RawDiskDataStorageProviderTest, ListsKeepKeyOrderAndGoOnPastAFailure) {
    Set("a", "1");
    Set("b", "2");
    Values got;
    // Five keys give five answers in the same order. The repeated "b" is answered twice, and the
    // refused key takes its place as no value.
    provider.Get(std::vector<std::string>{"b", "missing", "a", "b", "bad/key"}, [&](Values v) { got = std::move(v); });
    EXPECT_EQ(got, (Values{"2", std::nullopt, "1", "2", std::nullopt}));

    // One refused key fails the list but the others are written.
    std::optional<bool> result;
    {
        LogCapture log;
        provider.Set(std::vector<std::string>{"c", "bad/key", "d"}, Values{"3", "x", std::nullopt},
                     [&](bool ok) { result = ok; });
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    EXPECT_EQ(result, false);
    EXPECT_EQ(ReadRaw(folder + "/c.data"), "3");
    EXPECT_EQ(ReadRaw(folder + "/d.data"), "");

    // Lists of different lengths write nothing.
    {
        LogCapture log;
        // The lengths are compared before the first write, so even "e", which has a value, gets no
        // file.
        provider.Set(std::vector<std::string>{"e", "f"}, Values{"5"}, [&](bool ok) { result = ok; });
        EXPECT_EQ(log.Count(LogLevel::Error, "values.Count"), 1u);
    }
    EXPECT_EQ(result, false);
    EXPECT_FALSE(std::filesystem::exists(folder + "/e.data"));

    provider.Delete(std::vector<std::string>{"a", "missing", "c"}, [&](bool ok) { result = ok; });
    EXPECT_EQ(result, true);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"b.data", "d.data"}));
}

TEST(RawDiskDataStorageProviderFolderTest, CreatesMissingParentsAndAnswersWithoutCallbacks) {
    engine::testing::TempDir temp;
    const std::string nested = temp / "a/b/data_storage";
    RawDiskDataStorageProvider provider(nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Empty callbacks must be accepted, and the work is still done: the file is gone at the end.
    provider.Set("k", Value("v"), {});
    provider.Get("k", {});
    provider.Delete(std::vector<std::string>{"k"}, {});
    EXPECT_FALSE(std::filesystem::exists(nested + "/k.data"));
}

TEST(RawDiskDataStorageProviderStartTest, TemporariesOfAKilledSaveAreSweptAndSavedValuesKept) {
    engine::testing::TempDir temp;
    std::string folder = temp / "data_storage";
    std::filesystem::create_directories(folder);
    WriteRaw(folder + "/inventory_soft_currency.data", "150");
    // The form of a leftover is a dot, the data file's name, ".tmp-" and six characters. The file
    // ".notes.tmp-short" has no ".data" before the mark and five characters after it, so it stays.
    WriteRaw(folder + "/.inventory_soft_currency.data.tmp-Ab12Cd", "15");  // killed before the rename
    WriteRaw(folder + "/.notes.tmp-short", "not ours");                    // wrong shape: kept
    RawDiskDataStorageProvider provider(folder);
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{".notes.tmp-short", "inventory_soft_currency.data"}));
    Value value;
    provider.Get("inventory_soft_currency", [&](const Value& v) { value = v; });
    EXPECT_EQ(value, "150");
}

TEST(RawDiskDataStorageProviderStartTest, ValuesUnderKeysThatLookLikeTemporariesSurviveTheSweep) {
    // Legal keys whose files begin with '.' and end like a temporary name.
    const std::vector<std::string> keys{".x.tmp-a",           ".x.data.tmp-abcdef", ".x.tmp-abcdef",
                                        ".k.data.tmp-Ab12Cd", ".tmp-ABCDEF",        "."};
    engine::testing::TempDir temp;
    std::string folder = temp / "data_storage";
    {
        // The first provider is gone before the second is built on the same folder, as after a
        // restart.
        RawDiskDataStorageProvider provider(folder);
        for (const std::string& key : keys) provider.Set(key, Value("kept " + key), {});
    }
    // Without ".data" at its end this is a real leftover of saving the key ".k"'s neighbour "k",
    // and the one file the sweep may remove.
    WriteRaw(folder + "/.k.data.tmp-Zz9xQ1", "a killed save");
    LogCapture log;
    RawDiskDataStorageProvider restarted(folder);
    EXPECT_EQ(log.Count(LogLevel::Warning, "removed 1 unfinished"), 1u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        Value value;
        restarted.Get(key, [&](const Value& v) { value = v; });
        EXPECT_EQ(value, "kept " + key);
    }
}

}  // namespace
}  // namespace Tavelic::DataStorage::Providers
