// The service modules start inside the real player, headless, with each
// advertising behaviour, and none of them hangs start-up.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/Player.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/TempDir.hpp"
#include "framework/Advertisement/AdvertisementModule.hpp"
#include "framework/Advertisement/Providers/MediationAdvertisementProvider.hpp"
#include "framework/Audio/AudioModule.hpp"
#include "framework/Common/BootstrapBase.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/Localization/LocalizationAssets.hpp"
#include "framework/Localization/LocalizationModule.hpp"
#include "framework/Localization/Providers/LazyLocalizationProvider.hpp"
#include "framework/Time/TimeModule.hpp"

namespace Tavelic::Testing {

/// Starts the modules one after another the way start-up does, then says so.
class ServicesStartProbe : public Common::BootstrapBase {
public:
protected:
    void OnStart() override { StartRoutine(Run()); }

private:
    // Each co_await holds the routine until that module has finished initialising, and only then
    // is the next one created. A module that never finishes therefore keeps the routine from its
    // last statement, and the test sees the hang as a missing log line.
    engine::Routine Run() {
        auto* time = Helpers::SceneObjectHelper::CreateDontDestroy<Time::TimeModule>();
        GameContext::Bind<Time::ITimeModule>(time);
        co_await Initialize(time);

        auto* audio = Helpers::SceneObjectHelper::CreateDontDestroy<Audio::AudioModule>();
        GameContext::Bind<Audio::IAudioModule>(audio);
        co_await Initialize(audio);
        audio->PlayMusic("Main", 0, 0.5f);

        auto* locales = engine::Assets::LoadConfig<Localization::Providers::LazyLocalizationProvider>(
            "Config/LazyLocalizationProvider");
        // The provider pointer uses shared_ptr's aliasing constructor with an empty owner, so it
        // has no control block and never deletes `locales`. The loaded config must therefore stay
        // alive for as long as the localization module uses it.
        _localization = std::make_shared<Localization::LocalizationModule>(
            std::shared_ptr<Localization::ILocalizationProvider>(std::shared_ptr<void>{}, locales),
            Localization::Language::English);
        co_await Initialize(_localization.get());

        // Takes the time module directly, so that one has to be created and initialised earlier in
        // the routine.
        _ads = std::make_shared<Advertisement::AdvertisementModule>(
            std::make_shared<Advertisement::Providers::MediationAdvertisementProvider>(), time, 60);
        _ads->SetAdvertisementEnabled(true);
        co_await Initialize(_ads.get());
        // The test searches the log for two fragments of this text, "ServicesStartProbe: every
        // service is ready" and "play button reads \"", so a change of wording here has to be made
        // there too.
        engine::Log::Debug("ServicesStartProbe: every service is ready at frame " +
                           std::to_string(engine::Time::frameCount()) + "; play button reads \"" +
                           _localization->GetLocale("common_play_level_button") + "\"");
    }

    // These two modules are plain shared objects, not scene objects like the time and audio
    // modules. Holding them as members keeps them alive after the routine has returned, until the
    // probe itself is destroyed.
    std::shared_ptr<Localization::LocalizationModule> _localization;
    std::shared_ptr<Advertisement::AdvertisementModule> _ads;
};

}  // namespace Tavelic::Testing

namespace {

struct AdsCase {
    // Serves both as the value of --ads and as the suffix of the test name, so it may hold only
    // characters that gtest accepts in a name: letters, digits and underscores.
    const char* mode;
};

class ServicesStart : public ::testing::TestWithParam<AdsCase> {};

TEST_P(ServicesStart, EveryModuleBecomesReadyWithoutHanging) {
    // The probe is constructed nowhere in this test. It has to be registered before RunPlayer so
    // that its type is known by the time the scene is loaded.
    engine::ComponentRegistry::Register<Tavelic::Testing::ServicesStartProbe>();
    Tavelic::Localization::RegisterLocalizationAssets();
    // The scene is a test's own; locales and clips come from the game's folders.
    engine::Assets::AddSearchRoot(HAULSTEAD_ASSETS_DIR);
    engine::testing::TempDir tmp;
    std::ostringstream out, err;
    // The frame limit ends the run even when a module is still waiting. A stalled start-up can
    // thus still exit with 0, which is why the log is checked as well as the exit code.
    int code = haulstead::RunPlayer(
        {"--headless", "--frames", "900", "--assets", HAULSTEAD_TEST_DATA "/services", "--scene", "Services",
         "--data-dir", tmp / "data", "--log-file", tmp / "log", "--ads", GetParam().mode, "--language", "de"},
        out, err);
    // Search roots and bindings are static state that outlives RunPlayer. The three cases can run
    // in one process, so both are cleared here before the next case adds its own.
    engine::Assets::ClearSearchRoots();
    Tavelic::GameContext::UnbindAll();
    EXPECT_EQ(code, 0) << err.str();
    std::string log = engine::testing::ReadRaw(tmp / "log");
    EXPECT_NE(log.find("ServicesStartProbe: every service is ready"), std::string::npos) << log;
    EXPECT_NE(log.find("play button reads \""), std::string::npos);
    EXPECT_EQ(log.find("_key\""), std::string::npos) << "the locale table did not load";
}

INSTANTIATE_TEST_SUITE_P(Ads, ServicesStart, ::testing::Values(AdsCase{"fill"}, AdsCase{"nofill"}, AdsCase{"fail"}),
                         [](const auto& p) { return std::string(p.param.mode); });

}  // namespace
