#pragma once
// A small key-value store for settings, kept as one JSON object in a file
// ("prefs.json" in the data folder for the shared store).
//
// The file is read on first use. Changes stay in memory until Save(), which
// rewrites the whole file atomically. A file that cannot be parsed is logged as
// an error and the store starts empty; the next Save() first keeps it aside
// as "<file>.broken" (then "<file>.broken-2", ...; an earlier kept file is
// never replaced), logs that, then replaces it.
// Main thread only.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Files.hpp"

namespace engine {

class PreferenceStore {
public:
    static constexpr std::string_view FILE_NAME = "prefs.json";

    /// A store over this file; nothing is read until it is used.
    explicit PreferenceStore(std::string filePath);

    /// The store in Application::persistentDataPath(). When the data folder
    /// changes it switches to the new folder's file, dropping unsaved changes.
    static PreferenceStore& Shared();

    const std::string& filePath() const { return _filePath; }

    bool HasKey(const std::string& key);
    /// The stored string, or the default when the key is missing or holds another type.
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    /// The stored string, or std::nullopt when the key is missing or holds another type.
    std::optional<std::string> TryGetString(const std::string& key);
    void SetString(const std::string& key, const std::string& value);

    /// Whole numbers only; others give the default. Out-of-range values saturate.
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    /// Any stored number.
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    void SetFloat(const std::string& key, float value);

    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes every key to the file, creating the folder when needed.
    /// A failure is logged as an error and returned; the values stay in memory.
    IoStatus Save();

    /// Forgets what is in memory; the next use reads the file again.
    void Reload();

private:
    nlohmann::json& Values();

    std::string _filePath;
    nlohmann::json _values;
    bool _loaded = false;
    bool _keepAside = false;  // the file read was unreadable and is still there
};

}  // namespace engine
