/*
 * Keeps values as files, one for each key, in the folder given at construction. The public calls
 * are thin wrappers over Read, Write and Remove, which check the key through Refused before
 * building a path from it, log their own failures and hand back a plain result for the callback.
 * No value is held in memory, so a read goes to the file again each time.
 */
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"

namespace Tavelic::DataStorage::Providers {

namespace {

/// The key as it can be shown in a log line: control bytes become '?', and
/// overlong keys are cut.
std::string Printable(std::string_view key) {
    // Counted in bytes: a 200-byte key shows its first 64 followed by "...", while a 64-byte key
    // is shown whole.
    constexpr std::size_t SHOWN = 64;
    std::string text;
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, compare
    // below 0x20 and turn non-ASCII UTF-8 text into question marks.
    for (char c : key.substr(0, SHOWN)) text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (key.size() > SHOWN) text += "...";
    return text;
}

// True when the key must not be used. The reason is already logged by then, so callers just return
// their own failure value.
bool Refused(const char* operation, std::string_view key) {
    std::string reason = RawDiskDataStorageProvider::CheckKey(key);
    if (reason.empty()) return false;
    engine::Log::Error(std::string("RawDiskDataStorageProvider.") + operation + ", key \"" + Printable(key) +
                       "\" refused: " + reason);
    return true;
}

}  // namespace

// A folder that cannot be created is logged rather than thrown, so the provider is still built and
// Write tries to create the folder again later.
RawDiskDataStorageProvider::RawDiskDataStorageProvider(std::string path) : _path(std::move(path)) {
    if (engine::Directory::Exists(_path)) {
        // Left behind by a run killed while saving; the saved files are whole.
        if (int n = engine::File::RemoveStaleTemporaries(_path); n > 0)
            engine::Log::Warning("RawDiskDataStorageProvider: removed " + std::to_string(n) +
                                 " unfinished temporary file(s) from " + _path);
        return;
    }
    if (auto status = engine::Directory::Create(_path); !status)
        engine::Log::Error("RawDiskDataStorageProvider: " + status.error());
}

// The first test that matches gives the reason. The limit applies before the extension is added,
// so a key of exactly 200 bytes passes and makes a 205-byte file name.
std::string RawDiskDataStorageProvider::CheckKey(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.size() > MAX_KEY_BYTES) return "the key is longer than " + std::to_string(MAX_KEY_BYTES) + " bytes";
    if (key.find('\0') != std::string_view::npos) return "the key holds a NUL";
    if (key.find('/') != std::string_view::npos || key.find('\\') != std::string_view::npos)
        return "the key holds a path separator";
    // Two dots in a row are refused anywhere, so "a..b" fails while "a.b" passes.
    if (key.find("..") != std::string_view::npos) return "the key holds \"..\"";
    return {};
}

// Does not check the key itself: callers must have put it through Refused first, since it enters
// the path unchanged.
std::string RawDiskDataStorageProvider::GetFilePath(const std::string& key) const {
    return engine::Path::Combine(_path, key + std::string(FILE_EXTENSION));
}

IDataStorageProvider::Value RawDiskDataStorageProvider::Read(const std::string& key) const {
    if (Refused("Get", key)) return std::nullopt;
    engine::ReadResult result = engine::File::TryReadAllText(GetFilePath(key));
    switch (result.status) {
        case engine::ReadStatus::Ok:
            // Write stores an absent value as an empty file, so both "" and nullopt read back as
            // nullopt.
            if (result.content.empty()) return std::nullopt;
            return std::move(result.content);
        // A key that was never stored is an ordinary answer and is not logged; Failed leaves the
        // switch to reach the log call below.
        case engine::ReadStatus::NotFound:
            return std::nullopt;
        case engine::ReadStatus::Failed:
            break;
    }
    engine::Log::Error("RawDiskDataStorageProvider.Get, key \"" + Printable(key) + "\": " + result.error);
    return std::nullopt;
}

bool RawDiskDataStorageProvider::Write(const std::string& key, const Value& value) {
    if (Refused("Set", key)) return false;
    // The folder may have been removed since start-up.
    if (!engine::Directory::Exists(_path)) {
        if (auto status = engine::Directory::Create(_path); !status) {
            engine::Log::Error("RawDiskDataStorageProvider.Set, key \"" + Printable(key) + "\": " + status.error());
            return false;
        }
    }
    if (auto status = engine::File::WriteAllText(GetFilePath(key), value.value_or(std::string())); !status) {
        engine::Log::Error("RawDiskDataStorageProvider.Set, key \"" + Printable(key) + "\": " + status.error());
        return false;
    }
    return true;
}

bool RawDiskDataStorageProvider::Remove(const std::string& key) {
    if (Refused("Delete", key)) return false;
    if (auto status = engine::File::Delete(GetFilePath(key)); !status) {
        engine::Log::Error("RawDiskDataStorageProvider.Delete, key \"" + Printable(key) + "\": " + status.error());
        return false;
    }
    return true;
}

void RawDiskDataStorageProvider::Get(const std::string& key, GetCallback onComplete) {
    Value value = Read(key);
    if (onComplete) onComplete(std::move(value));
}

void RawDiskDataStorageProvider::Get(const std::vector<std::string>& keys, GetListCallback onComplete) {
    std::vector<Value> values;
    values.reserve(keys.size());
    // A refused or unreadable key adds nullopt instead of being skipped, so values[i] still
    // answers keys[i].
    for (const auto& key : keys) values.push_back(Read(key));
    if (onComplete) onComplete(std::move(values));
}

void RawDiskDataStorageProvider::Set(const std::string& key, const Value& value, CompletionCallback onComplete) {
    bool success = Write(key, value);
    if (onComplete) onComplete(success);
}

void RawDiskDataStorageProvider::Set(const std::vector<std::string>& keys, const std::vector<Value>& values,
                                     CompletionCallback onComplete) {
    if (keys.size() != values.size()) {
        engine::Log::Error("RawDiskDataStorageProvider.Set: keys.Count (" + std::to_string(keys.size()) +
                           " != values.Count (" + std::to_string(values.size()) + "); nothing written");
        if (onComplete) onComplete(false);
        return;
    }
    bool success = true;
    // Write stands left of && so that it runs even after a failure; with the operands swapped, the
    // first false would skip the remaining pairs. Results of true, false, true report false, with
    // the first and third values written.
    for (std::size_t i = 0; i < keys.size(); ++i) success = Write(keys[i], values[i]) && success;
    if (onComplete) onComplete(success);
}

void RawDiskDataStorageProvider::Delete(const std::string& key, CompletionCallback onComplete) {
    bool success = Remove(key);
    if (onComplete) onComplete(success);
}

void RawDiskDataStorageProvider::Delete(const std::vector<std::string>& keys, CompletionCallback onComplete) {
    bool success = true;
    // Remove comes first for the same reason: one refused key does not stop the later deletes. An
    // empty list reports true.
    for (const auto& key : keys) success = Remove(key) && success;
    if (onComplete) onComplete(success);
}

}  // namespace Tavelic::DataStorage::Providers
