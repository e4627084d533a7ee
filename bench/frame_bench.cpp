// Cost of the engine's per-frame calls: one frame with 10,000 behaviours
// whose hooks are empty, against a plain loop of 10,000 virtual calls on heap
// objects. "per_call" is the time per behaviour (or per virtual call); the
// ratio of the two says what the frame loop adds over bare dispatch.
//
// Release build (-O3, g++ 12), 15-core x86-64 machine, median of 5 runs:
//   virtual call loop          2.1 ns per call        (baseline, 1.0x)
//   frame, OnUpdate            7.8 ns per behaviour   (3.7x)
//   frame, OnFixedUpdate       7.6 ns per behaviour   (3.6x; one fixed step per frame)
//   frame, OnLateUpdate        7.5 ns per behaviour   (3.5x)
//   frame, all three hooks    13.2 ns per behaviour   (4.4 ns per call)
//   frame, no hooks            4.7 ns per behaviour   (the three loops skipping everyone)
// Most of the difference is the frame's three passes over every behaviour,
// each reading the behaviour's flags and its object's active flag.

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(BM_VirtualCallLoop);
BENCHMARK(BM_FrameOnUpdate);
BENCHMARK(BM_FrameOnFixedUpdate);
BENCHMARK(BM_FrameOnLateUpdate);
BENCHMARK(BM_FrameAllThreeHooks);
BENCHMARK(BM_FrameNoHooks);

BENCHMARK_MAIN();
