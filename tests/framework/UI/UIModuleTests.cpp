/*
 * Tests the window manager: how it stacks windows on numbered stages, hands out sorting orders,
 * moves focus and removes stages that have become empty. The fixture creates the module as a scene
 * object and prepares a fake provider that counts its calls and can hold back its answers, while
 * the fakes write creation, order, focus and destruction to a shared log. Tests open and close
 * windows, then compare that log, the sorting orders and the stage list. Later groups cover
 * answers that arrive late, and callbacks or creation hooks that call back into the module.
 */
#include "framework/UI/UIModule.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/Helpers/SceneObjectHelper.hpp"
#include "tests/framework/UI/FakeWindows.hpp"

namespace Tavelic::UI::Testing {
namespace {

class UIModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log pointer is static and aims at a member of this fixture, so TearDown has to clear
        // it before that member goes away.
        FakeWindow::log = &log;
        ui = Helpers::SceneObjectHelper::CreateDontDestroy<UIModule>();
        provider = std::make_shared<FakeWindowsProvider>();
    }
    void TearDown() override {
        FakeWindow::log = nullptr;
        // Hooks capture test locals by reference and would dangle if they outlived the test.
        FakeWindow::onCreated = nullptr;
    }
    // Separate from SetUp, so a test can use the module before it has a provider.
    void Init() { ui->Initialize(provider); }

    // Returns the window only if the callback runs before Open returns. A failed open or a
    // provider that answers later gives null, and in the second case the callback would write to a
    // local that is gone, so late answers need their own callback.
    template <typename T>
    T* OpenNow(int stage = 0) {
        T* opened = nullptr;
        ui->Open<T>(stage, [&](T* w) { opened = w; });
        return opened;
    }

    /// "A1 B2": the stage's windows bottom to top with their orders.
    std::string Describe(int stage) const {
        const Stage* s = ui->FindStage(stage);
        // A missing stage reads "(none)", while a stage that exists but holds nothing gives an
        // empty string.
        if (!s) return "(none)";
        std::ostringstream out;
        for (Windows::IWindow* w : s->windows()) {
            auto* fake = dynamic_cast<FakeWindow*>(w);
            out << (out.tellp() > 0 ? " " : "") << fake->sceneObject().name() << fake->sortingOrder;
        }
        return out.str();
    }

    /// Exactly one window held by a stage is focused, it is the top window
    /// of the highest stage holding one, and each window's focus calls add
    /// up to its state (no focus given twice, none taken twice).
    void ExpectOneFocusOnTop(const std::string& step) {
        SCOPED_TRACE(step);
        const Stage* highest = nullptr;
        // Indices come in ascending order, so the last non-empty stage found is the highest. Empty
        // stages are passed over because they have no window to focus.
        for (int index : ui->stageIndices())
            if (!ui->FindStage(index)->isEmpty()) highest = ui->FindStage(index);
        ASSERT_NE(highest, nullptr);
        int focused = 0;
        for (FakeWindow* w : ui->GetFromAllStages<FakeWindow>()) {
            const std::string name = w->sceneObject().name();
            // Counting both ways catches a repeated call that the flag alone would hide: two gains
            // and no loss give 2, not 1.
            EXPECT_EQ(w->focusedCount - w->lostFocusCount, w->isFocused ? 1 : 0) << name;
            if (!w->isFocused) continue;
            ++focused;
            EXPECT_EQ(static_cast<Windows::IWindow*>(w), highest->top()) << name << " is focused below the top";
        }
        EXPECT_EQ(focused, 1);
    }

    engine::Runtime runtime;
    CallLog log;
    UIModule* ui = nullptr;
    std::shared_ptr<FakeWindowsProvider> provider;
};

// ---- Sorting-order counter ------------------------------------------------

struct CounterCase {
    const char* name;
    std::vector<std::string> steps;  // "+A" opens A on stage 0, "-A" closes the topmost A
    const char* stage0;              // windows of stage 0 with their orders afterwards
    int counter;                     // stage 0's counter afterwards (-1: no stage 0)
    friend void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }
};

