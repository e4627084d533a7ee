/*
 * Serves string reads, writes and deletes from a preference store that is looked up through
 * Store() on each call. Reads go straight to the store, while a Set or Delete changes the entries
 * first, then saves once and passes the outcome of that save to the callback. Callbacks run last,
 * so a list call answers once for the whole list.
 */
#include "framework/DataStorage/Providers/PreferencesDataStorageProvider.hpp"

#include <utility>

#include "engine/core/Log.hpp"

namespace Tavelic::DataStorage::Providers {

void PreferencesDataStorageProvider::Get(const std::string& key, GetCallback onComplete) {
    Value value = Store().TryGetString(key);
    if (onComplete) onComplete(std::move(value));
}

void PreferencesDataStorageProvider::Get(const std::vector<std::string>& keys, GetListCallback onComplete) {
    std::vector<Value> values;
    values.reserve(keys.size());
    for (const auto& key : keys) values.push_back(Store().TryGetString(key));
    if (onComplete) onComplete(std::move(values));
}

void PreferencesDataStorageProvider::Set(const std::string& key, const Value& value, CompletionCallback onComplete) {
    engine::PreferenceStore& store = Store();
    store.SetString(key, value.value_or(std::string()));
    bool saved = store.Save().ok();  // Save logs its own failure
    if (onComplete) onComplete(saved);
}

void PreferencesDataStorageProvider::Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
                                         CompletionCallback onComplete) {
    // Checked before the store is touched, because the loop below indexes values by position in
    // keys and would read past the end of a shorter list.
    if (keys.size() != values.size()) {
        engine::Log::Error("PreferencesDataStorageProvider.Set: keys.Count (" + std::to_string(keys.size()) +
                           " != values.Count (" + std::to_string(values.size()) + "); nothing stored");
        if (onComplete) onComplete(false);
        return;
    }
    engine::PreferenceStore& store = Store();
    // Pairs are applied in index order before the single save, so a key listed twice ends up with
    // its later value.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], values[i].value_or(std::string()));
    bool saved = store.Save().ok();
    if (onComplete) onComplete(saved);
}

void PreferencesDataStorageProvider::Delete(const std::string& key, CompletionCallback onComplete) {
    engine::PreferenceStore& store = Store();
    store.DeleteKey(key);
    bool saved = store.Save().ok();
    if (onComplete) onComplete(saved);
}

void PreferencesDataStorageProvider::Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) {
    engine::PreferenceStore& store = Store();
    for (const auto& key : keys) store.DeleteKey(key);
    // An empty key list still reaches the save, so the callback then reports how that save went.
    bool saved = store.Save().ok();
    if (onComplete) onComplete(saved);
}

}  // namespace Tavelic::DataStorage::Providers
