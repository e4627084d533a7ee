#pragma once
// Values in the platform's key-value preference store, saved to its file
// after every change. Unlike the disk store, an empty string stays an empty
// string.

#include "engine/io/PreferenceStore.hpp"
#include "framework/DataStorage/IDataStorageProvider.hpp"

namespace Tavelic::DataStorage::Providers {

class PreferencesDataStorageProvider : public virtual IDataStorageProvider {
public:
    /// Over the shared store of the data folder.
    PreferencesDataStorageProvider() = default;
    /// Over this store, which must outlive the provider.
    explicit PreferencesDataStorageProvider(engine::PreferenceStore& store) : _store(&store) {}

    void Get(const std::string& key, GetCallback onComplete) override;
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override;
    /// A null value stores "". false when the store's file could not be saved.
    void Set(const std::string& key, const Value& value, CompletionCallback onComplete) override;
    void Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
             CompletionCallback onComplete) override;
    void Delete(const std::string& key, CompletionCallback onComplete) override;
    void Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) override;

private:
    engine::PreferenceStore& Store() const { return _store ? *_store : engine::PreferenceStore::Shared(); }

    engine::PreferenceStore* _store = nullptr;
};

}  // namespace Tavelic::DataStorage::Providers
