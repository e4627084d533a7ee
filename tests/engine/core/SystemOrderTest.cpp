// Systems take their declared place in the frame, whatever the order of
// their install calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/UITestSupport.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Records "name.hook" for every hook; the order value is given.
class Recorder : public RuntimeSystem {
public:
    // The log is held by reference and shared by the recorders of a run, so the order of its
    // entries is the order in which the runtime called the hooks across systems.
    Recorder(std::string name, SystemOrder order, Log& log) : _name(std::move(name)), _order(order), _log(log) {}
    SystemOrder order() const override { return _order; }
    void BeginFrame() override { _log.push_back(_name + ".BeginFrame"); }
    void FixedStep(float) override { _log.push_back(_name + ".FixedStep"); }
    void AfterUpdate() override { _log.push_back(_name + ".AfterUpdate"); }
    void AfterLateUpdate() override { _log.push_back(_name + ".AfterLateUpdate"); }
    void Render() override { _log.push_back(_name + ".Render"); }
    void EndFrame() override { _log.push_back(_name + ".EndFrame"); }

private:
    std::string _name;
    SystemOrder _order;
    Log& _log;
};

// Distinct types, so that each has its own slot in the runtime's index.
template <int N>
class RecorderOf : public Recorder {
    using Recorder::Recorder;
};

// A spec's index in its list matters as well: RunOneFrame uses it to choose the recorder type that
// carries this name and order.
struct Spec {
    const char* name;
    SystemOrder order;
};

// Installs the systems in the given order and runs one frame with one fixed step.
Log RunOneFrame(const std::vector<int>& installOrder, const std::vector<Spec>& specs) {
    // Declared before the runtime so that it is destroyed after it; the systems owned by the
    // runtime hold references to this log.
    Log log;
    Runtime runtime;
    for (int i : installOrder) {
        const Spec& s = specs[static_cast<std::size_t>(i)];
        // A template argument must be a compile-time constant, so the run-time index is mapped to
        // a type by hand. Indexes of 4 and above share RecorderOf<4>, which limits a spec list to
        // five entries if each is to have its own type.
        switch (i) {
            case 0:
                runtime.AddSystem(std::make_unique<RecorderOf<0>>(s.name, s.order, log));
                break;
            case 1:
                runtime.AddSystem(std::make_unique<RecorderOf<1>>(s.name, s.order, log));
                break;
            case 2:
                runtime.AddSystem(std::make_unique<RecorderOf<2>>(s.name, s.order, log));
                break;
            case 3:
                runtime.AddSystem(std::make_unique<RecorderOf<3>>(s.name, s.order, log));
                break;
            default:
                runtime.AddSystem(std::make_unique<RecorderOf<4>>(s.name, s.order, log));
                break;
        }
    }
    // A delta as long as the fixed step is what makes the FixedStep hooks run in this single
    // frame.
    runtime.Frame(runtime.settings().fixedDeltaTime);
    return log;
}

TEST(SystemOrderTest, EveryInstallOrderGivesTheSameFrame) {
    const std::vector<Spec> specs = {{"render", SystemOrder::Render},
                                     {"input", SystemOrder::Input},
                                     {"audio", SystemOrder::Audio},
                                     {"ui", SystemOrder::UI},
                                     {"physics", SystemOrder::Physics}};
    // The indexes spell input, physics, ui, render, audio, which is the declared order already, so
    // this run serves as the reference for the others.
    const Log want = RunOneFrame({1, 4, 3, 0, 2}, specs);
    ASSERT_FALSE(want.empty());
    // BeginFrame runs for all five systems before any later phase starts, so the first five
    // entries are exactly one phase.
    EXPECT_EQ(Log(want.begin(), want.begin() + 5), (Log{"input.BeginFrame", "physics.BeginFrame", "ui.BeginFrame",
                                                        "render.BeginFrame", "audio.BeginFrame"}));
    EXPECT_EQ(want.back(), "audio.EndFrame");
    EXPECT_NE(std::find(want.begin(), want.end(), "physics.FixedStep"), want.end());

    // next_permutation visits every arrangement only when it starts from the sorted one. It
    // returns false on wrapping round to that, after 5! = 120 passes.
    std::vector<int> install = {0, 1, 2, 3, 4};
    int orders = 0;
    do {
        EXPECT_EQ(RunOneFrame(install, specs), want)
            << "installed as " << install[0] << install[1] << install[2] << install[3] << install[4];
        ++orders;
    } while (std::next_permutation(install.begin(), install.end()));
    EXPECT_EQ(orders, 120);
}

