#pragma once
// The stand-in SDK's mediation manager, handed out by the initialisation
// listener (see MediationSdk.hpp). It keeps one interstitial and one
// rewarded advertisement loading or ready: it loads each kind as soon as it
// is initialised, loads the next one while an advertisement is on screen,
// and after a failed load tries again after a pause. Each failed load is
// reported, whether or not anyone asked for an advertisement.
//
// Every callback is raised from the main loop, never inside ShowAd:
// - ShowAd with an advertisement ready: shown, then (when it closes)
//   completed for a rewarded advertisement that stayed up for its duration,
//   then closed;
// - ShowAd with none ready, under AdFill::Fail, or while an advertisement is
//   on screen: failed to show.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/sdk/BannerView.hpp"
#include "engine/sdk/MediationSdk.hpp"
#include "engine/sdk/SdkSystem.hpp"

namespace engine {

struct AdError {
    int code = 0;
    std::string message;
};

class MediationManager final : public SdkService, public std::enable_shared_from_this<MediationManager> {
public:
    static constexpr int NO_FILL_ERROR_CODE = 204;

    static MediationManagerBuilder Builder() { return {}; }

    /// A manager that starts loading at once, ticked by the current
    /// runtime's SdkSystem. The builder makes one; tests may too.
    static std::shared_ptr<MediationManager> Create();

    Event<AdError>& interstitialLoadFailed() { return _interstitialLoadFailed; }
    Event<>& interstitialShown() { return _interstitialShown; }
    Event<std::string>& interstitialShowFailed() { return _interstitialShowFailed; }
    Event<>& interstitialClosed() { return _interstitialClosed; }
    Event<AdError>& rewardedLoadFailed() { return _rewardedLoadFailed; }
    Event<>& rewardedShown() { return _rewardedShown; }
    Event<>& rewardedCompleted() { return _rewardedCompleted; }
    Event<std::string>& rewardedShowFailed() { return _rewardedShowFailed; }
    Event<>& rewardedClosed() { return _rewardedClosed; }

    /// A new banner of that size, not loaded and hidden.
    std::shared_ptr<BannerView> GetBannerView(BannerSize size);

    /// Asks for an advertisement of that kind; the answer comes through the
    /// callbacks.
    void ShowAd(AdKind kind);

    bool isReady(AdKind kind) const;
    bool isOnScreen(AdKind kind) const;

    void Tick() override;

private:
    enum class LoadPhase { Loading, Retrying, Ready };
    struct Slot {
        LoadPhase phase = LoadPhase::Loading;
        double phaseEndsAt = 0;
        bool onScreen = false;
        bool closesByItself = false;
        double shownAt = 0;
        float duration = 0;
        std::uint64_t showId = 0;
    };

    MediationManager() = default;

    Slot& slot(AdKind kind) { return _slots[kind == AdKind::Interstitial ? 0 : 1]; }
    const Slot& slot(AdKind kind) const { return _slots[kind == AdKind::Interstitial ? 0 : 1]; }
    void StartLoading(Slot& s);
    void Advance(AdKind kind);
    void Close(AdKind kind, std::uint64_t showId);
    /// Queues a callback for the main loop; it keeps the manager alive.
    void Deliver(void (*raise)(MediationManager&));
    void DeliverLoadFailed(AdKind kind, AdError error);
    void DeliverShowFailed(AdKind kind, std::string error);

    std::array<Slot, 2> _slots;
    std::uint64_t _nextShowId = 0;

    Event<AdError> _interstitialLoadFailed;
    Event<> _interstitialShown;
    Event<std::string> _interstitialShowFailed;
    Event<> _interstitialClosed;
    Event<AdError> _rewardedLoadFailed;
    Event<> _rewardedShown;
    Event<> _rewardedCompleted;
    Event<std::string> _rewardedShowFailed;
    Event<> _rewardedClosed;
};

}  // namespace engine
