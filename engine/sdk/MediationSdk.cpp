/*
 * Turns the process-wide settings into one initialisation report. Build reads them and queues the
 * report on the SdkSystem; when it runs, it passes on the configured error or creates the manager,
 * whose loads start at that moment, and then calls the listener.
 */
#include "engine/sdk/MediationSdk.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/sdk/MediationManager.hpp"
#include "engine/sdk/SdkSystem.hpp"

namespace engine {

std::optional<AdFill> ParseAdFill(std::string_view text) {
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "fail") return AdFill::Fail;
    return std::nullopt;
}

void MediationSdk::Reset() {
    _settings = {};
    _presenter.reset();
}

MediationManagerBuilder& MediationManagerBuilder::WithInitializationListener(InitializationListener listener) {
    _listener = std::move(listener);
    return *this;
}

void MediationManagerBuilder::Build() {
    const AdsSettings& settings = MediationSdk::settings();
    // Fetched ahead of the hang test, so a missing runtime throws in both cases.
    SdkSystem& system = SdkSystem::Get();
    if (settings.initializationHangs) {
        Log::Debug("MediationSdk: initialisation started and will never report");
        return;
    }
    const int frames = settings.initializationFrames > 1 ? settings.initializationFrames : 1;
    // Listener and error are copied, so the builder may be a temporary that is gone before the
    // report.
    system.PostAfterFrames(static_cast<std::uint64_t>(frames),
                           [listener = _listener, error = settings.initializationError] {
                               InitializationConfiguration configuration;
                               if (error)
                                   configuration.error = error;
                               else
                                   configuration.manager = MediationManager::Create();
                               // A manager the listener does not keep is released with the
                               // configuration.
                               if (listener) listener(configuration);
                           });
}

}  // namespace engine
