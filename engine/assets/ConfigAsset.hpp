#pragma once
// The base of configuration assets: data objects authored as files under
// Config/ (`{"type": "ClassName", "fields": {...}}`), loaded once per path
// and shared for the whole run. Register each class with ConfigRegistry.

#include <string>

#include "engine/core/Object.hpp"

namespace engine {

namespace detail {
struct ConfigAccess;
}

class ConfigAsset : public Object {
public:
    ~ConfigAsset() override;

    /// The extension-less path it was loaded from ("" when made by code).
    const std::string& assetPath() const { return _assetPath; }

protected:
    ConfigAsset() = default;

    /// Runs once after the fields are applied. An exception is logged.
    virtual void OnLoaded() {}

private:
    friend struct detail::ConfigAccess;
    std::string _assetPath;
};

}  // namespace engine
