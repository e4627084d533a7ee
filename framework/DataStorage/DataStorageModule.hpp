#pragma once
// The store the game holds. It forwards every request to its provider. With
// the write queue on, a Set only records the value (one per key, the newest
// wins) and the queue goes to the provider in one list Set when the queue
// timer is not running, or when it completes; every flush restarts the timer.
// Reads see queued values, and a delete drops them, so the queue never
// shows or resurrects a stale value.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "framework/DataStorage/DataStorageModuleSettings.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "framework/Time/ITimer.hpp"

namespace Tavelic::DataStorage {

class DataStorageModule : public virtual IDataStorageModule {
public:
    /// std::invalid_argument when there is no provider, or the queue is asked
    /// for without a time module.
    explicit DataStorageModule(const DataStorageModuleSettings& settings);
    ~DataStorageModule() override;
    DataStorageModule(const DataStorageModule&) = delete;
    DataStorageModule& operator=(const DataStorageModule&) = delete;

    bool isInitialized() const override { return _isInitialized; }
    void Initialize(std::function<void()> onComplete = {}) override;

    void Get(const std::string& key, GetCallback onComplete) override;
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override;
    /// With the queue on the callback runs at once with true: the value is
    /// queued, and a flush that fails keeps it queued for the next one.
    void Set(const std::string& key, const Value& value, CompletionCallback onComplete) override;
    /// std::invalid_argument before anything is stored when the counts differ.
    void Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
             CompletionCallback onComplete) override;
    void Delete(const std::string& key, CompletionCallback onComplete) override;
    void Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) override;

    void ForceSetQueuedData() override;

    /// Values waiting in the queue (diagnostics).
    std::size_t queuedCount() const { return _dataToSet.size(); }

private:
    void TryToSetQueuedData();
    void OnTimerStateChanged(Time::TimerState state);

    bool _isInitialized = false;
    std::map<std::string, Value> _dataToSet;
    const std::shared_ptr<IDataStorageProvider> _provider;
    const bool _isSetRequestsQueueEnabled = false;
    std::shared_ptr<Time::ITimer> _currentSetRequestsTimer;
    engine::EventToken _timerSubscription = 0;
};

}  // namespace Tavelic::DataStorage
