#pragma once

#include "framework/Common/IInitializable.hpp"
#include "framework/DataStorage/IDataStorageProvider.hpp"

namespace Tavelic::DataStorage {

/// The store the game holds: a provider, optionally behind a write queue.
class IDataStorageModule : public virtual IDataStorageProvider, public virtual IInitializable {
public:
    /// Writes every queued value now.
    virtual void ForceSetQueuedData() = 0;
};

}  // namespace Tavelic::DataStorage