class SortingOrderCounterTest : public UIModuleTest, public ::testing::WithParamInterface<CounterCase> {
protected:
    // The first character picks open or close and the rest names the class, so "-B" closes the
    // topmost WindowB on stage 0.
    void Apply(const std::string& step) {
        std::string cls = step.substr(1) == "L" ? "Loading" : "Window" + step.substr(1);
        // The window type can't be deduced from an argument, so the calls below name it through
        // operator().
        auto run = [&]<typename T>() {
            if (step[0] == '+')
                ui->Open<T>(0);
            else
                ui->Close<T>(0);
        };
        if (cls == "WindowA")
            run.operator()<WindowA>();
        else if (cls == "WindowB")
            run.operator()<WindowB>();
        else if (cls == "WindowC")
            run.operator()<WindowC>();
        else if (cls == "WindowD")
            run.operator()<WindowD>();
        else
            FAIL() << "bad step " << step;
    }
};

TEST_P(SortingOrderCounterTest, FollowsOpensAndCloses) {
    Init();
    for (const std::string& step : GetParam().steps) Apply(step);
    EXPECT_EQ(Describe(0), GetParam().stage0);
    const Stage* stage = ui->FindStage(0);
    EXPECT_EQ(stage ? stage->currentSortingOrder() : -1, GetParam().counter);
}

// An open that places a window takes the counter plus one. Closing the top window lowers the
// counter by one; closing a lower one leaves it. In CloseLowerThenTop the orders are A1 B2 C3:
// closing B keeps 3, closing C gives 2 although the highest order left is 1, and D takes 3.
// Reusing a lower window also takes a new order, so A goes from 1 to 3, above B2. An emptied stage
// is removed, so the next window starts at 1.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SortingOrderCounterTest,
    ::testing::Values(CounterCase{"TwoOpensGiveOneAndTwo", {"+A", "+B"}, "WindowA1 WindowB2", 2},
                      CounterCase{"ClosingTheTopGivesItsOrderAgain", {"+A", "+B", "-B", "+C"}, "WindowA1 WindowC2", 2},
                      CounterCase{
                          "ClosingALowerWindowKeepsTheCounter", {"+A", "+B", "-A", "+C"}, "WindowB2 WindowC3", 3},
                      CounterCase{"ReopeningTheTopChangesNothing", {"+A", "+B", "+B"}, "WindowA1 WindowB2", 2},
                      CounterCase{"ReusingALowerWindowTakesTheNextOrder", {"+A", "+B", "+A"}, "WindowB2 WindowA3", 3},
                      CounterCase{"CloseLowerThenTop", {"+A", "+B", "+C", "-B", "-C", "+D"}, "WindowA1 WindowD3", 3},
                      CounterCase{"AnEmptiedStageStartsAgain", {"+A", "+B", "-B", "-A", "+C"}, "WindowC1", 1},
                      CounterCase{"ClosingWhatIsNotThereIsHarmless", {"+A", "-B", "-C"}, "WindowA1", 1},
                      CounterCase{"EverythingClosedRemovesTheStage", {"+A", "-A"}, "(none)", -1}),
    [](const auto& p) { return p.param.name; });

TEST_F(UIModuleTest, TheLoadingStageStartsAt9901AboveStageZero) {
    Init();
    auto* a = OpenNow<WindowA>(0);
    auto* loading = OpenNow<Loading>(99);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(a->sortingOrder, 1);
    // A stage's orders start from index * 100, so the first window on stage 99 gets 9900 + 1.
    EXPECT_EQ(loading->sortingOrder, 9901);
    // Containers are children of the module, in ascending stage order.
    ASSERT_EQ(ui->transform().childCount(), 2);
    EXPECT_EQ(ui->transform().GetChild(0)->sceneObject().name(), "Stage 0");
    EXPECT_EQ(ui->transform().GetChild(1)->sceneObject().name(), "Stage 99");
    EXPECT_EQ(loading->transform().parent(), ui->FindStage(99)->container());
}

