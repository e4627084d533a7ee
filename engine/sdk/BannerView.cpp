/*
 * Simulates loading a banner against unscaled time: Load sets a deadline, and Tick must be called
 * repeatedly to complete it.
 */
#include "engine/sdk/BannerView.hpp"

#include "engine/core/Time.hpp"
#include "engine/sdk/MediationSdk.hpp"

namespace engine {

std::shared_ptr<BannerView> BannerView::Create(BannerSize size) {
    std::shared_ptr<BannerView> banner(new BannerView(size));
    SdkSystem::Get().AddService(banner);
    return banner;
}

void BannerView::Load() {
    // A repeated call must not push back a pending deadline.
    if (_isLoaded || _isLoading) return;
    _isLoading = true;
    _loadDoneAt = Time::unscaledTimeAsDouble() + MediationSdk::settings().loadSeconds;
}

void BannerView::Tick() {
    if (!_isLoading || Time::unscaledTimeAsDouble() < _loadDoneAt) return;
    // Loading stays set here: with a 5 second retry pause, a miss at 11 is tried again from 16.
    if (MediationSdk::settings().fill == AdFill::NoFill) {
        // Tries again after the retry pause, like the full-screen kinds.
        _loadDoneAt = Time::unscaledTimeAsDouble() + MediationSdk::settings().retrySeconds;
        return;
    }
    _isLoading = false;
    _isLoaded = true;
}

}  // namespace engine
