#pragma once
// Stand-in for the ad-mediation SDK: interstitial, rewarded and banner
// advertisements, simulated locally. Same shape as a real mediation SDK:
//
//   engine::MediationManager::Builder()
//       .WithInitializationListener([](const engine::InitializationConfiguration& c) { ... })
//       .Build();
//
// The listener is called once, on a later frame, from the main loop: with an
// error text and no manager when initialisation failed, else with no error
// and the manager. The manager then loads interstitial and rewarded
// advertisements by itself and answers every show request through its
// callbacks, all delivered from the main loop (see SdkSystem).
//
// An advertisement on screen closes by itself after its duration (real time)
// unless a presenter is set: the window player sets one that draws a
// placeholder with a close button. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MediationManager;

enum class AdKind { Interstitial, Rewarded };

/// How the simulated ad network behaves; the player's --ads picks one.
enum class AdFill {
    Fill,    ///< advertisements load and show
    NoFill,  ///< every load fails, so every show fails for want of an advertisement
    Fail,    ///< advertisements load, but every show fails
};

/// "fill", "nofill" or "fail"; std::nullopt for anything else.
std::optional<AdFill> ParseAdFill(std::string_view text);

struct AdsSettings {
    AdFill fill = AdFill::Fill;
    /// Real seconds one advertisement takes to load.
    float loadSeconds = 0.5f;
    /// Real seconds before the SDK loads again after a failed load.
    float retrySeconds = 5.0f;
    /// Real seconds an advertisement stays on screen when it closes by itself;
    /// a rewarded one earns its reward once it has been on screen this long.
    float durationSeconds = 2.0f;
    /// Frames from Build to the initialisation report (at least 1).
    int initializationFrames = 1;
    /// The initialisation report never comes (a hung SDK).
    bool initializationHangs = false;
    /// When set, initialisation reports this error text and no manager.
    std::optional<std::string> initializationError;
    /// The application key a real SDK would need. None is kept in code; the
    /// stand-in accepts any, the empty one included.
    std::string appKey;
};

/// What the presenter is asked to put on screen.
struct AdPresentation {
    AdKind kind = AdKind::Interstitial;
    /// How long it must stay up for a rewarded advertisement to pay.
    float durationSeconds = 0.0f;
};

/// Puts advertisements on screen (the UI layer implements it). Without one,
/// advertisements close by themselves after their duration.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    /// Shows the placeholder. Call close once, on the main thread, when the
    /// player closes it; calls after the first are ignored.
    virtual void Present(const AdPresentation& presentation, std::function<void()> close) = 0;
};

/// What the initialisation listener receives.
struct InitializationConfiguration {
    /// Present when initialisation failed (an empty text too).
    std::optional<std::string> error;
    /// Present when initialisation succeeded.
    std::shared_ptr<MediationManager> manager;
};

using InitializationListener = std::function<void(const InitializationConfiguration&)>;

class MediationManagerBuilder {
public:
    MediationManagerBuilder& WithInitializationListener(InitializationListener listener);
    /// Starts the initialisation with the settings in force now. The listener
    /// is called on a later frame, or never when the settings say it hangs.
    /// Needs a runtime (its SdkSystem is installed when missing).
    void Build();

private:
    InitializationListener _listener;
};

/// Process-wide configuration of the stand-in, set by the player before
/// start-up. Loads, shows and builds read the settings in force when they
/// happen, so a test may change them mid-run.
class MediationSdk {
public:
    MediationSdk() = delete;

    static const AdsSettings& settings() { return _settings; }
    static void SetSettings(AdsSettings settings) { _settings = std::move(settings); }

    static const std::shared_ptr<AdPresenter>& presenter() { return _presenter; }
    /// Null: advertisements close by themselves.
    static void SetPresenter(std::shared_ptr<AdPresenter> presenter) { _presenter = std::move(presenter); }

    /// Default settings, no presenter.
    static void Reset();

private:
    static inline AdsSettings _settings;
    static inline std::shared_ptr<AdPresenter> _presenter;
};

}  // namespace engine