TEST_F(UIModuleTest, StageContainersStayInIndexOrderWhateverTheOrderOfCreation) {
    Init();
    // Created out of order, so containers merely appended would end up as 99, 5, 0.
    OpenNow<WindowA>(99);
    OpenNow<WindowB>(5);
    OpenNow<WindowC>(0);
    std::vector<std::string> names;
    for (engine::Transform* child : ui->transform().children()) names.push_back(child->sceneObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Stage 0", "Stage 5", "Stage 99"}));
}

// ---- Reuse and focus -------------------------------------------------------

TEST_F(UIModuleTest, ReusingALowerWindowBringsItToTheTopWithFocus) {
    Init();
    auto* a = OpenNow<WindowA>();
    auto* b = OpenNow<WindowB>();
    log.clear();
    auto* again = OpenNow<WindowA>();
    EXPECT_EQ(again, a);
    EXPECT_EQ(provider->instantiateCalls, 2);
    // The new order is set first, then B gives up the focus before A takes it, so the two are not
    // focused at once.
    EXPECT_EQ(log, (CallLog{"WindowA=3", "WindowB-focus", "WindowA+focus"}));
    EXPECT_TRUE(a->isFocused);
    EXPECT_FALSE(b->isFocused);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(ui->Get<FakeWindow>(0).size(), 2u);
}

TEST_F(UIModuleTest, ReopeningTheTopWindowHandsItOverWithoutAnyCall) {
    Init();
    auto* a = OpenNow<WindowA>();
    log.clear();
    // The callback still runs with the existing window; the order and focus calls are what is left
    // out.
    EXPECT_EQ(OpenNow<WindowA>(), a);
    EXPECT_TRUE(log.empty());
}

TEST_F(UIModuleTest, OnlyTheTopWindowOfTheHighestStageIsFocused) {
    Init();
    auto* a = OpenNow<WindowA>(0);
    EXPECT_TRUE(a->isFocused);
    auto* loading = OpenNow<Loading>(99);
    EXPECT_FALSE(a->isFocused);
    EXPECT_TRUE(loading->isFocused);

    // Below the loading stage a new window opens without focus, and the
    // window it covers gets no call either.
    log.clear();
    auto* b = OpenNow<WindowB>(0);
    EXPECT_EQ(log, (CallLog{"create WindowB", "WindowB=2"}));
    EXPECT_EQ(b->focusedCount, 0);

    log.clear();
    // Closing the last window on stage 99 removes the stage, so the focus falls to stage 0. It
    // goes to B, which now covers A there.
    ui->Close<Loading>(99);
    EXPECT_EQ(ui->FindStage(99), nullptr);
    EXPECT_EQ(ui->maxStageIndex(), 0);
    EXPECT_EQ(log, (CallLog{"Loading-focus", "destroy Loading", "WindowB+focus"}));
    EXPECT_EQ(b->focusedCount, 1);
    EXPECT_EQ(a->focusedCount, 1);  // only from its own open
}

TEST_F(UIModuleTest, ClosingTheTopGivesFocusToTheNextWindow) {
    Init();
    auto* a = OpenNow<WindowA>();
    auto* b = OpenNow<WindowB>();
    log.clear();
    ui->Close(b);
    // The closed window loses the focus before it is destroyed, and the next one gains it after.
    EXPECT_EQ(log, (CallLog{"WindowB-focus", "destroy WindowB", "WindowA+focus"}));
    EXPECT_TRUE(a->isFocused);
}

TEST_F(UIModuleTest, GetMatchesDerivedClassesBottomToTop) {
    Init();
    auto* b = OpenNow<WindowB>();
    OpenNow<WindowA>();
    // A plain WindowB isn't a WindowBPlus, so a new window is made. The other way round, asking
    // for WindowB matches both.
    auto* plus = OpenNow<WindowBPlus>();
    EXPECT_EQ(ui->Get<WindowB>(0), (std::vector<WindowB*>{b, plus}));
    EXPECT_EQ(ui->Get<WindowBPlus>(0), (std::vector<WindowBPlus*>{plus}));
    // Opening WindowB finds the derived one on top and hands it over.
    EXPECT_EQ(OpenNow<WindowB>(), plus);
}

TEST_F(UIModuleTest, GetFromAllStagesListsStagesInAscendingIndex) {
    Init();
    auto* high = OpenNow<WindowA>(7);
    auto* low = OpenNow<WindowA>(0);
    EXPECT_EQ(ui->GetFromAllStages<WindowA>(), (std::vector<WindowA*>{low, high}));
}

// ---- Closing ---------------------------------------------------------------

TEST_F(UIModuleTest, CloseAllDestroysWithoutFocusCallsAndRemovesTheStage) {
    Init();
    auto* a = OpenNow<WindowA>();
    auto* b = OpenNow<WindowB>();
    // Handles turn false once their object is destroyed, which lets the checks run after raw
    // pointers would have become invalid.
    engine::Handle<engine::SceneObject> container(&ui->FindStage(0)->container()->sceneObject());
    engine::Handle<WindowA> ha(a);
    engine::Handle<WindowB> hb(b);
    log.clear();
    ui->CloseAll(0);
    EXPECT_EQ(log, (CallLog{"destroy WindowA", "destroy WindowB"}));
    EXPECT_EQ(ui->FindStage(0), nullptr);
    // Destruction waits for the end of the frame.
    EXPECT_TRUE(container);
    EXPECT_TRUE(ha);
    runtime.Frame(0.016f);
    EXPECT_FALSE(container);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
}

TEST_F(UIModuleTest, GetOnAMissingStageLeavesAnEmptyStageUntilTheNextClose) {
    Init();
    EXPECT_TRUE(ui->Get<WindowA>(5).empty());
    const Stage* five = ui->FindStage(5);
    ASSERT_NE(five, nullptr);
    ASSERT_NE(five->container(), nullptr);
    EXPECT_EQ(five->container()->sceneObject().name(), "Stage 5");
    // This close names another stage and finds no window, yet it still clears empty stages. With
    // none left, maxStageIndex falls back to 0.
    ui->Close<WindowB>(0);
    EXPECT_EQ(ui->FindStage(5), nullptr);
    EXPECT_TRUE(ui->stageIndices().empty());
    EXPECT_EQ(ui->maxStageIndex(), 0);
}

TEST_F(UIModuleTest, ClosingByReferenceActsOnlyInTheHoldingStageAndOnce) {
    Init();
    OpenNow<WindowA>(0);
    auto* b = OpenNow<WindowB>(3);
    OpenNow<WindowB>(99);
    ui->Close(b);
    // Destruction waits for the end of the frame, so b still points to an object here, but no
    // stage holds it any more and the call does nothing.
    ui->Close(b);
    EXPECT_EQ(provider->destroyCalls, 1);
    EXPECT_EQ(ui->stageIndices(), (std::vector<int>{0, 99}));
}

TEST_F(UIModuleTest, AWindowNoStageHoldsIsNotDestroyed) {
    Init();
    auto* stray = engine::CreateSceneObject("stray").AddComponent<WindowA>();
    ui->Close(stray);
    ui->Close(static_cast<Windows::IWindow*>(nullptr));
    EXPECT_EQ(provider->destroyCalls, 0);
}

TEST_F(UIModuleTest, CloseInAllStagesTakesTheTopmostOfTheClassFromEachStage) {
    Init();
    OpenNow<WindowA>(0);
    OpenNow<WindowB>(0);
    OpenNow<WindowA>(2);
    ui->CloseInAllStages<WindowA>();
    EXPECT_EQ(Describe(0), "WindowB2");
    EXPECT_EQ(ui->FindStage(2), nullptr);
    EXPECT_EQ(ui->GetFromAllStages<WindowA>().size(), 0u);
}

TEST_F(UIModuleTest, AWindowDestroyedBehindTheManagersBackIsForgotten) {
    Init();
    auto* a = OpenNow<WindowA>();
    auto* b = OpenNow<WindowB>();
    engine::Destroy(b->sceneObject());
    runtime.Frame(0.016f);
    EXPECT_EQ(ui->Get<FakeWindow>(0), (std::vector<FakeWindow*>{a}));
    // The counter isn't lowered for a window destroyed from outside, so C gets 3 and the 2 is not
    // given again.
    EXPECT_EQ(OpenNow<WindowC>()->sortingOrder, 3);
}

// ---- Start-up and faults ----------------------------------------------------

TEST_F(UIModuleTest, OpeningBeforeInitializeLogsAndNeverCallsBack) {
    engine::LogCapture capture;
    bool called = false;
    ui->Open<WindowA>(0, [&](WindowA*) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(provider->instantiateCalls, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "WindowA"), 1u);
    // The failed open leaves stage 0 in place but uses up no order.
    EXPECT_EQ(ui->FindStage(0)->currentSortingOrder(), 0);
}

TEST_F(UIModuleTest, AStageCreatedBeforeInitializeUsesTheProviderGivenLater) {
    // Both stages exist before there is a provider, so they must not hold on to the lack of one.
    ui->Get<WindowA>(0);
    ui->Get<WindowA>(99);
    bool completed = false;
    ui->Initialize(provider, [&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_TRUE(ui->isInitialized());
    auto* a = OpenNow<WindowA>(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->sortingOrder, 1);
    EXPECT_NE(OpenNow<Loading>(99), nullptr);
}

TEST_F(UIModuleTest, ASecondInitializeKeepsTheFirstProvider) {
    Init();
    auto other = std::make_shared<FakeWindowsProvider>();
    int completions = 0;
    ui->Initialize(other, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    OpenNow<WindowA>();
    EXPECT_EQ(provider->instantiateCalls, 1);
    EXPECT_EQ(other->instantiateCalls, 0);
}

TEST_F(UIModuleTest, AClassTheProviderCannotMakeLeavesTheStageAsItWas) {
    Init();
    auto* a = OpenNow<WindowA>();
    bool called = false;
    log.clear();
    ui->Open<Unknown>(0, [&](Unknown*) { called = true; });
    EXPECT_FALSE(called);
    // The covered window lost focus for the attempt and got it back.
    EXPECT_EQ(log, (CallLog{"WindowA-focus", "WindowA+focus"}));
    EXPECT_TRUE(a->isFocused);
    // A failed open must not use up an order: the counter stays at 1 and the next window gets 2.
    EXPECT_EQ(ui->FindStage(0)->currentSortingOrder(), 1);
    EXPECT_EQ(OpenNow<WindowB>()->sortingOrder, 2);
}

TEST_F(UIModuleTest, AFailedOpenOnANewStageLeavesNoStageBehindAfterTheNextClose) {
    Init();
    ui->Open<Unknown>(4);
    ui->CloseAll(0);
    EXPECT_TRUE(ui->stageIndices().empty());
}

TEST_F(UIModuleTest, AFailedOpenOnAHigherStageGivesTheFocusBack) {
    Init();
    auto* a = OpenNow<WindowA>(0);
    log.clear();
    ui->Open<Unknown>(4);
    EXPECT_EQ(log, (CallLog{"WindowA-focus", "WindowA+focus"}));
    // If the highest index stayed at 4, a window opened on stage 0 would count as covered and get
    // no focus.
    EXPECT_EQ(ui->maxStageIndex(), 0);
    ExpectOneFocusOnTop("after the failed open");
    // The next window on stage 0 opens with focus as usual.
    auto* b = OpenNow<WindowB>(0);
    EXPECT_TRUE(b->isFocused);
    EXPECT_FALSE(a->isFocused);
}

// ---- A provider that answers after Instantiate has returned ----------------

struct LateCase {
    const char* name;
    bool loadingAbove;  // the loading window is open on stage 99 first
    int stage;          // where WindowB is asked for
    int order;          // the sorting order it arrives with
    friend void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }
};

class LateAnswerTest : public UIModuleTest, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateAnswerTest, OnlyTheTopWindowOfTheHighestStageIsFocusedAtEveryStep) {
    const LateCase& c = GetParam();
    Init();
    OpenNow<WindowA>(0);
    if (c.loadingAbove) OpenNow<Loading>(99);
    ExpectOneFocusOnTop("before");

    // From here the provider keeps its answers until AnswerNow, so Open returns first and the
    // current window must keep its focus meanwhile.
    provider->answerLater = true;
    WindowB* b = nullptr;
    int calls = 0;
    ui->Open<WindowB>(c.stage, [&](WindowB* w) {
        b = w;
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    ExpectOneFocusOnTop("asked for");

    provider->AnswerNow();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(b, nullptr);
    const Stage* stage = ui->FindStage(c.stage);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->top(), static_cast<Windows::IWindow*>(b));
    EXPECT_EQ(b->transform().parent(), stage->container());
    EXPECT_EQ(b->sortingOrder, c.order);
    ExpectOneFocusOnTop("arrived");

    ui->Close(b);
    ExpectOneFocusOnTop("closed again");
}

// On stage 0 the late window follows A1 and gets 2. The new stage 5 counts from 500, giving 501.
// Under the loading window it still gets 2 but no focus.
INSTANTIATE_TEST_SUITE_P(Placements, LateAnswerTest,
                         ::testing::Values(LateCase{"OnTopOfTheFocusedStage", false, 0, 2},
                                           LateCase{"OnANewHigherStage", false, 5, 501},
                                           LateCase{"BelowTheHighestStage", true, 0, 2}),
                         [](const auto& p) { return p.param.name; });

TEST_F(UIModuleTest, ALateWindowWhoseStageWasClosedWholeIsDropped) {
    Init();
    OpenNow<WindowA>(0);
    provider->answerLater = true;
    int calls = 0;
    ui->Open<WindowB>(0, [&](WindowB*) { ++calls; });
    WindowC* c = nullptr;
    ui->Open<WindowC>(3, [&](WindowC* w) { c = w; });
    // Closing a stage whole also cancels windows still on their way to it. B is then destroyed on
    // arrival without its callback, and stage 0 is not made again.
    ui->CloseAll(0);
    provider->AnswerNow();
    // B was for the stage closed whole; C's stage was not closed.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ui->FindStage(0), nullptr);
    EXPECT_EQ(provider->destroyCalls, 2);  // A, then B on arrival
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Describe(3), "WindowC301");
    ExpectOneFocusOnTop("C arrived");

    ui->Open<WindowD>(0, [&](WindowD*) { ++calls; });
    // The same rule across stages: C is destroyed now and D when it arrives, which takes the count
    // from 2 to 4.
    ui->CloseAllInAllStages();
    provider->AnswerNow();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui->stageIndices().empty());
    EXPECT_EQ(provider->destroyCalls, 4);  // C, then D on arrival
}

TEST_F(UIModuleTest, ALateWindowWhoseStageWasRemovedMeanwhileGetsAFreshStage) {
    Init();
    auto* a = OpenNow<WindowA>(0);
    provider->answerLater = true;
    WindowB* b = nullptr;
    ui->Open<WindowB>(5, [&](WindowB* w) { b = w; });
    ui->Close<WindowC>(0);  // finds nothing, but clears the empty stage 5
    EXPECT_EQ(ui->FindStage(5), nullptr);
    // Unlike a stage closed whole, one removed for being empty does not cancel the request: the
    // arrival makes stage 5 anew, with its orders starting at 501.
    provider->AnswerNow();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Describe(5), "WindowB501");
    EXPECT_EQ(ui->maxStageIndex(), 5);
    EXPECT_FALSE(a->isFocused);
    ExpectOneFocusOnTop("arrived");
}

