// Scripted input with many touches held at once (engine/input): the cost of
// one frame per touch should not grow with the number of touches.
//
// Each case plays scripted events into an InputState the way the scripted
// source does (BeginFrame, then the frame's events in order) and reads every
// touch as gameplay would. items_per_second counts touch events; compare the
// time per item at 10 and at 1000 touches.
//
//   BM_TouchesHeldMoving/N  N touches down, every frame moves all of them
//   BM_TouchesBeginAndEnd/N N touches begin in one frame, end in the next
//   BM_QuickTaps/N          N touches begin and end within one frame (the
//                           ends wait a frame), then the frames that drain them

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/input/InputScript.hpp"
#include "engine/input/InputState.hpp"

namespace {

using engine::ScriptedInputEvent;
using Type = ScriptedInputEvent::Type;

ScriptedInputEvent Touch(Type type, int finger, float x = 0, float y = 0) {
    ScriptedInputEvent e;
    e.type = type;
    e.index = finger;
    e.position = {x, y};
    return e;
}

std::vector<ScriptedInputEvent> All(Type type, int n, float x = 0) {
    std::vector<ScriptedInputEvent> events;
    events.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) events.push_back(Touch(type, i, x + static_cast<float>(i), 10));
    return events;
}

/// One frame: the poll, then gameplay reading every touch.
void Frame(engine::InputState& state, const std::vector<ScriptedInputEvent>& events) {
    state.BeginFrame();
    for (const ScriptedInputEvent& e : events) e.ApplyTo(state);
    float sum = 0;
    for (int i = 0; i < state.touchCount(); ++i) sum += state.GetTouch(i).position.x;
    benchmark::DoNotOptimize(sum);
}

void BM_TouchesHeldMoving(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    engine::InputState state;
    state.SetMultiTouchEnabled(true);
    Frame(state, All(Type::TouchBegin, n));
    const std::vector<ScriptedInputEvent> there = All(Type::TouchMove, n, 5);
    const std::vector<ScriptedInputEvent> back = All(Type::TouchMove, n, 0);
    bool flip = false;
    for (auto _ : bench) {
        Frame(state, flip ? back : there);
        flip = !flip;
    }
    bench.SetItemsProcessed(bench.iterations() * n);
}

void BM_TouchesBeginAndEnd(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    engine::InputState state;
    state.SetMultiTouchEnabled(true);
    const std::vector<ScriptedInputEvent> begins = All(Type::TouchBegin, n);
    const std::vector<ScriptedInputEvent> ends = All(Type::TouchEnd, n);
    const std::vector<ScriptedInputEvent> none;
    for (auto _ : bench) {
        Frame(state, begins);
        Frame(state, ends);
        Frame(state, none);
    }
    bench.SetItemsProcessed(bench.iterations() * 2 * n);
}

void BM_QuickTaps(benchmark::State& bench) {
    const int n = static_cast<int>(bench.range(0));
    engine::InputState state;
    state.SetMultiTouchEnabled(true);
    std::vector<ScriptedInputEvent> taps = All(Type::TouchBegin, n);
    for (const ScriptedInputEvent& e : All(Type::TouchEnd, n)) taps.push_back(e);
    const std::vector<ScriptedInputEvent> none;
    for (auto _ : bench) {
        Frame(state, taps);
        Frame(state, none);  // the waiting ends apply
        Frame(state, none);  // the ended touches leave
    }
    bench.SetItemsProcessed(bench.iterations() * 2 * n);
}

BENCHMARK(BM_TouchesHeldMoving)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_TouchesBeginAndEnd)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_QuickTaps)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
