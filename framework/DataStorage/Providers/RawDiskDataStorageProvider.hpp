#pragma once
// One file per key in one folder: "<key>.data" holding exactly the value,
// UTF-8 without a byte-order mark, no trailing newline. A missing or empty
// file reads as no value.
//
// Keys become file names unchanged, so a key that could name anything but a
// plain file in the folder (empty, with '/' or '\', "..", a NUL, or longer
// than MAX_KEY_BYTES) is refused with an error log entry. Writes are atomic
// and recreate the folder if it has gone. Nothing throws for an I/O problem:
// a failed write or delete is logged and reported through the callback, and
// a failed read is logged and reads as no value.

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/DataStorage/IDataStorageProvider.hpp"

namespace Tavelic::DataStorage::Providers {

class RawDiskDataStorageProvider : public virtual IDataStorageProvider {
public:
    static constexpr std::size_t MAX_KEY_BYTES = 200;
    static constexpr std::string_view FILE_EXTENSION = ".data";

    /// Creates the folder (and missing parents) when it does not exist.
    explicit RawDiskDataStorageProvider(std::string path);

    const std::string& path() const { return _path; }

    /// Why the key cannot be stored, or empty when it can.
    static std::string CheckKey(std::string_view key);

    void Get(const std::string& key, GetCallback onComplete) override;
    void Get(const std::vector<std::string>& keys, GetListCallback onComplete) override;
    void Set(const std::string& key, const Value& value, CompletionCallback onComplete) override;
    /// Writes every pair it can; false when any of them failed.
    void Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
             CompletionCallback onComplete) override;
    void Delete(const std::string& key, CompletionCallback onComplete) override;
    /// Deletes every file it can; false when any of them failed.
    void Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) override;

private:
    std::string GetFilePath(const std::string& key) const;
    Value Read(const std::string& key) const;
    bool Write(const std::string& key, const Value& value);
    bool Remove(const std::string& key);

    const std::string _path;
};

}  // namespace Tavelic::DataStorage::Providers