TEST_F(UIModuleTest, TwoLateAnswersForOneClassLeaveOneWindow) {
    Init();
    OpenNow<WindowA>(0);
    provider->answerLater = true;
    std::vector<WindowB*> given;
    ui->Open<WindowB>(0, [&](WindowB* w) { given.push_back(w); });
    ui->Open<WindowB>(0, [&](WindowB* w) { given.push_back(w); });
    // The first answer places B with order 2. The second finds a WindowB already there, so its
    // copy is destroyed and the second callback receives the first window.
    provider->AnswerNow();
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0], given[1]);
    EXPECT_EQ(Describe(0), "WindowA1 WindowB2");
    EXPECT_EQ(provider->destroyCalls, 1);  // the second copy
    ExpectOneFocusOnTop("both arrived");
}

// ---- Re-entrant callbacks ---------------------------------------------------

TEST_F(UIModuleTest, TheCallbackSeesTheWindowPlacedOrderedAndCreated) {
    Init();
    OpenNow<WindowA>();
    ui->Open<WindowB>(0, [&](WindowB* b) {
        EXPECT_TRUE(b->createdHookRan);
        EXPECT_EQ(b->transform().parent(), ui->FindStage(0)->container());
        EXPECT_EQ(b->sortingOrder, 2);
        EXPECT_TRUE(b->isFocused);
        EXPECT_EQ(ui->Get<WindowB>(0), (std::vector<WindowB*>{b}));
    });
}

