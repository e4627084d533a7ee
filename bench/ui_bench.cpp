// Cost of one frame of UI work on a screen of 300 elements: 200 panels in
// a grid (100 of them with a text label), laid out afresh, hit-tested at 8
// points, and drawn into an off-screen software renderer of 1280 x 720.
// Each part is also measured alone.
//
// RelWithDebInfo build as the presets make it (-O2 -g -DNDEBUG), g++ 12,
// a shared and busy 15-core x86-64 machine:
//   BM_UIFrame     6.7 ms   layout + 8 hit tests + drawing
//   BM_UILayout    0.19 ms  a grid of 200 cells (and their labels) moved
//   BM_UIHitTest   0.071 ms 8 hit tests, about 9 us each
//   BM_UIDraw      5.9 ms   almost all of it SDL's software
//                           rasteriser blending 300 quads over the screen;
//                           a window's accelerated renderer does this part

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/events/EventSystem.hpp"
#include "engine/ui/graphics/Canvas.hpp"
#include "engine/ui/graphics/Image.hpp"
#include "engine/ui/graphics/Text.hpp"
#include "engine/ui/layout/CanvasScaler.hpp"
#include "engine/ui/layout/GridLayoutGroup.hpp"
#include "engine/ui/layout/RectTransform.hpp"

namespace {

constexpr int PANELS = 200;
constexpr int LABELS = 100;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct UIScene {
    engine::Runtime runtime;
    engine::UISystem* ui = nullptr;
    engine::GridLayoutGroup* grid = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int flip = 0;

    UIScene() {
        engine::Application::SetScreenSize(WIDTH, HEIGHT);
        ui = &engine::UISystem::Install(runtime);
        engine::SceneObject& root = runtime.CreateObject("Canvas");
        root.ReplaceTransform<engine::RectTransform>();
        root.AddComponent<engine::Canvas>();
        root.AddComponent<engine::CanvasScaler>();
        engine::SceneObject& box = runtime.CreateObject("Grid", &root.transform());
        auto* boxRect = box.ReplaceTransform<engine::RectTransform>();
        boxRect->SetAnchors({0, 0}, {1, 1});
        boxRect->SetSizeDelta({-40, -40});
        grid = box.AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({90, 70});
        grid->SetSpacing({6, 6});
        for (int i = 0; i < PANELS; ++i) {
            engine::SceneObject& panel = runtime.CreateObject("Panel", &box.transform());
            auto* image = panel.AddComponent<engine::Image>();
            image->SetColor({0.2f + 0.003f * static_cast<float>(i), 0.5f, 0.8f, 1});
            if (i < LABELS) {
                engine::SceneObject& label = runtime.CreateObject("Label", &panel.transform());
                auto* r = label.ReplaceTransform<engine::RectTransform>();
                r->SetAnchors({0, 0}, {1, 1});
                r->SetSizeDelta({});
                auto* text = label.AddComponent<engine::Text>();
                text->SetText("Item " + std::to_string(i));
                text->SetFontSize(20);
                text->SetAlignment(engine::TextAnchor::MiddleCenter);
            }
        }
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ui->UpdateCanvases();
    }
    ~UIScene() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        engine::Application::Reset();
    }

    void Layout() {
        // A changed cell size: every panel and label moves.
        grid->SetCellSize({90.0f + static_cast<float>(flip ^= 1), 70});
        ui->FlushLayout();
    }
    int HitTest() {
        int hits = 0;
        for (int i = 0; i < 8; ++i)
            hits += ui->eventSystem()
                        .Raycast({80.0f + 150.0f * static_cast<float>(i), 100.0f + 60.0f * static_cast<float>(i)})
                        .isValid();
        return hits;
    }
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        ui->DrawAll(renderer);
    }
};

void BM_UIFrame(benchmark::State& state) {
    UIScene scene;
    for (auto _ : state) {
        scene.Layout();
        benchmark::DoNotOptimize(scene.HitTest());
        scene.Draw();
    }
    state.counters["graphics_drawn"] = scene.ui->graphicsDrawn();
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_UILayout(benchmark::State& state) {
    UIScene scene;
    for (auto _ : state) scene.Layout();
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

void BM_UIHitTest(benchmark::State& state) {
    UIScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.HitTest());
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond);

void BM_UIDraw(benchmark::State& state) {
    UIScene scene;
    for (auto _ : state) scene.Draw();
}
BENCHMARK(BM_UIDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
