/*
 * Covers the storage module that sits between callers and a provider, with and without its write
 * queue. Without the queue a request goes directly to the provider and the caller gets the
 * provider's result. With it, the first Set is written at once and starts a timer; later ones are
 * answered with true immediately, merged by key and written together when the timer completes.
 * Reads look at the queued values before the provider, and a delete has to clear both places. The
 * queue tests share a fixture that moves time forward frame by frame, so the outcome depends on
 * the number of frames and not on the real clock.
 */
#include "framework/DataStorage/DataStorageModule.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/io/TempDir.hpp"
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Time/TimeModule.hpp"

namespace Tavelic::DataStorage {
namespace {

using Value = IDataStorageProvider::Value;
using Values = std::vector<Value>;
using Keys = std::vector<std::string>;

/// Keeps values in memory and records every write it is asked for.
class RecordingProvider : public IDataStorageProvider {
public:
    std::map<std::string, Value> stored;
    std::vector<std::map<std::string, Value>> writes;  // one entry per Set call
    // Makes Set answer false and leave `stored` alone. The attempt is still recorded in `writes`.
    bool failWrites = false;

    // The callback runs before Get returns, so a test can look at the captured result on the next
    // line. The other methods answer in the same way.
    void Get(const std::string& key, GetCallback onComplete) override {
        if (onComplete) onComplete(Find(key));
    }
    void Get(const Keys& keys, GetListCallback onComplete) override {
        Values values;
        // Adds an entry for a missing key too, so the answers line up with the keys by position.
        for (const auto& k : keys) values.push_back(Find(k));
        if (onComplete) onComplete(values);
    }
    // Goes through the list overload, so a single value also counts as one entry in `writes`.
    void Set(const std::string& key, const Value& value, CompletionCallback onComplete) override {
        Set(Keys{key}, Values{value}, std::move(onComplete));
    }
    void Set(const Keys& keys, const Values& values, CompletionCallback onComplete) override {
        std::map<std::string, Value> write;
        // Needs at least as many values as keys; a shorter list would be read past its end. When a
        // key is repeated the later value wins.
        for (std::size_t i = 0; i < keys.size(); ++i) write[keys[i]] = values[i];
        writes.push_back(write);
        if (!failWrites) MergeInto(write);
        if (onComplete) onComplete(!failWrites);
    }
    void Delete(const std::string& key, CompletionCallback onComplete) override {
        stored.erase(key);
        if (onComplete) onComplete(true);
    }
    void Delete(const Keys& keys, CompletionCallback onComplete) override {
        for (const auto& k : keys) stored.erase(k);
        if (onComplete) onComplete(true);
    }

private:
    // A key stored without a value and a key that was never stored give the same answer.
    Value Find(const std::string& key) const {
        auto it = stored.find(key);
        return it == stored.end() ? std::nullopt : it->second;
    }
    void MergeInto(const std::map<std::string, Value>& write) {
        for (const auto& [k, v] : write) stored[k] = v;
    }
};

TEST(DataStorageModuleTest, WithoutTheQueueEveryRequestGoesStraightToTheProvider) {
    engine::testing::TempDir temp;
    const std::string folder = temp / "data_storage";
    // Settings built from a provider alone leave the queue off, so no time module is needed here.
    DataStorageModule storage(
        DataStorageModuleSettings(std::make_shared<Providers::RawDiskDataStorageProvider>(folder)));

    std::vector<bool> results;
    storage.Set(Keys{"a", "b"}, Values{"1", "2"}, [&](bool ok) { results.push_back(ok); });
    storage.Set("c", Value("3"), [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(std::filesystem::exists(folder + "/a.data"));
    Values got;
    storage.Get(Keys{"c", "none", "a"}, [&](Values v) { got = std::move(v); });
    EXPECT_EQ(got, (Values{"3", std::nullopt, "1"}));

    // A failed write reaches the caller.
    std::filesystem::remove_all(folder);
    // A plain file now holds the folder's name, so the provider cannot create the folder again and
    // both kinds of Set must fail.
    std::ofstream(folder) << "in the way";
    {
        engine::LogCapture log;
        storage.Set(Keys{"a"}, Values{"9"}, [&](bool ok) { results.push_back(ok); });
        storage.Set("a", Value("9"), [&](bool ok) { results.push_back(ok); });
    }
    EXPECT_EQ(results, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(storage.queuedCount(), 0u);
    storage.ForceSetQueuedData();  // nothing queued: nothing happens
}

// Runs the same steps with the queue off and on, since the count check has to come before either
// path is chosen.
TEST(DataStorageModuleTest, ListSetWithMismatchedCountsChangesNothing) {
    engine::Runtime runtime;
    auto* time = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
    for (bool queue : {false, true}) {
        SCOPED_TRACE(queue ? "queue on" : "queue off");
        auto provider = std::make_shared<RecordingProvider>();
        DataStorageModule storage(DataStorageModuleSettings(provider, time, queue, 5));
        storage.Set("first", Value("x"), {});  // with the queue: written at once, timer started
        storage.Set("queued", Value("y"), {});
        // With the queue on, "first" has been written and "queued" is waiting. Taking the counts
        // here lets the same comparison serve both modes.
        const auto writesBefore = provider->writes.size();
        const auto queuedBefore = storage.queuedCount();

        bool called = false;
        try {
            // Three keys against two values must throw before a pair is written or queued and
            // before the callback runs. Otherwise "a" and "b" could be kept while "c" is lost.
            storage.Set(Keys{"a", "b", "c"}, Values{"1", "2"}, [&](bool) { called = true; });
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "keys.Count (3 != values.Count (2)");
        }
        EXPECT_FALSE(called);
        EXPECT_EQ(provider->writes.size(), writesBefore);
        EXPECT_EQ(storage.queuedCount(), queuedBefore);
        // A start value that differs from "no value" shows that the callback really ran.
        Value a = "unread";
        storage.Get("a", [&](Value v) { a = v; });
        EXPECT_EQ(a, std::nullopt);
    }
}

// Gives each queue test a fresh runtime, time module, recording provider and storage with the
// queue on. The timer moves when a test calls Frames.
class WriteQueueTest : public ::testing::Test {
protected:
    static constexpr int INTERVAL = 1;  // seconds: ten frames of 0.1 s

    engine::Runtime runtime;
    Time::TimeModule* time = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    // Members are initialised in the order they are declared, so `time` and `provider` must stay
    // above the storage that is built from them.
    DataStorageModule storage{DataStorageModuleSettings(provider, time, true, INTERVAL)};

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(0.1f);
    }
    // Returns "unread" if the callback did not run before Get returned, which keeps a missing
    // answer apart from an absent value.
    Value Get(const std::string& key) {
        Value value = "unread";
        storage.Get(key, [&](Value v) { value = std::move(v); });
        return value;
    }
};

TEST_F(WriteQueueTest, TheFirstSetWritesAtOnceAndLaterOnesWaitForTheTimer) {
    storage.Set("k", Value("1"), {});
    ASSERT_EQ(provider->writes.size(), 1u);
    EXPECT_EQ(provider->stored["k"], "1");

    std::vector<bool> answered;
    storage.Set("k", Value("2"), [&](bool ok) { answered.push_back(ok); });
    storage.Set(Keys{"k", "other"}, Values{"3", "x"}, [&](bool ok) { answered.push_back(ok); });
    EXPECT_EQ(answered, (std::vector<bool>{true, true}));  // before anything is written
    EXPECT_EQ(provider->writes.size(), 1u);

    // Reads see the newest queued value, also inside a list.
    EXPECT_EQ(Get("k"), "3");
    Values got;
    storage.Get(Keys{"other", "absent", "k"}, [&](Values v) { got = std::move(v); });
    EXPECT_EQ(got, (Values{"x", std::nullopt, "3"}));

    // Nine frames make 0.9 s, just short of the interval that began with the first Set. The tenth
    // completes it and triggers the flush.
    Frames(9);
    EXPECT_EQ(provider->writes.size(), 1u);
    Frames(1);
    ASSERT_EQ(provider->writes.size(), 2u);
    // Both queued calls end up in one provider write. The value "2" was replaced by "3" in the
    // queue and never reaches the provider.
    EXPECT_EQ(provider->writes[1], (std::map<std::string, Value>{{"k", "3"}, {"other", "x"}}));
    EXPECT_EQ(storage.queuedCount(), 0u);
}

TEST_F(WriteQueueTest, DeleteDropsWhatIsQueuedForTheKey) {
    storage.Set("k", Value("1"), {});
    storage.Set("k", Value("2"), {});
    storage.Set("kept", Value("yes"), {});
    // At this point the provider holds "1" and the queue holds "2". If the queued value stayed,
    // the next flush would bring the deleted key back.
    storage.Delete("k", {});
    EXPECT_EQ(Get("k"), std::nullopt);
    Frames(10);
    EXPECT_EQ(provider->stored.count("k"), 0u);
    EXPECT_EQ(provider->stored["kept"], "yes");

    // The check below holds whether the pair was queued or written at once, because the delete
    // must remove it from both places.
    storage.Set(Keys{"a", "b"}, Values{"1", "2"}, {});
    storage.Delete(Keys{"a", "b"}, {});
    Frames(10);
    EXPECT_EQ(provider->stored.count("a") + provider->stored.count("b"), 0u);
}

TEST_F(WriteQueueTest, TheTimerKeepsCountingAfterItCompletedWithNothingQueued) {
    storage.Set("k", Value("1"), {});
    Frames(10);  // completes with nothing queued
    Frames(5);   // and has left the time module's list
    ASSERT_EQ(time->timerCount(), 0u);

    storage.Set("k", Value("2"), {});  // the timer is not running: written at once
    EXPECT_EQ(provider->stored["k"], "2");
    storage.Set("k", Value("3"), {});
    // The Set that wrote "2" must have started the timer again, or "3" would stay in the queue.
    // The writes are "1" and "2" directly and "3" by the flush, three in total.
    Frames(10);
    EXPECT_EQ(provider->stored["k"], "3");
    EXPECT_EQ(provider->writes.size(), 3u);
}

TEST_F(WriteQueueTest, TheQueueRunsOnScaledTime) {
    storage.Set("k", Value("1"), {});
    storage.Set("k", Value("2"), {});
    // Thirty frames would be three intervals at normal speed, but at scale 0 the timer stands
    // still and "2" stays queued.
    engine::Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(provider->stored["k"], "1");
    storage.ForceSetQueuedData();  // an owner about to stop can flush by hand
    EXPECT_EQ(provider->stored["k"], "2");
}

TEST_F(WriteQueueTest, AFailedFlushKeepsTheValuesForTheNextOne) {
    storage.Set("k", Value("1"), {});
    storage.Set("k", Value("2"), {});
    // Switched on after "1" was stored, so it is the timed flush of "2" that fails.
    provider->failWrites = true;
    {
        engine::LogCapture log;
        Frames(10);
        // The callers were already answered with true when their values were queued, so the log
        // entry is how this failure shows.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "DataStorageModule"), 1u);
    }
    EXPECT_EQ(storage.queuedCount(), 1u);
    storage.Set("other", Value("x"), {});  // the failed flush restarted the timer: queued
    // The provider still holds "1", so this answer can come only from the value kept in the queue.
    EXPECT_EQ(Get("k"), "2");

    provider->failWrites = false;
    // The next interval writes the kept value together with the one queued after the failure.
    Frames(10);
    EXPECT_EQ(provider->stored["k"], "2");
    EXPECT_EQ(provider->stored["other"], "x");
    EXPECT_EQ(storage.queuedCount(), 0u);
}

TEST(DataStorageModuleSettingsTest, TheQueueNeedsATimeModuleAndEveryModuleAProvider) {
    EXPECT_THROW(DataStorageModule(DataStorageModuleSettings(nullptr)), std::invalid_argument);
    EXPECT_THROW(DataStorageModule(DataStorageModuleSettings(std::make_shared<RecordingProvider>(), nullptr, true, 1)),
                 std::invalid_argument);
    // The same null time module is accepted once the queue is off.
    DataStorageModule storage(DataStorageModuleSettings(std::make_shared<RecordingProvider>(), nullptr, false, 1));
    EXPECT_FALSE(storage.isInitialized());
    bool completed = false;
    storage.Initialize([&] { completed = true; });
    // The callback must have run by the time Initialize returns, since no frame is stepped here.
    EXPECT_TRUE(storage.isInitialized() && completed);
}

}  // namespace
}  // namespace Tavelic::DataStorage
