/*
 * Tests how windows are found, created, named, focused, ordered and closed when their templates
 * come from a registry asset or from a resources folder. A test writes small JSON templates
 * through ScratchAssets, points a provider at them, asks for a window by its class and checks what
 * the callback receives. The registry tests go through UIModule, while the resources tests call
 * their provider directly. The shared fixture registers the component classes and binds the
 * services in GameContext first, because windows are built from both. Destruction is finished by a
 * runtime frame, so some checks are made before and after one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/FrameworkComponents.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "framework/UI/Providers/LazyWindowsProvider.hpp"
#include "framework/UI/Providers/ResourcesWindowsProvider.hpp"
#include "framework/UI/UIModule.hpp"
#include "framework/UI/Windows/WindowBase.hpp"
#include "tests/framework/UI/FakeAudioModule.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"

namespace Tavelic::UI::Testing {

/// Windows that show what the base class set up, and which template they
/// were copied from.
class ProbeWindowBase : public Windows::WindowBase {
public:
    // The base call comes first so that a template can also fill the fields WindowBase describes;
    // marker is added as a number that tells one template from another.
    static void DescribeFields(engine::FieldTable<ProbeWindowBase>& fields) {
        WindowBase::DescribeFields(fields.Base<WindowBase>());
        fields.Add("marker", &ProbeWindowBase::marker);
    }
    IUIModule* uiModule() const { return _uiModule; }
    Audio::IAudioModule* audioModule() const { return _audioModule; }
    // Stays 0 unless the template sets it. The templates here use 1 or 2, so 0 also shows that no
    // window was delivered.
    int marker = 0;
};
// Empty on purpose: the two differ only in their class name, which is what registry ids and
// template component types are matched against.
class TestPauseWindow : public ProbeWindowBase {};
class TestLevelWindow : public ProbeWindowBase {};

namespace {

// Reports the device type it was given, so a test can choose which device's template the resources
// provider looks for.
class FixedDevice : public Device::IDeviceModule {
public:
    explicit FixedDevice(Device::DeviceType type) : _type(type) {}
    bool isInitialized() const override { return true; }
    void Initialize(std::function<void()> onComplete) override {
        if (onComplete) onComplete();
    }
    Device::DeviceType deviceType() const override { return _type; }

private:
    Device::DeviceType _type;
};

/// A template whose root is named rootName and carries a canvas and a
/// window component of the class (none when windowClass is empty).
std::string WindowTemplate(const std::string& windowClass, int marker, const std::string& rootName = "Root") {
    std::string components = R"({"type": "Canvas", "id": 10})";
    if (!windowClass.empty())
        components += R"(, {"type": ")" + windowClass + R"(", "fields": {"_canvas": {"component": 10}, "marker": )" +
                      std::to_string(marker) + "}}";
    return R"({"objects": [{"id": 1, "name": ")" + rootName + R"(", "components": [)" + components +
           R"(]}, {"id": 2, "name": "Panel", "parent": 1}]})";
}

class WindowProvidersTest : public ::testing::Test {
protected:
    WindowProvidersTest() {
        RegisterFrameworkComponents();
        RegisterUIComponentsForTests();
        // Templates name their components by type text, so the probe classes must be registered
        // before a template using them is loaded.
        engine::ComponentRegistry::Register<TestPauseWindow>();
        engine::ComponentRegistry::Register<TestLevelWindow>();
        ui = Helpers::SceneObjectHelper::CreateDontDestroy<UIModule>();
        GameContext::Bind<IUIModule>(ui);
        GameContext::Bind<Audio::IAudioModule>(&audio);
    }
    // The context holds plain pointers to ui and to the audio member. This body runs before
    // members are destroyed, so the bindings are gone before what they point to.
    ~WindowProvidersTest() override {
        GameContext::UnbindAll();
        engine::Assets::Clear();
    }

    /// Writes the registry and loads it as the game does.
    Providers::LazyWindowsProvider& LoadRegistry(const std::string& entries) {
        // The entries are pasted into a JSON array as they are, so a caller with several must join
        // them with commas.
        assets.Write("Config/Windows.asset.json",
                     R"({"type": "LazyWindowsProvider", "fields": {"_windows": [)" + entries + "]}}");
        auto* provider = engine::Assets::LoadConfig<Providers::LazyWindowsProvider>("Config/Windows");
        ui->Initialize(*provider);
        // Returned so that a test can watch the references of the loaded registry change as
        // windows are opened.
        return *provider;
    }
    // Entry("A", "Templates/UI/Pause") gives {"id": "A", "reference": {"template":
    // "Templates/UI/Pause"}}. The path leaves out the .template.json ending that the written file
    // has.
    static std::string Entry(const std::string& id, const std::string& path) {
        return R"({"id": ")" + id + R"(", "reference": {"template": ")" + path + R"("}})";
    }

    // Declared first and therefore destroyed last, after the audio fake and the scratch assets.
    engine::Runtime runtime;
    ScratchAssets assets;
    FakeAudioModule audio;
    UIModule* ui = nullptr;
};

// The root is called "PauseRoot (copy)" so that the name check can pass only if the window was
// renamed after its class.
TEST_F(WindowProvidersTest, AWindowIsNamedAfterItsClassWithServicesSetBeforeTheCallback) {
    assets.Write("Templates/UI/Pause.template.json", WindowTemplate("TestPauseWindow", 1, "PauseRoot (copy)"));
    LoadRegistry(Entry("TestPauseWindow", "Templates/UI/Pause"));

    TestPauseWindow* seen = nullptr;
    ui->Open<TestPauseWindow>(0, [&](TestPauseWindow* w) {
        seen = w;
        EXPECT_EQ(w->sceneObject().name(), "TestPauseWindow");
        EXPECT_EQ(w->uiModule(), ui);
        EXPECT_EQ(w->audioModule(), &audio);
        // Inside a lambda a failed ASSERT leaves only the lambda, so the test itself goes on after
        // Open.
        ASSERT_NE(w->canvas(), nullptr);
        EXPECT_EQ(w->canvas()->sortingOrder(), 1);
        EXPECT_TRUE(w->isFocused());
        EXPECT_EQ(w->transform().parent(), ui->FindStage(0)->container());
    });
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->canvas()->isRootCanvas());
}

TEST_F(WindowProvidersTest, WindowBaseFollowsFocusAndOrdersItsCanvas) {
    assets.Write("Templates/UI/Pause.template.json", WindowTemplate("TestPauseWindow", 1));
    assets.Write("Templates/UI/Level.template.json", WindowTemplate("TestLevelWindow", 2));
    LoadRegistry(Entry("TestPauseWindow", "Templates/UI/Pause") + "," + Entry("TestLevelWindow", "Templates/UI/Level"));
    TestLevelWindow* level = nullptr;
    TestPauseWindow* pause = nullptr;
    ui->Open<TestLevelWindow>(0, [&](TestLevelWindow* w) { level = w; });
    // Stage 99 is far above stage 0, so this window takes the focus. The expected orders fit stage
    // * 100 + position: 0 * 100 + 1 = 1 and 99 * 100 + 1 = 9901.
    ui->Open<TestPauseWindow>(99, [&](TestPauseWindow* w) { pause = w; });
    ASSERT_NE(level, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(level->canvas()->sortingOrder(), 1);
    EXPECT_EQ(pause->canvas()->sortingOrder(), 9901);
    EXPECT_FALSE(level->isFocused());
    EXPECT_TRUE(pause->isFocused());
    ui->Close(pause);
    EXPECT_TRUE(level->isFocused());
}

TEST_F(WindowProvidersTest, TheFirstOfTwoEntriesForAClassIsUsed) {
    assets.Write("Templates/UI/First.template.json", WindowTemplate("TestPauseWindow", 1));
    assets.Write("Templates/UI/Second.template.json", WindowTemplate("TestPauseWindow", 2));
    // The lower-case id comes first and leads to marker 2, as does the last entry. Reading 1
    // therefore shows both that ids match by exact case and that the earlier of two equal ids
    // wins.
    LoadRegistry(Entry("testpausewindow", "Templates/UI/Second") + "," +
                 Entry("TestPauseWindow", "Templates/UI/First") + "," +
                 Entry("TestPauseWindow", "Templates/UI/Second"));
    int marker = 0;
    ui->Open<TestPauseWindow>(0, [&](TestPauseWindow* w) { marker = w->marker; });
    EXPECT_EQ(marker, 1);
}

TEST_F(WindowProvidersTest, TemplatesAreLoadedOnFirstUseOnly) {
    assets.Write("Templates/UI/Pause.template.json", WindowTemplate("TestPauseWindow", 1));
    auto& provider = LoadRegistry(Entry("TestPauseWindow", "Templates/UI/Pause"));
    EXPECT_FALSE(provider.windows()[0].reference.isLoaded());
    ui->Open<TestPauseWindow>(0);
    EXPECT_TRUE(provider.windows()[0].reference.isLoaded());
}

struct BrokenCase {
    const char* name;
    const char* templateText;  // null: no template written
    const char* entryId;
    const char* logged;  // part of the error line
    // GoogleTest finds this by its name and prints the case name instead of the raw bytes of the
    // struct.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenRegistryTest : public WindowProvidersTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenRegistryTest, NothingStaysOnScreenAndTheOpenerIsNotCalledBack) {
    const BrokenCase& c = GetParam();
    // With a null templateText, a well-formed template is written that holds a TestLevelWindow,
    // which is not the class the test asks for.
    if (c.templateText)
        assets.Write("Templates/UI/Pause.template.json", c.templateText);
    else
        assets.Write("Templates/UI/Pause.template.json", WindowTemplate("TestLevelWindow", 1));
    LoadRegistry(Entry(c.entryId, "Templates/UI/Pause"));

    // Begins after the registry is loaded, so only errors logged from Open onwards are counted.
    engine::LogCapture capture;
    bool called = false;
    ui->Open<TestPauseWindow>(0, [&](TestPauseWindow*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, c.logged), 1u);
    EXPECT_TRUE(engine::FindObjectsByType<engine::Canvas>(false).empty());
    // Lets pending destruction finish, so that the search with true must then find no canvas
    // either.
    runtime.Frame(0.016f);
    EXPECT_TRUE(engine::FindObjectsByType<engine::Canvas>(true).empty());
    // The stage is as it was: the next window still gets order 1.
    EXPECT_EQ(ui->FindStage(0)->currentSortingOrder(), 0);
}

// AnotherWindowClass expects the error to name the class found in the template; the other two
// expect the class asked for. NoEntry files the template under a different id, so a lookup of
// TestPauseWindow has no match. The case name becomes part of the test name and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenRegistryTest,
    ::testing::Values(BrokenCase{"AnotherWindowClass", nullptr, "TestPauseWindow", "TestLevelWindow"},
                      BrokenCase{"NoWindowComponent",
                                 R"({"objects": [{"id": 1, "name": "Root", "components": [{"type": "Canvas"}]}]})",
                                 "TestPauseWindow", "TestPauseWindow"},
                      BrokenCase{"NoEntry", nullptr, "SomethingElse", "TestPauseWindow"}),
    [](const auto& p) { return p.param.name; });

TEST_F(WindowProvidersTest, ADestroyedWindowStaysUntilTheEndOfTheFrame) {
    assets.Write("Templates/UI/Pause.template.json", WindowTemplate("TestPauseWindow", 1));
    LoadRegistry(Entry("TestPauseWindow", "Templates/UI/Pause"));
    TestPauseWindow* pause = nullptr;
    ui->Open<TestPauseWindow>(0, [&](TestPauseWindow* w) { pause = w; });
    ASSERT_NE(pause, nullptr);
    // The handle turns false once the object is destroyed, so it can be tested after the frame,
    // when the raw pause pointer must no longer be used.
    engine::Handle<engine::SceneObject> object(&pause->sceneObject());
    ui->Close(pause);
    EXPECT_TRUE(object);
    // The module forgets the window at once, although its object lives until the frame ends.
    EXPECT_TRUE(ui->Get<TestPauseWindow>(0).empty());
    runtime.Frame(0.016f);
    EXPECT_FALSE(object);
}

// ---- Resources provider ----------------------------------------------------------

class ResourcesProviderTest : public WindowProvidersTest {
protected:
    // Returns the marker of the template that was picked, or 0 if the callback never ran. The
    // result is read straight after Instantiate, so the callback has to run within that call.
    int OpenMarker(Device::DeviceType device) {
        auto provider =
            std::make_shared<Providers::ResourcesWindowsProvider>("Windows", std::make_shared<FixedDevice>(device));
        int marker = 0;
        provider->Instantiate<TestLevelWindow>([&](TestLevelWindow* w) {
            marker = w->marker;
            EXPECT_EQ(w->sceneObject().name(), "TestLevelWindow");
        });
        return marker;
    }
};

// Tablet has a file with its suffix and gives 2; Mobile has none, so the plain file is used and
// gives 1.
TEST_F(ResourcesProviderTest, TheDeviceTemplateComesFirstThenThePlainOne) {
    assets.Write("Windows/TestLevelWindow.template.json", WindowTemplate("TestLevelWindow", 1));
    assets.Write("Windows/TestLevelWindow_Tablet.template.json", WindowTemplate("TestLevelWindow", 2));
    EXPECT_EQ(OpenMarker(Device::DeviceType::Tablet), 2);
    EXPECT_EQ(OpenMarker(Device::DeviceType::Mobile), 1);
}

TEST_F(ResourcesProviderTest, NoTemplateAtAllIsLoggedWithoutACallback) {
    engine::LogCapture capture;
    EXPECT_EQ(OpenMarker(Device::DeviceType::Desktop), 0);
    // A longer name starting with this text would match too, so logging one error for each name
    // tried would raise the count above 1.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "Windows/TestLevelWindow"), 1u);
}

}  // namespace
}  // namespace Tavelic::UI::Testing
