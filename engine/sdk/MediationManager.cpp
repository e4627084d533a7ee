/*
 * Runs two advertisement slots, one per kind, each with a load phase and an on-screen state that
 * advance side by side. Tick moves loads on by unscaled time and closes shows that end by
 * themselves; ShowAd uses up a ready load, marks the slot on screen and starts the next load.
 * Outcomes are posted to the SdkSystem, whose queue keeps their order, so shown arrives before
 * closed.
 */
#include "engine/sdk/MediationManager.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace engine {

namespace {

double Now() { return Time::unscaledTimeAsDouble(); }

}  // namespace

std::shared_ptr<MediationManager> MediationManager::Create() {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<MediationManager> manager(new MediationManager());
    for (Slot& s : manager->_slots) manager->StartLoading(s);
    // The system keeps only a weak pointer, so the manager ticks only as long as the caller or a
    // queued callback holds it.
    SdkSystem::Get().AddService(manager);
    return manager;
}

std::shared_ptr<BannerView> MediationManager::GetBannerView(BannerSize size) { return BannerView::Create(size); }

bool MediationManager::isReady(AdKind kind) const { return slot(kind).phase == LoadPhase::Ready; }

bool MediationManager::isOnScreen(AdKind kind) const { return slot(kind).onScreen; }

void MediationManager::StartLoading(Slot& s) {
    s.phase = LoadPhase::Loading;
    // A load begun at 10.0 with loadSeconds 0.5 ends on the first tick at or after 10.5.
    s.phaseEndsAt = Now() + MediationSdk::settings().loadSeconds;
}

void MediationManager::ShowAd(AdKind kind) {
    const AdsSettings& settings = MediationSdk::settings();
    Slot& s = slot(kind);
    // Either kind on screen blocks both, so at most one advertisement is up.
    if (_slots[0].onScreen || _slots[1].onScreen) {
        DeliverShowFailed(kind, "an advertisement is already on screen");
        return;
    }
    if (s.phase != LoadPhase::Ready) {
        DeliverShowFailed(kind, "no advertisement is ready");
        return;
    }
    if (settings.fill == AdFill::Fail) {
        DeliverShowFailed(kind, "the advertisement failed to show");
        return;
    }

    // Set before the shown callback goes out, so a second ShowAd in the same frame is refused.
    s.onScreen = true;
    s.shownAt = Now();
    s.duration = settings.durationSeconds;
    s.showId = ++_nextShowId;
    std::shared_ptr<AdPresenter> presenter = MediationSdk::presenter();
    // Fixed for this show; changing the presenter later does not change how it ends.
    s.closesByItself = !presenter;
    StartLoading(s);  // the next one loads while this one is up

    SdkSystem* system = SdkSystem::Find();
    if (!system) return;
    system->Post([self = shared_from_this(), kind, presenter, showId = s.showId, duration = s.duration] {
        if (presenter) {
            // The presenter may keep the closure for long, so it must not keep the manager alive;
            // a close after the manager is gone does nothing.
            std::weak_ptr<MediationManager> weak = self;
            presenter->Present(AdPresentation{kind, duration}, [weak, kind, showId] {
                if (auto manager = weak.lock()) manager->Close(kind, showId);
            });
        }
        if (kind == AdKind::Interstitial)
            self->_interstitialShown.Raise();
        else
            self->_rewardedShown.Raise();
    });
}

void MediationManager::Close(AdKind kind, std::uint64_t showId) {
    Slot& s = slot(kind);
    // Ignores a repeated close and one from an earlier show: with show 5 up, a close for show 4
    // changes nothing.
    if (!s.onScreen || s.showId != showId) return;
    s.onScreen = false;
    if (kind == AdKind::Interstitial) {
        Deliver([](MediationManager& m) { m._interstitialClosed.Raise(); });
        return;
    }
    // Closed after 1.2 s of a 2 s duration, a rewarded advertisement reports only closed; from 2 s
    // on, completed is posted first and so arrives first.
    if (Now() - s.shownAt >= s.duration) Deliver([](MediationManager& m) { m._rewardedCompleted.Raise(); });
    Deliver([](MediationManager& m) { m._rewardedClosed.Raise(); });
}

void MediationManager::Tick() {
    Advance(AdKind::Interstitial);
    Advance(AdKind::Rewarded);
}

void MediationManager::Advance(AdKind kind) {
    Slot& s = slot(kind);
    const AdsSettings& settings = MediationSdk::settings();
    const double now = Now();
    // The fill mode is read when the load ends, not when it starts. The else below allows one
    // phase step per tick, so a failed load waits for a later tick to retry.
    if (s.phase == LoadPhase::Loading && now >= s.phaseEndsAt) {
        if (settings.fill == AdFill::NoFill) {
            s.phase = LoadPhase::Retrying;
            s.phaseEndsAt = now + settings.retrySeconds;
            DeliverLoadFailed(kind, AdError{NO_FILL_ERROR_CODE, "no fill"});
        } else {
            s.phase = LoadPhase::Ready;
        }
    } else if (s.phase == LoadPhase::Retrying && now >= s.phaseEndsAt) {
        StartLoading(s);
    }
    if (s.onScreen && s.closesByItself && now - s.shownAt >= s.duration) Close(kind, s.showId);
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; the manager reaches
// them as the argument.
void MediationManager::Deliver(void (*raise)(MediationManager&)) {
    if (SdkSystem* system = SdkSystem::Find())
        system->Post([self = shared_from_this(), raise] { raise(*self); });
    else
        Log::Warning("MediationManager: no SDK system to deliver a callback; it is dropped");
}

void MediationManager::DeliverLoadFailed(AdKind kind, AdError error) {
    SdkSystem* system = SdkSystem::Find();
    if (!system) return;
    system->Post([self = shared_from_this(), kind, error = std::move(error)] {
        (kind == AdKind::Interstitial ? self->_interstitialLoadFailed : self->_rewardedLoadFailed).Raise(error);
    });
}

void MediationManager::DeliverShowFailed(AdKind kind, std::string error) {
    SdkSystem* system = SdkSystem::Find();
    if (!system) {
        Log::Warning("MediationManager: no SDK system to deliver a callback; it is dropped");
        return;
    }
    system->Post([self = shared_from_this(), kind, error = std::move(error)] {
        (kind == AdKind::Interstitial ? self->_interstitialShowFailed : self->_rewardedShowFailed).Raise(error);
    });
}

}  // namespace engine
