// Cost of freeing objects: a single scene load that unloads a scene of N
// objects, and destroying one object with N children. "per_object" is the
// time per freed object; it should not grow with N (6,000 against 60,000).
//
// Each object carries one behaviour, as most game objects do; the flat scene
// has N roots, the tree scene has roots of ten objects (a parent and nine
// children).
//
// RelWithDebInfo, g++ 12, shared 15-core machine under load, per object:
//                         6,000      60,000
//   unload, flat roots    0.16 us    0.29 us   (was 7.6 us and 85 us: 5 s for 60,000)
//   unload, trees of ten  0.15 us    0.66 us   (was 6.3 us and 73 us)
//   destroy a wide object 0.13 us    0.22 us   (was 1.6 us and 10 us)
// What is left of the growth is the allocator and the cache, not the lists.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"

namespace {

class Idle : public engine::Behaviour {};

void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void FillFlat(engine::Runtime& runtime, int count) {
    for (int i = 0; i < count; ++i) runtime.CreateObject("Flat").AddComponent<Idle>();
}

void FillTrees(engine::Runtime& runtime, int count) {
    for (int i = 0; i < count; i += 10) {
        engine::SceneObject& parent = runtime.CreateObject("Parent");
        parent.AddComponent<Idle>();
        for (int k = 1; k < 10 && i + k < count; ++k)
            runtime.CreateObject("Child", &parent.transform()).AddComponent<Idle>();
    }
}

template <void (*Fill)(engine::Runtime&, int)>
void BM_UnloadScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    runtime.RegisterScene("Big", [&runtime, count](engine::Scene&, std::string&) {
        Fill(runtime, count);
        return true;
    });
    runtime.RegisterScene("Empty", [](engine::Scene&, std::string&) { return true; });
    for (auto _ : state) {
        state.PauseTiming();
        runtime.LoadScene("Big");
        runtime.FlushSceneLoads();
        state.ResumeTiming();
        runtime.LoadScene("Empty");  // a single load unloads "Big"
        runtime.FlushSceneLoads();
    }
    PerObject(state);
}

void BM_DestroyWideObject(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneObject& parent = runtime.CreateObject("Parent");
        for (int i = 0; i < count; ++i) runtime.CreateObject("Child", &parent.transform()).AddComponent<Idle>();
        state.ResumeTiming();
        runtime.DestroyImmediate(parent);
    }
    PerObject(state);
}

}  // namespace

BENCHMARK(BM_UnloadScene<FillFlat>)->Name("BM_UnloadSceneFlat")->Arg(6'000)->Arg(60'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadScene<FillTrees>)
    ->Name("BM_UnloadSceneTrees")
    ->Arg(6'000)
    ->Arg(60'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyWideObject)->Arg(6'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
