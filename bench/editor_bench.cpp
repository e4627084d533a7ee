// Vehicle editor costs on a 60-part vehicle (50 blocks, 10 wheels) built by
// the editor controller from the game's templates:
// - BM_OverlapQuery, the baseline: one physics overlap query of a Connector's
//   collider lying over the vehicle;
// - BM_SnapAttempt: one snap attempt of that Connector (the loops over its
//   free points and every free point of the vehicle, then the overlap query
//   of each candidate until one fits), also on trains of 30, 120 and 240
//   parts to show how it grows;
// - BM_EditorFrameDragging: one whole engine frame with the Connector in hand
//   while the pointer moves, so each frame leaves the snap and tries again;
// - BM_EditorRatios times the three in the same run and reports snap / query
//   and frame / query as its counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchVehicles.hpp"
#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JSONUtility.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderComponents.hpp"
#include "framework/Common/GameContext.hpp"
#include "framework/DataStorage/IDataStorageModule.hpp"
#include "game/Core/VehicleEditor/VehicleEditorController.hpp"
#include "game/Core/Vehicles/BlockBase.hpp"
#include "game/Core/Vehicles/BlockConnectionPoint.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameComponents.hpp"
#include "game/GameConfigAssets.hpp"
#include "game/GameData/GameDataStorage.hpp"
#include "game/UI/Windows/VehicleEditor/VehicleEditorUIBlockItem.hpp"
#include "tests/game/GameData/NullStore.hpp"

namespace Tavelic::Haulstead::Core::VehicleEditor {
/// The bench drives one private step directly.
struct VehicleEditorControllerProbe {
    static void TryToSnapNewBlock(VehicleEditorController& c) { c.TryToSnapNewBlock(); }
};
}  // namespace Tavelic::Haulstead::Core::VehicleEditor

namespace {

using namespace Tavelic;
using namespace Tavelic::Haulstead;
using Core::VehicleEditor::VehicleEditorController;
using Core::VehicleEditor::VehicleEditorControllerProbe;
using Core::Vehicles::BlockBase;
namespace EditorUI = ::Tavelic::Haulstead::UI::Windows::VehicleEditor;

constexpr float FRAME = 1.0f / 60.0f;

using bench::AssetsDir;
using bench::Train;

// Player data that never touches disk: every read answers at once.
using MemoryStore = Tavelic::Haulstead::Testing::NullStore;

constexpr const char* CONTROLLER_FIELDS = R"({
  "_vehicleTemplate": {"template": "Templates/Vehicle/Vehicle"},
  "_hubTemplate": {"template": "Templates/Vehicle/Hub"},
  "_connectorTemplate": {"template": "Templates/Vehicle/Connector"},
  "_smallWheelTemplate": {"template": "Templates/Vehicle/SmallWheel"},
  "_removerTemplate": {"template": "Templates/Editor/Remover"}
})";

/// The editor over the 60-part train with a Connector in hand near the
/// middle of it, above a Hub whose top point is free.
class EditorScene {
public:
    /// `parts` parts: five blocks to a wheel (60: 50 blocks and 10 wheels).
    explicit EditorScene(int parts = 60) : _runtime(std::make_unique<engine::Runtime>()) {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterEngineComponents();
            engine::RegisterPhysicsComponents();
            engine::RegisterRenderComponents();
            RegisterGameComponents();
            RegisterGameConfigAssets();
            engine::Assets::SetRoot(AssetsDir());
        }
        engine::Input::mutableState().Clear();
        _balance = engine::Assets::LoadConfig<GameBalance::GameBalanceProvider>("Config/GameBalanceProvider");
        GameContext::Bind<GameBalance::GameBalanceProvider>(_balance);
        _storage = std::make_unique<GameData::GameDataStorage>(std::make_shared<MemoryStore>());
        _storage->Initialize();
        _storage->SetCurrentVehicle(Train(parts * 5 / 6, parts / 6));
        _storage->AddSoftCurrency(100000);
        GameContext::Bind<GameData::GameDataStorage>(_storage.get());

        engine::SceneObject& cameraObject = _runtime->CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        _camera = cameraObject.AddComponent<engine::Camera>();
        _camera->SetOrthographicSize(5);
        _camera->SetMain(true);

        _controller = _runtime->CreateObject("VehicleEditor").AddComponent<VehicleEditorController>();
        engine::JSONUtility::FromJSONOverwrite(CONTROLLER_FIELDS, *_controller);
        _runtime->Frame(FRAME);

