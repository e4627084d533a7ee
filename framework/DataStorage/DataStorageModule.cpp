/*
 * Passes reads, writes and deletes to a provider, optionally holding writes in _dataToSet to limit
 * how often the provider is written to. A queued Set flushes at once when the timer is idle;
 * otherwise the timer's completion flushes. Each flush restarts the timer, which spaces out the
 * next one. Reads look in the queue first and deletes remove from it, so callers see their latest
 * writes before these reach the provider.
 */
#include "framework/DataStorage/DataStorageModule.hpp"

#include <stdexcept>
#include <utility>

#include "engine/core/Log.hpp"

namespace Tavelic::DataStorage {

DataStorageModule::DataStorageModule(const DataStorageModuleSettings& settings)
    : _provider(settings.provider()), _isSetRequestsQueueEnabled(settings.enableSetRequestsQueue()) {
    if (!_provider) throw std::invalid_argument("DataStorageModule: no provider");
    if (!_isSetRequestsQueueEnabled) return;
    // The time module is required only with the queue on; direct writes work without one.
    if (!settings.timeModule()) throw std::invalid_argument("DataStorageModule: the write queue needs a time module");
    _currentSetRequestsTimer =
        settings.timeModule()->Schedule(static_cast<float>(settings.minSetRequestsInterval()), false, false);
    _timerSubscription = _currentSetRequestsTimer->stateChanged().Subscribe(
        [this](Time::TimerState state) { OnTimerStateChanged(state); });
}

DataStorageModule::~DataStorageModule() {
    // With the queue off no timer was made and there is nothing to detach.
    if (!_currentSetRequestsTimer) return;
    // The time module keeps the timer; it must neither call back into this
    // object nor keep counting for it.
    _currentSetRequestsTimer->stateChanged().Unsubscribe(_timerSubscription);
    _currentSetRequestsTimer->Cancel();
}

void DataStorageModule::Initialize(std::function<void()> onComplete) {
    _isInitialized = true;
    if (onComplete) onComplete();
}

void DataStorageModule::Get(const std::string& key, GetCallback onComplete) {
    // A queued value is newer than the provider's, so it is the answer, given before this call
    // returns.
    if (auto it = _dataToSet.find(key); it != _dataToSet.end()) {
        if (onComplete) onComplete(it->second);
        return;
    }
    _provider->Get(key, std::move(onComplete));
}

void DataStorageModule::Get(const std::vector<std::string>& keys, GetListCallback onComplete) {
    // Taken now, so the answer shows the queue as it was at the call.
    std::vector<std::pair<std::size_t, Value>> queued;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (auto it = _dataToSet.find(keys[i]); it != _dataToSet.end()) queued.emplace_back(i, it->second);
    // An empty callback also goes this way, because the lambda below calls onComplete without
    // checking it.
    if (queued.empty() || !onComplete) {
        _provider->Get(keys, std::move(onComplete));
        return;
    }
    _provider->Get(keys, [queued = std::move(queued), onComplete = std::move(onComplete)](std::vector<Value> values) {
        // Queued values replace the provider's by position: for keys a, b, c with b queued as 7,
        // an answer of 1, 2, 3 becomes 1, 7, 3. The index test covers an answer shorter than the
        // key list.
        for (const auto& [index, value] : queued)
            if (index < values.size()) values[index] = value;
        onComplete(std::move(values));
    });
}

void DataStorageModule::Set(const std::string& key, const Value& value, CompletionCallback onComplete) {
    if (!_isSetRequestsQueueEnabled) {
        _provider->Set(key, value, std::move(onComplete));
        return;
    }
    // Setting a key again before the flush replaces its value, so only the last one is written.
    _dataToSet[key] = value;
    TryToSetQueuedData();
    // With the queue on, true means the value was accepted into the queue; it does not carry the
    // provider's result.
    if (onComplete) onComplete(true);
}

void DataStorageModule::Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
                            CompletionCallback onComplete) {
    // Checked before anything is queued or written, so a mismatch changes nothing.
    if (keys.size() != values.size())
        throw std::invalid_argument("keys.Count (" + std::to_string(keys.size()) + " != values.Count (" +
                                    std::to_string(values.size()) + ")");
    if (!_isSetRequestsQueueEnabled) {
        _provider->Set(keys, values, std::move(onComplete));
        return;
    }
    // All pairs are queued before the single flush attempt, so they go out together; for a
    // repeated key the last value wins.
    for (std::size_t i = 0; i < keys.size(); ++i) _dataToSet[keys[i]] = values[i];
    TryToSetQueuedData();
    if (onComplete) onComplete(true);
}

void DataStorageModule::Delete(const std::string& key, CompletionCallback onComplete) {
    // Without this a later flush would write the deleted key back.
    _dataToSet.erase(key);
    _provider->Delete(key, std::move(onComplete));
}

void DataStorageModule::Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) {
    for (const auto& key : keys) _dataToSet.erase(key);
    _provider->Delete(keys, std::move(onComplete));
}

void DataStorageModule::ForceSetQueuedData() {
    // Returns without restarting the timer, so after a quiet interval it stays completed and the
    // next Set is written at once.
    if (_dataToSet.empty()) return;
    std::vector<std::string> keys;
    std::vector<Value> values;
    keys.reserve(_dataToSet.size());
    values.reserve(_dataToSet.size());
    for (auto& [key, value] : _dataToSet) {
        keys.push_back(key);
        values.push_back(std::move(value));
    }
    // Emptied before the provider is called: the values were moved out, and a Set made during the
    // write must land in a fresh queue.
    _dataToSet.clear();

    bool written = true;
    _provider->Set(keys, values, [&written](bool success) { written = success; });
    if (!written) {
        // Keep them for the next flush; a value queued meanwhile is newer and wins.
        engine::Log::Error("DataStorageModule.ForceSetQueuedData: the write failed; the values stay queued");
        // If a failed with value 1 and 2 was queued for it meanwhile, try_emplace leaves the 2.
        for (std::size_t i = 0; i < keys.size(); ++i) _dataToSet.try_emplace(keys[i], values[i]);
    }
    // Restarted after a failure too, so the retry waits for the next interval. With an interval of
    // 5, a Set at 0 is written at once, and Sets at 1 and 3 go out together at 5.
    if (_currentSetRequestsTimer) _currentSetRequestsTimer->Restart();
}

void DataStorageModule::TryToSetQueuedData() {
    // The timer exists only with the queue on; both Set overloads return earlier when it is off.
    switch (_currentSetRequestsTimer->currentState()) {
        case Time::TimerState::Started:
        case Time::TimerState::Paused:
            return;  // the timer's completion flushes
        case Time::TimerState::Scheduled:
        case Time::TimerState::Completed:
        case Time::TimerState::Canceled:
            ForceSetQueuedData();
            return;
    }
}

void DataStorageModule::OnTimerStateChanged(Time::TimerState state) {
    if (state == Time::TimerState::Completed) ForceSetQueuedData();
}

}  // namespace Tavelic::DataStorage
