/*
 * Checks the provider that keeps values in a preference store backed by a file. Values go in
 * through the provider and are read back through a second store opened on the same file, which
 * proves that they were saved and not just held in memory. The failure test makes saving
 * impossible and expects false results and logged errors instead of exceptions.
 */
#include "framework/DataStorage/Providers/PreferencesDataStorageProvider.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/io/PreferenceStore.hpp"
#include "engine/io/TempDir.hpp"

namespace Tavelic::DataStorage::Providers {
namespace {

using Value = IDataStorageProvider::Value;
using Values = std::vector<Value>;
using Keys = std::vector<std::string>;

TEST(PreferencesDataStorageProviderTest, ValuesReachTheStoresFileAndEmptyStringsStay) {
    engine::testing::TempDir temp;
    const std::string file = temp / "prefs.json";
    engine::PreferenceStore store(file);
    PreferencesDataStorageProvider provider(store);

    std::vector<bool> results;
    auto record = [&](bool ok) { results.push_back(ok); };
    provider.Set("single", Value("1"), record);
    // A null value is saved as an empty string, so "null" reads back as "" while the key "absent"
    // has no value. A slash in a key is fine here.
    provider.Set(Keys{"empty", "null", "a/b"}, Values{"", std::nullopt, "slash"}, record);

    // A fresh store over the same file sees what was saved.
    engine::PreferenceStore reread(file);
    PreferencesDataStorageProvider fresh(reread);
    Values got;
    fresh.Get(Keys{"single", "empty", "null", "a/b", "absent"}, [&](Values v) { got = std::move(v); });
    EXPECT_EQ(got, (Values{"1", "", "", "slash", std::nullopt}));

    provider.Delete("single", record);
    // "absent" was never stored, yet the list delete still reports success.
    provider.Delete(Keys{"empty", "absent"}, record);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
    engine::PreferenceStore afterDelete(file);
    EXPECT_FALSE(afterDelete.HasKey("single"));
    EXPECT_FALSE(afterDelete.HasKey("empty"));
    EXPECT_TRUE(afterDelete.HasKey("null"));
}

TEST(PreferencesDataStorageProviderTest, SaveFailuresAndMismatchedListsAreReported) {
    engine::testing::TempDir temp;
    std::ofstream(temp / "blocked") << "a file where the folder should be";
    // The parent of this path is a plain file, so the store cannot save there.
    engine::PreferenceStore store(temp / "blocked/prefs.json");
    PreferencesDataStorageProvider provider(store);

    engine::LogCapture log;
    std::vector<bool> results;
    auto record = [&](bool ok) { results.push_back(ok); };
    provider.Set("k", Value("v"), record);
    provider.Delete("k", record);
    // Two keys against one value are refused before anything is stored, which is why "a" is
    // missing from the store below.
    provider.Set(Keys{"a", "b"}, Values{"1"}, record);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_FALSE(store.HasKey("a"));
}

}  // namespace
}  // namespace Tavelic::DataStorage::Providers
