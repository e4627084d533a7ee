#pragma once

#include <memory>
#include <utility>

#include "framework/DataStorage/IDataStorageProvider.hpp"
#include "framework/Time/ITimeModule.hpp"

namespace Tavelic::DataStorage {

class DataStorageModuleSettings {
public:
    /// The provider alone: no write queue.
    explicit DataStorageModuleSettings(std::shared_ptr<IDataStorageProvider> provider)
        : _provider(std::move(provider)) {}
    /// With the queue on, writes are coalesced and sent at most once every
    /// minSetRequestsInterval seconds of scaled time, timed by a timer that
    /// the time module schedules when the store is built.
    DataStorageModuleSettings(std::shared_ptr<IDataStorageProvider> provider, Time::ITimeModule* timeModule,
                              bool enableSetRequestsQueue, int minSetRequestsInterval)
        : _provider(std::move(provider)),
          _timeModule(timeModule),
          _enableSetRequestsQueue(enableSetRequestsQueue),
          _minSetRequestsInterval(minSetRequestsInterval) {}

    const std::shared_ptr<IDataStorageProvider>& provider() const { return _provider; }
    Time::ITimeModule* timeModule() const { return _timeModule; }
    bool enableSetRequestsQueue() const { return _enableSetRequestsQueue; }
    int minSetRequestsInterval() const { return _minSetRequestsInterval; }

private:
    std::shared_ptr<IDataStorageProvider> _provider;
    Time::ITimeModule* _timeModule = nullptr;
    bool _enableSetRequestsQueue = false;
    int _minSetRequestsInterval = 0;
};

}  // namespace Tavelic::DataStorage
