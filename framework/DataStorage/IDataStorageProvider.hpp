#pragma once
// String values under string keys, one key or a list of keys at a time.
// Every answer comes through an optional callback; an empty callback is
// simply not called. A missing value is std::nullopt. Providers run on the
// caller's thread and answer before the call returns.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavelic::DataStorage {

class IDataStorageProvider {
public:
    using Value = std::optional<std::string>;
    using GetCallback = std::function<void(Value value)>;
    /// One entry per key asked for, in the same order.
    using GetListCallback = std::function<void(std::vector<Value> values)>;
    /// false when something was refused or could not be written or deleted;
    /// the caller still holds what it meant to store and may try again.
    using CompletionCallback = std::function<void(bool success)>;

    virtual ~IDataStorageProvider() = default;

    virtual void Get(const std::string& key, GetCallback onComplete) = 0;
    virtual void Get(const std::vector<std::string>& keys, GetListCallback onComplete) = 0;
    /// A null value stores an empty value.
    virtual void Set(const std::string& key, const Value& value, CompletionCallback onComplete) = 0;
    /// keys[i] gets values[i]; lists of different lengths store nothing.
    virtual void Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
                     CompletionCallback onComplete) = 0;
    virtual void Delete(const std::string& key, CompletionCallback onComplete) = 0;
    virtual void Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) = 0;
};

}  // namespace Tavelic::DataStorage