TEST(SystemOrderTest, EqualOrdersRunInTheOrderAddedAndOthersBetweenThem) {
    const std::vector<Spec> specs = {{"a", SystemOrder::Default},
                                     {"b", SystemOrder::Default},
                                     {"between", static_cast<SystemOrder>(static_cast<int>(SystemOrder::UI) + 1)},
                                     {"ui", SystemOrder::UI}};
    // Installed as b, between, a, ui. The two Default systems keep that order, so b runs before a
    // although the spec list names a first, while UI + 1 puts "between" after ui and ahead of
    // both.
    Log log = RunOneFrame({1, 2, 0, 3}, specs);
    Log begin;
    for (const std::string& line : log)
        if (line.ends_with(".BeginFrame")) begin.push_back(line);
    EXPECT_EQ(begin, (Log{"ui.BeginFrame", "between.BeginFrame", "b.BeginFrame", "a.BeginFrame"}));

    Runtime runtime;
    Log ignored;
    // Named for its expected place, not for when it is added: Audio sorts after Input, so the
    // system added first is listed second. GetSystem still finds it by type, whatever its
    // position.
    auto* second = runtime.AddSystem(std::make_unique<RecorderOf<0>>("x", SystemOrder::Audio, ignored));
    auto* first = runtime.AddSystem(std::make_unique<RecorderOf<1>>("y", SystemOrder::Input, ignored));
    EXPECT_EQ(runtime.systems(), (std::vector<RuntimeSystem*>{first, second}));
    EXPECT_EQ(runtime.GetSystem<RecorderOf<0>>(), second);
}

// A system added by another's hook joins from the next phase and is not
// run twice, nor is any other.
class Adder : public RuntimeSystem {
public:
    explicit Adder(Log& log) : _log(log) {}
    SystemOrder order() const override { return SystemOrder::UI; }
    void BeginFrame() override {
        _log.push_back("adder.BeginFrame");
        // The hook runs in each frame, so the check limits the addition to the first one. The new
        // system's Input order sorts it ahead of this one, which shifts the list while the phase
        // is still going through it.
        if (!Runtime::Get().GetSystem<RecorderOf<0>>())
            Runtime::Get().AddSystem(std::make_unique<RecorderOf<0>>("early", SystemOrder::Input, _log));
    }

private:
    Log& _log;
};

TEST(SystemOrderTest, ASystemAddedDuringAPhaseJoinsFromTheNextPhase) {
    Log log;
    Runtime runtime;
    runtime.AddSystem(std::make_unique<RecorderOf<1>>("late", SystemOrder::Render, log));
    runtime.AddSystem(std::make_unique<Adder>(log));
    runtime.Frame(0.001f);
    Log begin(log.begin(), log.begin() + 2);
    // "early" has no entry here, although it now sorts first, and "adder" appears once in spite of
    // having moved along one place.
    EXPECT_EQ(begin, (Log{"adder.BeginFrame", "late.BeginFrame"}));
    // A frame of 0.001 seconds is too short to trigger a fixed step, so AfterUpdate is the next
    // phase to be logged, and the Input order puts "early" at its head.
    EXPECT_EQ(log[2], "early.AfterUpdate");
    log.clear();
    runtime.Frame(0.001f);
    EXPECT_EQ(Log(log.begin(), log.begin() + 3), (Log{"early.BeginFrame", "adder.BeginFrame", "late.BeginFrame"}));
}

// The UI's pointer events read the frame's input even when the UI system
// was installed before the input system.
TEST(SystemOrderTest, TheUISeesTheFramesInputWhenInstalledBeforeIt) {
    // Input and the screen size are static state that outlives a Runtime, so they are reset around
    // the test. The inner block destroys the runtime before the final resets.
    Input::Reset();
    Application::SetScreenSize(800, 600);
    {
        Runtime runtime;
        UISystem::Install(runtime);
        auto source = std::make_unique<testing::QueuedInput>();
        // Ownership moves to the InputSystem on the next line, so this plain pointer is kept for
        // queueing events and is valid only while the runtime lives.
        testing::QueuedInput* input = source.get();
        runtime.AddSystem(std::make_unique<InputSystem>(std::move(source)));

        SceneObject& canvasObject = runtime.CreateObject("Canvas");
        canvasObject.ReplaceTransform<RectTransform>();
        canvasObject.AddComponent<Canvas>();
        SceneObject& buttonObject = runtime.CreateObject("Button", &canvasObject.transform());
        buttonObject.ReplaceTransform<RectTransform>()->SetSizeDelta({200, 100});
        buttonObject.AddComponent<Image>();
        auto* log = buttonObject.AddComponent<testing::PressOnly>();
        Log pressed;
        log->log = &pressed;
        log->label = "b";
        runtime.Frame(1.0f / 60);

        input->Add([](InputState& s) {
            s.SetMousePresent(true);
            // Half of the 800 by 600 screen, which is its centre, where the button is expected to
            // be.
            s.MouseMove({400, 300});
            s.MouseButtonDown(0);
        });
        runtime.Frame(1.0f / 60);
        EXPECT_EQ(pressed, (Log{"b:Down"})) << "the press reaches the button in its own frame";
    }
    Input::Reset();
    Application::Reset();
}

}  // namespace
}  // namespace engine