TEST_F(UIModuleTest, ACallbackMayOpenAnotherWindowOnTheSameStage) {
    Init();
    WindowB* b = nullptr;
    auto* a = OpenNow<WindowA>();
    // The inner open completes inside C's callback. The outer one must not hand out focus
    // afterwards, or C would take it back from B.
    ui->Open<WindowC>(0, [&](WindowC*) { b = OpenNow<WindowB>(); });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Describe(0), "WindowA1 WindowC2 WindowB3");
    EXPECT_TRUE(b->isFocused);
    EXPECT_FALSE(a->isFocused);
    EXPECT_FALSE(ui->Get<WindowC>(0)[0]->isFocused);
}

TEST_F(UIModuleTest, ACallbackMayCloseTheWindowItWasGiven) {
    Init();
    // The close removes stage 3 while Open is still on the call stack, so Open can't rely on the
    // stage or window after its callback.
    ui->Open<WindowA>(3, [&](WindowA* a) { ui->Close(a); });
    EXPECT_EQ(ui->FindStage(3), nullptr);
    EXPECT_EQ(provider->destroyCalls, 1);
    runtime.Frame(0.016f);
    EXPECT_TRUE(engine::FindObjectsByType<WindowA>().empty());
    // The stage comes back fresh.
    EXPECT_EQ(OpenNow<WindowB>(3)->sortingOrder, 301);
}

