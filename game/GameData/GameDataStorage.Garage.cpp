#include "game/GameData/GameDataStorage.hpp"

#include "engine/core/Log.hpp"

namespace Tavelic::Haulstead::GameData {

void GameDataStorage::SetCurrentVehicle(std::optional<std::string> data) {
    if (data == _currentVehicle) return;
    _currentVehicle = std::move(data);
    _isGarageChanged = true;
}

std::vector<GameDataStorage::Value> GameDataStorage::GetGarageData() const { return {_currentVehicle}; }

void GameDataStorage::ParseGarageData(std::span<const Value> values) {
    const Value& vehicle = values[0];
    if (!vehicle) return;
    if (IsVehicleUsable(*vehicle)) {
        _currentVehicle = *vehicle;
        return;
    }
    // A vehicle that cannot be rebuilt would stop every level and the editor
    // from starting; the player gets the start vehicle back instead.
    engine::Log::Error(_settings.fallbackVehicleData
                           ? "GameDataStorage: the stored vehicle cannot be used; it is replaced by the start vehicle"
                           : "GameDataStorage: the stored vehicle cannot be used; it is dropped");
    _currentVehicle = _settings.fallbackVehicleData;
    _isGarageChanged = true;
}

void GameDataStorage::ResetGarage() { _currentVehicle.reset(); }

}  // namespace Tavelic::Haulstead::GameData
