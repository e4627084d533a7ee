// Cost of the engine's per-frame calls: one frame with 10,000 behaviours
// whose hooks are empty, against a plain loop of 10,000 virtual calls on heap
// objects. "per_call" is the time per behaviour (or per virtual call); the
// ratio of the two says what the frame loop adds over bare dispatch.
// BM_FrameRatio times a frame of 10,000 OnUpdate behaviours and the virtual
// call loop in turn in the same run and reports frame / loop as "ratio".
//
// Each hook has its own list (a behaviour whose class lacks the hook leaves
// it after its first call), so a frame visits only behaviours that have the
// hook: "no hooks" is the cost of an empty frame.
//
// Build: the "release" / "ci" presets (CMakePresets.json), i.e.
// CMAKE_BUILD_TYPE=RelWithDebInfo with CMake's flags for it, -O2 -g -DNDEBUG
// (g++ 12, x86-64); "ratio" is the figure to compare between machines.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"

namespace {

constexpr int COUNT = 10'000;
// A frame whose delta equals the fixed step runs exactly one fixed step.
constexpr float STEP = 0.02f;

class EmptyUpdate : public engine::Behaviour {
protected:
    void OnUpdate() override {}
};
class EmptyFixedUpdate : public engine::Behaviour {
protected:
    void OnFixedUpdate() override {}
};
class EmptyLateUpdate : public engine::Behaviour {
protected:
    void OnLateUpdate() override {}
};
class EmptyAllHooks : public engine::Behaviour {
protected:
    void OnUpdate() override {}
    void OnFixedUpdate() override {}
    void OnLateUpdate() override {}
};

void PerCall(benchmark::State& state, double callsPerIteration) {
    state.counters["per_call"] = benchmark::Counter(
        callsPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename B>
void BM_Frame(benchmark::State& state, int hooksPerBehaviour) {
    engine::RuntimeSettings settings;
    settings.fixedDeltaTime = STEP;
    engine::Runtime runtime(settings);
    for (int i = 0; i < COUNT; ++i) runtime.CreateObject("B").AddComponent<B>();
    runtime.Frame(STEP);  // OnStart and the first calls happen here
    for (auto _ : state) runtime.Frame(STEP);
    PerCall(state, static_cast<double>(COUNT) * hooksPerBehaviour);
}

void BM_FrameOnUpdate(benchmark::State& state) { BM_Frame<EmptyUpdate>(state, 1); }
void BM_FrameOnFixedUpdate(benchmark::State& state) { BM_Frame<EmptyFixedUpdate>(state, 1); }
void BM_FrameOnLateUpdate(benchmark::State& state) { BM_Frame<EmptyLateUpdate>(state, 1); }
void BM_FrameAllThreeHooks(benchmark::State& state) { BM_Frame<EmptyAllHooks>(state, 3); }

/// The same objects with no overridden hook: what the loops cost when
/// they skip everyone.
void BM_FrameNoHooks(benchmark::State& state) {
    engine::RuntimeSettings settings;
    settings.fixedDeltaTime = STEP;
    engine::Runtime runtime(settings);
    struct NoHooks : engine::Behaviour {};
    for (int i = 0; i < COUNT; ++i) runtime.CreateObject("B").AddComponent<NoHooks>();
    runtime.Frame(STEP);
    for (auto _ : state) runtime.Frame(STEP);
    PerCall(state, COUNT);
}

struct Updatable {
    virtual ~Updatable() = default;
    virtual void Update() = 0;
};
struct UpdatableA : Updatable {
    void Update() override { benchmark::ClobberMemory(); }
};
struct UpdatableB : Updatable {
    int counter = 0;
    void Update() override { ++counter; }
};

/// Baseline: 10,000 heap objects of two classes, called through a virtual.
void BM_VirtualCallLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < COUNT; ++i) {
        if (i % 2 == 0)
            objects.push_back(std::make_unique<UpdatableA>());
        else
            objects.push_back(std::make_unique<UpdatableB>());
    }
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    PerCall(state, COUNT);
}

/// The frame of 10,000 OnUpdate behaviours against the virtual call loop,
/// in turn, in the same run.
void BM_FrameRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::RuntimeSettings settings;
    settings.fixedDeltaTime = STEP;
    engine::Runtime runtime(settings);
    for (int i = 0; i < COUNT; ++i) runtime.CreateObject("B").AddComponent<EmptyUpdate>();
    runtime.Frame(STEP);
    std::vector<std::unique_ptr<Updatable>> objects;
    for (int i = 0; i < COUNT; ++i) {
        if (i % 2 == 0)
            objects.push_back(std::make_unique<UpdatableA>());
        else
            objects.push_back(std::make_unique<UpdatableB>());
    }
    Clock::duration frameTime{}, loopTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        runtime.Frame(STEP);
        auto t1 = Clock::now();
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        frameTime += t1 - t0;
        loopTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * COUNT;
    const double frameNs = std::chrono::duration<double, std::nano>(frameTime).count() / n;
    const double loopNs = std::chrono::duration<double, std::nano>(loopTime).count() / n;
    state.counters["frame_ns_per_behaviour"] = frameNs;
    state.counters["loop_ns_per_call"] = loopNs;
    state.counters["ratio"] = loopNs > 0 ? frameNs / loopNs : 0;
}

}  // namespace

BENCHMARK(BM_VirtualCallLoop);
BENCHMARK(BM_FrameRatio);
BENCHMARK(BM_FrameOnUpdate);
BENCHMARK(BM_FrameOnFixedUpdate);
BENCHMARK(BM_FrameOnLateUpdate);
BENCHMARK(BM_FrameAllThreeHooks);
BENCHMARK(BM_FrameNoHooks);

BENCHMARK_MAIN();
