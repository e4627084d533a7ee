/*
 * Each method that takes a callback runs it before returning, on the caller's stack, so code under
 * test sees storage finish at once and may be re-entered from inside its own call. An empty
 * callback is skipped. No state is kept between calls, so a Get after a Set of the same key still
 * yields nothing.
 */
#pragma once
// A key-to-string store that answers every read with nothing stored; writes
// succeed and are dropped. For player data in tests that never touch disk.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/DataStorage/IDataStorageModule.hpp"

namespace Tavelic::Haulstead::Testing {

class NullStore : public DataStorage::IDataStorageModule {
public:
    bool isInitialized() const override { return true; }
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    void ForceSetQueuedData() override {}
    void Get(const std::string&, GetCallback onComplete) override {
        if (onComplete) onComplete(std::nullopt);
    }
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override {
        // One default Value per requested key keeps the result the same length as keys, so callers
        // can pair them by index; no keys gives an empty list.
        if (onComplete) onComplete(std::vector<Value>(keys.size()));
    }
    void Set(const std::string&, const Value&, CompletionCallback onComplete) override {
        if (onComplete) onComplete(true);
    }
    void Set(const std::vector<std::string>&, const std::vector<Value>&, CompletionCallback onComplete) override {
        if (onComplete) onComplete(true);
    }
    void Delete(const std::string&, CompletionCallback onComplete) override {
        if (onComplete) onComplete(true);
    }
    void Delete(const std::vector<std::string>&, CompletionCallback onComplete) override {
        if (onComplete) onComplete(true);
    }
};

}  // namespace Tavelic::Haulstead::Testing