TEST_F(UIModuleTest, ACallbackMayCloseEveryStage) {
    Init();
    OpenNow<WindowA>(0);
    // This also removes the stage whose window is just being handed over; stage 0 then starts at
    // order 1 again.
    ui->Open<Loading>(99, [&](Loading*) { ui->CloseAllInAllStages(); });
    EXPECT_TRUE(ui->stageIndices().empty());
    EXPECT_EQ(OpenNow<WindowA>(0)->sortingOrder, 1);
}

TEST_F(UIModuleTest, AWindowOpeningAnotherFromItsCreationHookStaysOnTop) {
    Init();
    FakeWindow::onCreated = [&](FakeWindow& w) {
        // The class check stops the recursion, since creating B runs this hook too.
        if (dynamic_cast<WindowA*>(&w)) OpenNow<WindowB>();
    };
    auto* a = OpenNow<WindowA>();
    FakeWindow::onCreated = nullptr;
    ASSERT_NE(a, nullptr);
    // B took the next order while A was being made; A still lands above it.
    EXPECT_EQ(Describe(0), "WindowB2 WindowA3");
    EXPECT_TRUE(a->isFocused);
    EXPECT_FALSE(ui->Get<WindowB>(0)[0]->isFocused);
    // B got 2, so 1 was already taken when the hook ran. A is then placed with a fresh 3, and the
    // counter ends there.
    EXPECT_EQ(ui->FindStage(0)->currentSortingOrder(), 3);
}

TEST_F(UIModuleTest, AStageBeingOpenedIsNotRemovedByACloseFromTheCreationHook) {
    Init();
    // While A is being made stage 6 is still empty, and a close on stage 0 would normally clear
    // empty stages. The stage being opened has to be spared, or A would have no container.
    FakeWindow::onCreated = [&](FakeWindow&) { ui->CloseAll(0); };
    auto* a = OpenNow<WindowA>(6);
    FakeWindow::onCreated = nullptr;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(ui->FindStage(6), nullptr);
    EXPECT_EQ(a->transform().parent(), ui->FindStage(6)->container());
    runtime.Frame(0.016f);
    EXPECT_TRUE(engine::Handle<WindowA>(a));
    EXPECT_EQ(ui->maxStageIndex(), 6);
}

}  // namespace
}  // namespace Tavelic::UI::Testing