        // A Hub in the middle of the train: its top point is free.
        const auto& blocks = _controller->currentVehicle()->blocks();
        const BlockBase* hub = blocks[blocks.size() / 2 + (blocks.size() / 2) % 2].Get();
        const engine::Vector3 top = hub->blockConnectionPoints()[2]->transform().position();
        _near = {top.x + 0.5f, top.y + 0.6f};
        _camera->transform().SetPosition({top.x, top.y, -10});

        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseMove(PointerFor(_near));
        input.MouseButtonDown(0);
        _runtime->Frame(FRAME);
        engine::SceneObject& itemObject = _runtime->CreateObject("Item");
        auto* item = itemObject.AddComponent<EditorUI::VehicleEditorUIBlockItem>();
        item->Initialize(Static::BlockType::Connector);
        EditorUI::VehicleEditorUIBlockItem::dragStarted.Raise(item);
        _block = _controller->newBlock();
        DragTo(_near + engine::Vector2(0.05f, 0));
    }
    ~EditorScene() {
        _runtime.reset();  // the scene first: its parts listen to the storage
        engine::Input::mutableState().Clear();
        GameContext::UnbindAll();
    }

    engine::Vector2 PointerFor(engine::Vector2 world) const {
        const engine::Vector3 s = _camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y - VehicleEditorController::DRAG_Y_OFFSET};
    }
    void DragTo(engine::Vector2 world) {
        auto& input = engine::Input::mutableState();
        input.BeginFrame();
        input.MouseMove(PointerFor(world));
        _runtime->Frame(FRAME);
    }

    /// The Connector back at the drag point, unturned: the pose a snap attempt starts from.
    void ResetBlock() {
        _block->transform().SetPositionAndRotation({_near.x, _near.y, -0.1f}, engine::Quaternion::identity());
    }
    std::size_t OverlapQuery() {
        engine::Physics::OverlapCollider(*_block->collider(), engine::ContactFilter{}, _hits);
        return _hits.size();
    }
    bool SnapAttempt() {
        ResetBlock();
        VehicleEditorControllerProbe::TryToSnapNewBlock(*_controller);
        return _controller->newBlockCurrentConnection() != nullptr;
    }
    /// Moves beyond the unsnap radius and back, alternately: every frame re-snaps.
    void DraggingFrame() {
        _flip = !_flip;
        DragTo(_near + engine::Vector2(_flip ? 0.4f : -0.4f, 0));
    }
    std::size_t parts() const {
        return _controller->currentVehicle()->blocks().size() + _controller->currentVehicle()->wheels().size();
    }

private:
    std::unique_ptr<engine::Runtime> _runtime;
    GameBalance::GameBalanceProvider* _balance = nullptr;
    std::unique_ptr<GameData::GameDataStorage> _storage;
    engine::Camera* _camera = nullptr;
    VehicleEditorController* _controller = nullptr;
    BlockBase* _block = nullptr;
    engine::Vector2 _near{};
    std::vector<engine::Collider*> _hits;
    bool _flip = false;
};

void BM_OverlapQuery(benchmark::State& state) {
    EditorScene scene;
    scene.ResetBlock();
    for (auto _ : state) benchmark::DoNotOptimize(scene.OverlapQuery());
    state.counters["parts"] = static_cast<double>(scene.parts());
}
BENCHMARK(BM_OverlapQuery)->Unit(benchmark::kMicrosecond);

/// On trains of 30 to 240 parts: the time should grow no faster than the
/// vehicle's point count ("per_part" flat or falling).
void BM_SnapAttempt(benchmark::State& state) {
    EditorScene scene(static_cast<int>(state.range(0)));
    bool snapped = false;
    for (auto _ : state) snapped = scene.SnapAttempt();
    const auto parts = static_cast<double>(scene.parts());
    state.counters["parts"] = parts;
    state.counters["snapped"] = snapped ? 1 : 0;
    state.counters["per_part"] = benchmark::Counter(parts * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnapAttempt)->Arg(30)->Arg(60)->Arg(120)->Arg(240)->Unit(benchmark::kMicrosecond);

void BM_EditorFrameDragging(benchmark::State& state) {
    EditorScene scene;
    for (auto _ : state) scene.DraggingFrame();
    state.counters["parts"] = static_cast<double>(scene.parts());
}
BENCHMARK(BM_EditorFrameDragging)->Unit(benchmark::kMicrosecond);

void BM_EditorRatios(benchmark::State& state) {
    EditorScene scene;
    using Clock = std::chrono::steady_clock;
    Clock::duration query{}, snap{}, frame{};
    for (auto _ : state) {
        scene.ResetBlock();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(scene.OverlapQuery());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(scene.SnapAttempt());
        auto t2 = Clock::now();
        scene.DraggingFrame();
        auto t3 = Clock::now();
        query += t1 - t0;
        snap += t2 - t1;
        frame += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    const double queryUs = std::chrono::duration<double, std::micro>(query).count() / n;
    const double snapUs = std::chrono::duration<double, std::micro>(snap).count() / n;
    const double frameUs = std::chrono::duration<double, std::micro>(frame).count() / n;
    state.counters["query_us"] = queryUs;
    state.counters["snap_us"] = snapUs;
    state.counters["frame_us"] = frameUs;
    state.counters["snap_per_query"] = queryUs > 0 ? snapUs / queryUs : 0;
    state.counters["frame_per_query"] = queryUs > 0 ? frameUs / queryUs : 0;
}
BENCHMARK(BM_EditorRatios);

}  // namespace

BENCHMARK_MAIN();
