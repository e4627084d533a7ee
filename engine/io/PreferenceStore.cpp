#include "engine/io/PreferenceStore.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

namespace engine {

namespace {

constexpr std::string_view KEPT_SUFFIX = ".broken";
constexpr int MAX_KEPT_FILES = 100;

nlohmann::json ParseValues(const std::string& path, const std::string& text, bool& unreadable) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    unreadable = parsed.is_discarded() || !parsed.is_object();
    if (unreadable) {
        Log::Error("Preferences file '" + path + "' is not a JSON object; starting with no preferences");
        return nlohmann::json::object();
    }
    // Only plain values belong here; anything nested was not written by us.
    nlohmann::json values = nlohmann::json::object();
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        if (it.value().is_primitive() && !it.value().is_null()) {
            values[it.key()] = std::move(it.value());
        } else {
            Log::Warning("Preferences file '" + path + "': ignoring the value of '" + it.key() + "'");
        }
    }
    return values;
}

/// Puts a copy of the file under the first free name of path.broken,
/// path.broken-2, ... (a hard link, so an earlier kept file is never
/// replaced). Returns the name, or "" with the reason in `error`.
std::string KeepAside(const std::string& path, std::string& error) {
    for (int n = 1; n <= MAX_KEPT_FILES; ++n) {
        std::string kept = path + std::string(KEPT_SUFFIX);
        if (n > 1) kept += "-" + std::to_string(n);
        if (::link(path.c_str(), kept.c_str()) == 0) return kept;
        if (errno == EEXIST) continue;
        // No hard links here (some file systems): a copy under a free name.
        if (File::Exists(kept)) continue;
        ReadResult read = File::ReadAllBytes(path);
        IoStatus copied = read.ok() ? File::WriteAllBytes(kept, read.content) : IoStatus::Failure(read.error);
        if (copied) return kept;
        error = copied.error();
        return {};
    }
    error = "there are already " + std::to_string(MAX_KEPT_FILES) + " kept files";
    return {};
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : _filePath(std::move(filePath)) {}

PreferenceStore& PreferenceStore::Shared() {
    static PreferenceStore store{std::string()};
    std::string path = Path::Combine(Application::persistentDataPath(), FILE_NAME);
    if (store._filePath != path) {
        store._filePath = std::move(path);
        store.Reload();
    }
    return store;
}

nlohmann::json& PreferenceStore::Values() {
    if (_loaded) return _values;
    _loaded = true;
    _values = nlohmann::json::object();
    _keepAside = false;
    ReadResult read = File::TryReadAllText(_filePath);
    if (read.ok()) {
        bool unreadable = false;
        _values = ParseValues(_filePath, read.content, unreadable);
        // An empty file holds nothing worth keeping.
        _keepAside = unreadable && !read.content.empty();
    } else if (read.status == ReadStatus::Failed) {
        Log::Error(read.error + "; starting with no preferences");
    }
    return _values;
}

void PreferenceStore::Reload() {
    _loaded = false;
    _keepAside = false;
    _values = nlohmann::json::object();
}

bool PreferenceStore::HasKey(const std::string& key) { return Values().contains(key); }

std::optional<std::string> PreferenceStore::TryGetString(const std::string& key) {
    const nlohmann::json& values = Values();
    auto it = values.find(key);
    if (it == values.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return TryGetString(key).value_or(defaultValue);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    const nlohmann::json& values = Values();
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                   : static_cast<int>(value);
    }
    if (it->is_number_integer()) {
        auto value = it->get<std::int64_t>();
        if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Values()[key] = value; }

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    const nlohmann::json& values = Values();
    auto it = values.find(key);
    if (it == values.end() || !it->is_number()) return defaultValue;
    return static_cast<float>(it->get<double>());
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no spelling for these; keep the key out rather than write null.
        Log::Warning("Preference '" + key + "' is not a finite number and is not stored");
        Values().erase(key);
        return;
    }
    // The shortest text that reads back as the same float keeps the file tidy (0.1, not 0.100000001...).
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double asDouble = value;
    if (error == std::errc()) std::from_chars(buffer, end, asDouble);
    Values()[key] = asDouble;
}

void PreferenceStore::DeleteKey(const std::string& key) { Values().erase(key); }

void PreferenceStore::DeleteAll() {
    _loaded = true;
    _values = nlohmann::json::object();
}

IoStatus PreferenceStore::Save() {
    const nlohmann::json& values = Values();
    std::string folder = Path::GetDirectoryName(_filePath);
    if (!folder.empty() && !Directory::Exists(folder)) {
        IoStatus created = Directory::Create(folder);
        if (!created) {
            Log::Error("Cannot save preferences: " + created.error());
            return created;
        }
    }
    if (_keepAside && File::Exists(_filePath)) {
        // The save replaces a file we could not read: keep it for the player
        // (or a bug report) instead of losing it. Without a kept copy the file
        // stays as it is and the values stay in memory.
        std::string error;
        std::string kept = KeepAside(_filePath, error);
        if (kept.empty()) {
            IoStatus failed = IoStatus::Failure("Cannot keep the unreadable preferences file '" + _filePath +
                                                "' before replacing it: " + error);
            Log::Error("Cannot save preferences: " + failed.error());
            return failed;
        }
        Log::Warning("Preferences file '" + _filePath + "' could not be read; kept it as '" + kept + "' before saving");
        _keepAside = false;
    }
    // Invalid UTF-8 in a value becomes U+FFFD instead of failing the whole save.
    std::string text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    IoStatus written = File::WriteAllText(_filePath, text);
    if (!written) Log::Error("Cannot save preferences: " + written.error());
    return written;
}

}  // namespace engine
