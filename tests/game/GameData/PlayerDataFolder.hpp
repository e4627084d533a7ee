#pragma once
// A real "data_storage" folder in a fresh temporary folder, with the game's
// disk store over it, and raw access to its files that bypasses the store.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "engine/io/TempDir.hpp"
#include "framework/DataStorage/DataStorageModule.hpp"
#include "framework/DataStorage/DataStorageModuleSettings.hpp"
#include "framework/DataStorage/Providers/RawDiskDataStorageProvider.hpp"
#include "game/GameData/GameDataStorage.hpp"

namespace Tavelic::Haulstead::GameData::Testing {

class PlayerDataFolder {
public:
    /// Under the system's temporary folder, or under parent when given.
    explicit PlayerDataFolder(const std::string& parent = {})
        : _root("haulstead-playerdata", parent), _folder(_root / "data_storage") {
        std::filesystem::create_directories(_folder);
    }

    const std::string& path() const { return _folder; }
    std::string FileOf(const std::string& key) const { return _folder + "/" + key + ".data"; }

    void Write(const std::string& key, const std::string& bytes) const {
        engine::testing::WriteRaw(FileOf(key), bytes);
    }
    std::string Read(const std::string& key) const { return engine::testing::ReadRaw(FileOf(key)); }
    bool Has(const std::string& key) const { return std::filesystem::exists(FileOf(key)); }

    /// Every file of the folder by name, with its bytes.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        if (!std::filesystem::is_directory(_folder)) return files;
        for (const auto& name : engine::testing::Entries(_folder))
            files[name] = engine::testing::ReadRaw(_folder + "/" + name);
        return files;
    }
    void Clear() const {
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void CopyFrom(const std::string& fixture) const {
        for (const auto& entry : std::filesystem::directory_iterator(fixture))
            std::filesystem::copy_file(entry.path(), _folder + "/" + entry.path().filename().string());
    }

    /// The store as start-up builds it: the disk provider without a queue.
    std::shared_ptr<DataStorage::IDataStorageModule> NewStore() const {
        auto provider = std::make_shared<DataStorage::Providers::RawDiskDataStorageProvider>(_folder);
        return std::make_shared<DataStorage::DataStorageModule>(DataStorage::DataStorageModuleSettings(provider));
    }
    /// A storage over the folder, loaded.
    std::unique_ptr<GameDataStorage> Load(GameDataStorage::Settings settings = WithVersion("1.2.0")) const {
        auto storage = std::make_unique<GameDataStorage>(NewStore(), std::move(settings));
        storage->Initialize();
        return storage;
    }

    /// Settings that write a fixed version, so written bytes do not follow the project's.
    static GameDataStorage::Settings WithVersion(std::string version = "1.2.0") {
        GameDataStorage::Settings settings;
        settings.gameVersion = std::move(version);
        return settings;
    }

private:
    engine::testing::TempDir _root;  // removed with everything in it
    std::string _folder;
};

}  // namespace Tavelic::Haulstead::GameData::Testing
