// The level controller in levels built in code: the start routine run the
// way the scene flow runs it (from a frame's update), the game's own vehicle
// templates where the vehicle matters, and a throw-away template where only
// its geometry does.

#include "game/Core/Levels/LevelController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/WheelJoint.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderComponents.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/CargoSensor.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/Core/Levels/VehicleSpawnPoint.hpp"
#include "game/Core/Vehicles/Servo.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/Core/Vehicles/WheelBase.hpp"
#include "game/GameComponents.hpp"
#include "tests/engine/ui/UITestSupport.hpp"
#include "tests/framework/UI/ScratchAssets.hpp"
#include "tests/game/Levels/LevelTesting.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

/// Test names from the cases' own names.
struct CaseName {
    // A template, so that one namer serves every case struct below that has a name field.
    // GoogleTest needs these names unique within a suite and made of letters and digits only.
    template <typename P>
    std::string operator()(const ::testing::TestParamInfo<P>& param) const {
        return std::string(param.param.name);
    }
};

using engine::Vector2;
using engine::Vector3;
using Haulstead::Levels::Testing::LevelServices;
using Haulstead::Levels::Testing::LevelStarter;
using Haulstead::Levels::Testing::START_VEHICLE;
using Vehicles::VehicleController;

// Found only under the game's asset root, so tests that use this default call UseGameAssets before
// MakeLevel.
constexpr const char* VEHICLE_TEMPLATE = "Templates/Vehicle/Vehicle";

// Has to run before a template is loaded, since templates refer to component types by name.
void RegisterAll() {
    engine::RegisterEngineComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterGameComponents();
}

// Shared base of the suites below. A test first chooses the asset root and the stored vehicle,
// then calls MakeLevel, and last starts the level, because the start routine reads what was set up
// before it.
class LevelControllerTest : public engine::testing::UITest {
protected:
    LevelControllerTest() { RegisterAll(); }
    ~LevelControllerTest() override { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }

    void UseGameAssets() { engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR); }

    /// A spawn point, a camera looking at the origin and the controller.
    LevelController* MakeLevel(Vector2 spawnAt, const char* vehicleTemplate = VEHICLE_TEMPLATE) {
        engine::SceneObject& spawn = runtime.CreateObject("SpawnPoint");
        spawn.transform().SetPosition({spawnAt.x, spawnAt.y, 0});
        spawn.AddComponent<VehicleSpawnPoint>();

        engine::SceneObject& cam = runtime.CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -10});
        // Kept in the fixture because the tap tests need it to turn world positions into screen
        // positions.
        camera = cam.AddComponent<engine::Camera>();

        // The controller is only wired here. Nothing is started, so a test can still run the start
        // routine itself instead of calling Start.
        engine::SceneObject& o = runtime.CreateObject("Level");
        auto* c = o.AddComponent<LevelController>();
        c->SetVehicleTemplate(engine::TemplateRef<VehicleController>::Load(vehicleTemplate));
        c->SetCamera(camera);
        return c;
    }

    /// Runs the first frame: the start routine's first step, and its second
    /// at the frame's end.
    void Start(LevelController* c, int levelNumber = 1) {
        auto* starter = runtime.CreateObject("Starter").AddComponent<LevelStarter>();
        starter->controller = c;
        starter->levelNumber = levelNumber;
        // Both fields of the starter have to be set by now, as this frame is the one that starts
        // the level.
        Frame();
    }

    void MakeGround(float y) {
        auto* edge = runtime.CreateObject("Ground").AddComponent<engine::EdgeCollider>();
        edge->SetPoints({{-50, y}, {50, y}});
    }

    LevelServices services;
    engine::Camera* camera = nullptr;
};

// ------------------------------------------------------------------ lift

struct LiftCase {
    const char* name;
    const char* baseCollider;  // the Base block's collider fields, or "" for none
    float expectedLift;        // how far above the spawn point the vehicle starts
    float expectedBottom;      // where the Base's lowest edge then is, above the spawn point
};
// GoogleTest finds this through the argument's namespace. Without it, a failing case would be
// printed as raw bytes.
void PrintTo(const LiftCase& c, std::ostream* os) { *os << c.name; }

class LevelLift : public LevelControllerTest, public ::testing::WithParamInterface<LiftCase> {};

// Writes a template with a single Base block, starts a level from it at (3, 2) and compares the
// vehicle's height with the spawn point's. The spawn point is off the origin on both axes, so a
// lift that ignored it would show.
TEST_P(LevelLift, RaisesTheVehicleByTheGapBetweenItsOriginAndItsLowestBlockEdge) {
    const LiftCase& c = GetParam();
    UI::Testing::ScratchAssets assets;
    // Both variants close the block's fields, component and object, which the template text below
    // leaves open. The first also links a BoxCollider with id 12 to the block.
    const std::string collider =
        *c.baseCollider
            ? std::string(R"(, "_collider": {"component": 12}}}, {"type": "BoxCollider", "id": 12, "fields": )") +
                  c.baseCollider + "}]}"
            : std::string("}}]}");
    assets.Write("Templates/Lift.template.json", std::string(R"({"objects": [
  {"id": 1, "name": "Vehicle", "components": [{"type": "VehicleController", "id": 10, "fields": {"_cameraTargetPoint": {"object": 3}, "_base": {"component": 11}}}]},
  {"id": 2, "name": "Base", "parent": 1, "components": [{"type": "BlockBase", "id": 11, "fields": {"_blockType": 1)") +
                                                     collider + R"(,
  {"id": 3, "name": "CameraTarget", "parent": 1}
]})");
    services.storage->SetCurrentVehicle(std::string());  // the Base block alone
    const Vector2 spawn{3, 2};
    LevelController* level = MakeLevel(spawn, "Templates/Lift");
    Start(level);

    VehicleController* v = level->currentVehicle();
    ASSERT_NE(v, nullptr);
    // The lift is vertical only, so x stays the spawn point's.
    EXPECT_FLOAT_EQ(v->transform().position().x, spawn.x);
    EXPECT_NEAR(v->transform().position().y, spawn.y + c.expectedLift, 1e-4f);
    if (*c.baseCollider) {
        // What the physics sees, not only the transform.
        EXPECT_NEAR(v->baseBlock()->collider()->bounds().min().y, spawn.y + c.expectedBottom, 1e-4f);
    }
}

// A box 1 high reaches 0.5 below its centre. Offset -0.3 puts the edge at -0.8, so the vehicle
// starts at 2 + 0.8 = 2.8 and the edge ends at 2. Offset 0.8 puts the edge at 0.3; the gap's size
// counts, not its sign, so the vehicle starts at 2.3 and the edge ends at 2.6, which is 0.6 above
// the spawn point.
INSTANTIATE_TEST_SUITE_P(Edges, LevelLift,
                         ::testing::Values(
                             // Lowest edge 0.8 below the origin: it ends exactly at the spawn height.
                             LiftCase{"EdgeBelowOrigin", R"({"_size": [1, 1], "_offset": [0, -0.3]})", 0.8f, 0.0f},
                             // Lowest edge 0.3 above the origin: lifted by the gap all the same.
                             LiftCase{"EdgeAboveOrigin", R"({"_size": [1, 1], "_offset": [0, 0.8]})", 0.3f, 0.6f},
                             // Nothing to measure: the vehicle stays at the spawn point.
                             LiftCase{"NoBlockCollider", "", 0.0f, 0.0f}),
                         CaseName());

TEST_F(LevelControllerTest, TheStartVehicleStartsWithItsLowestBlockEdgeAtTheSpawnHeight) {
    UseGameAssets();
    LevelController* level = MakeLevel({0, 1});
    Start(level);
    VehicleController* v = level->currentVehicle();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->blocks().size(), 5u);
    // Starts far above any block here, so the first one replaces it. The wheels are a separate
    // list and are not measured.
    float lowest = 1e9f;
    for (const auto& b : v->blocks()) lowest = std::min(lowest, b->collider()->bounds().min().y);
    EXPECT_NEAR(lowest, 1.0f, 1e-4f);
}

// ---------------------------------------------------------- level start

TEST_F(LevelControllerTest, KeysDoNothingInTheFirstFrameAndDriveFromTheNext) {
    UseGameAssets();
    MakeGround(0);
    LevelController* level = MakeLevel({0, 0.7f});
    // Nothing releases the key later, so D stays down through both frames.
    input->Add([](engine::InputState& s) { s.KeyDown(engine::KeyCode::D); });
    // Started before the frame, so the vehicle's own update runs in it.
    level->StartRoutine(level->Initialize(1));
    // The start routine needs a second step at the end of a frame, so the level cannot be started
    // yet.
    EXPECT_FALSE(level->isStarted());
    Frame();

    VehicleController* v = level->currentVehicle();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->wheels().size(), 2u);
    // Compared exactly with zero: the motors must not have been driven at all, not merely be slow.
    for (const auto& w : v->wheels()) EXPECT_EQ(w->joint()->motor().motorSpeed, 0.0f) << "first frame";
    EXPECT_TRUE(level->isStarted());
    // Control is handed over at the end of the frame, after the vehicle's own update. That is why
    // the flag is already true while the motors still stand still.
    EXPECT_TRUE(v->canManipulate());

    Frame();  // D still held
    for (const auto& w : v->wheels()) EXPECT_NE(w->joint()->motor().motorSpeed, 0.0f) << "second frame";
}

struct TutorialCase {
    const char* name;
    bool stepCompleted;
    // Compared as a whole list, so order counts and an extra window fails the test.
    std::vector<std::string> windows;
};
void PrintTo(const TutorialCase& c, std::ostream* os) { *os << c.name; }

class LevelStartWindows : public LevelControllerTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(LevelStartWindows, OpensTheLevelWindowAndTheHintWhileItsStepIsOpen) {
    UseGameAssets();
    // Done before the level starts, because the start routine decides then whether to open the
    // hint.
    if (GetParam().stepCompleted) services.storage->CompleteTutorialStep("first_level_deliver_cargo");
    LevelController* level = MakeLevel({0, 1});
    Start(level, 3);  // the hint does not depend on the level number
    EXPECT_EQ(level->levelNumber(), 3);
    EXPECT_EQ(services.ui->opened, GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, LevelStartWindows,
    ::testing::Values(TutorialCase{"StepOpen", false, {"LevelWindow", "FirstLevelDeliverCargoTutorialWindow"}},
                      TutorialCase{"StepDone", true, {"LevelWindow"}}),
    CaseName());

// ----------------------------------------------- a bad stored vehicle

struct BadVehicleCase {
    const char* name;
    // The player's saved vehicle text, broken in a different way in each case.
    const char* stored;
    const char* startVehicle;  // the balance's
    // 5 when the balance's start vehicle is used, 1 when that is broken too and only the Base
    // block is left.
    std::size_t blocks;        // of the vehicle the level starts with
};
void PrintTo(const BadVehicleCase& c, std::ostream* os) { *os << c.name; }

class LevelBadVehicle : public LevelControllerTest, public ::testing::WithParamInterface<BadVehicleCase> {};

// Walks the fallback chain: the stored vehicle fails and logs an error, then the balance's start
// vehicle is built, and if that fails as well the level still starts with the Base block. In each
// case the level must be started and its window open.
TEST_P(LevelBadVehicle, StartsWithTheStartVehicleAndLogsTheError) {
    const BadVehicleCase& c = GetParam();
    UseGameAssets();
    services.storage->SetCurrentVehicle(std::string(c.stored));
    // Only the start vehicle matters for these cases, so the other lists of the balance stay
    // empty.
    services.balance = std::make_shared<GameBalance::GameBalanceProvider>(
        c.startVehicle, std::vector<Static::BlockType>{}, std::vector<Static::WheelType>{},
        std::vector<GameBalance::BlockPrice>{}, std::vector<GameBalance::WheelPrice>{},
        std::vector<GameBalance::CampaignLevelData>{});
    // The new provider has to be bound before the level starts, since the vehicle to fall back on
    // is taken from the balance.
    GameContext::Bind<GameBalance::GameBalanceProvider>(services.balance);
    MakeGround(0);
    // Created before the level, so that errors logged during the start are captured.
    engine::LogCapture log;
    LevelController* level = MakeLevel({0, 0.7f});
    Start(level);

    // At least one rather than exactly one, which leaves room for further messages when the start
    // vehicle fails too.
    EXPECT_GE(log.Count(engine::LogLevel::Error, "stored vehicle"), 1u);
    VehicleController* v = level->currentVehicle();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->sceneObject().activeSelf());
    EXPECT_EQ(v->blocks().size(), c.blocks);
    EXPECT_TRUE(level->isStarted());
    EXPECT_TRUE(v->canManipulate());
    EXPECT_EQ(services.ui->OpenCount("LevelWindow"), 1u);

    // The half-built vehicle is gone; the one left drives.
    Frame();
    // Counted one frame later, so that an object destroyed during the start has had time to go.
    EXPECT_EQ(runtime.FindObjectsByType<VehicleController>(true).size(), 1u);
    input->Add([](engine::InputState& s) { s.KeyDown(engine::KeyCode::Right); });
    Frame();
    // A vehicle without wheels passes, as there is nothing to check.
    for (const auto& w : v->wheels()) EXPECT_NE(w->joint()->motor().motorSpeed, 0.0f);
}

// A block entry is id_type, and a joint entry is block_point_block_point. So 0_0_7_0 names block
// 7, which the list 0, 1 does not have, and 0_9_1_0 asks for point 9 of block 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, LevelBadVehicle,
    ::testing::Values(BadVehicleCase{"UnknownBlockType", "blocks=0_1,1_99;", START_VEHICLE, 5},
                      BadVehicleCase{"JointToMissingBlock", "blocks=0_1,1_4;block_joints=0_0_7_0;", START_VEHICLE, 5},
                      BadVehicleCase{"PointIndexOutOfRange", "blocks=0_1,1_4;block_joints=0_9_1_0;", START_VEHICLE, 5},
                      BadVehicleCase{"NotANumber", "blocks=0_x;", START_VEHICLE, 5},
                      BadVehicleCase{"StartVehicleBrokenToo", "blocks=0_1,1_99;", "blocks=0_1,1_98;", 1}),
    CaseName());

// -------------------------------------------------------------- taps

struct TapCase {
    const char* name;
    bool underButton;
    bool onServo;  // else on empty space beside the vehicle
    // Whether the tap moves the selection, and with it plays the click sound.
    bool selects;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class LevelTap : public LevelControllerTest, public ::testing::WithParamInterface<TapCase> {};

// Taps either the servo that is not selected or an empty spot, with or without a UI image on top,
// and checks that the selection and the sound change together or not at all.
TEST_P(LevelTap, SelectsTheServoUnderThePointerEvenUnderAButton) {
    const TapCase& c = GetParam();
    UseGameAssets();
    // There is no ground here, so without this the vehicle would fall away from the point computed
    // for the tap.
    engine::Physics::SetGravity({0, 0});
    // Base with a servo on either side; the right one is selected at start.
    services.storage->SetCurrentVehicle(std::string("blocks=0_1,1_11,2_11;block_joints=0_0_1_0,0_1_2_0;"));
    LevelController* level = MakeLevel({0, 0});
    Start(level);
    // The level takes input only from the frame after its start, so one more passes before the
    // tap.
    Frame();
    VehicleController* v = level->currentVehicle();
    ASSERT_NE(v, nullptr);
    auto* first = v->selectedDynamicBlock();
    // Finds the servo that is not selected. The cast gives null for blocks that are not dynamic,
    // such as the Base, so they are skipped.
    Vehicles::DynamicBlockBase* other = nullptr;
    for (const auto& b : v->blocks())
        if (auto* d = dynamic_cast<Vehicles::DynamicBlockBase*>(b.Get()); d && d != first) other = d;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);

    const Vector3 world = c.onServo ? other->transform().position() : Vector3(0, 3, 0);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    if (c.underButton) {
        engine::Canvas& canvas = MakeCanvas("Canvas");
        // The canvas position is measured from the screen's centre, so half the screen size is
        // taken off. The image is 120 wide and high and centred on the tap point, so it surely
        // covers it.
        MakeImage("Button", canvas.transform(), {screen.x - SCREEN_W / 2.0f, screen.y - SCREEN_H / 2.0f}, {120, 120});
    }
    ClickAt(screen.x, screen.y);

    EXPECT_EQ(v->selectedDynamicBlock(), c.selects ? other : first);
    EXPECT_EQ(services.audio->playedSounds, c.selects ? std::vector<std::string>{"click"} : std::vector<std::string>{});
    engine::Physics::SetGravity({0, -9.81f});
}

INSTANTIATE_TEST_SUITE_P(Pointer, LevelTap,
                         ::testing::Values(TapCase{"ServoInTheOpen", false, true, true},
                                           TapCase{"ServoUnderAButton", true, true, true},
                                           TapCase{"NothingThere", false, false, false}),
                         CaseName());

// -------------------------------------------------------- the win test

class LevelWin : public LevelControllerTest {
protected:
    // Without gravity the vehicle and the sensors stay where they are put, so only Put changes
    // what is inside the zone.
    LevelWin() {
        UseGameAssets();
        engine::Physics::SetGravity({0, 0});
    }
    // Gravity is static, so it is restored for the tests that follow.
    ~LevelWin() override { engine::Physics::SetGravity({0, -9.81f}); }

    // Builds a cargo with one sensor and returns the sensor, which is what the tests move. It
    // starts at x 30, well clear of the zone box that spans 19 to 21.
    CargoSensor* MakeCargoWithSensor(const std::string& name) {
        engine::SceneObject& s = runtime.CreateObject(name + "Sensor");
        s.transform().SetPosition({30, 0, 0});
        s.AddComponent<engine::Rigidbody>()->SetGravityScale(0);
        auto* circle = s.AddComponent<engine::CircleCollider>();
        circle->SetRadius(0.1f);
        circle->SetIsTrigger(true);
        auto* sensor = s.AddComponent<CargoSensor>();
        engine::SceneObject& o = runtime.CreateObject(name);
        // Inactive while the sensors are assigned, so that the cargo already has them when it is
        // activated.
        o.SetActive(false);
        o.AddComponent<Cargo>()->SetCargoSensors({sensor});
        o.SetActive(true);
        return sensor;
    }
    void Put(CargoSensor* s, bool inside) {
        s->transform().SetPosition({inside ? 20.0f : 30.0f, 0, 0});
        // Two frames give the physics time to see the new position and to report the contact
        // before the test looks.
        Frame();
        Frame();
    }
};

TEST_F(LevelWin, TheLevelIsCompletedOnceWhenEveryCargoIsInTheZone) {
    engine::SceneObject& zone = runtime.CreateObject("UnloadZone");
    zone.transform().SetPosition({20, 0, 0});
    zone.AddComponent<UnloadZone>();
    auto* box = zone.AddComponent<engine::BoxCollider>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    // Both cargos exist before the start, when the controller collects the level's cargos.
    CargoSensor* a = MakeCargoWithSensor("A");
    CargoSensor* b = MakeCargoWithSensor("B");
    LevelController* level = MakeLevel({0, 0});
    Start(level);
    ASSERT_EQ(level->cargos().size(), 2u);
    EXPECT_EQ(level->unloadZone(), zone.GetComponent<UnloadZone>());

    auto completed = [&] { return services.ui->OpenCount("LevelCompletedWindow"); };
    Put(a, true);
    EXPECT_EQ(completed(), 0u) << "A in, B out";
    // By the next check both cargos have been inside, but not at the same time. A level that only
    // remembered past deliveries would complete here.
    Put(a, false);
    Put(b, true);
    EXPECT_EQ(completed(), 0u) << "A left, B in";
    Put(a, true);
    EXPECT_EQ(completed(), 1u) << "A in again";
    EXPECT_TRUE(level->isCompleted());

    Put(a, false);
    Put(a, true);
    EXPECT_EQ(completed(), 1u) << "only once per level";
    // Once completed, the controller must have dropped its subscriptions, so later deliveries no
    // longer reach it.
    for (const auto& cargo : level->cargos()) EXPECT_EQ(cargo->unloadZoneEnter().subscriberCount(), 0u);
}

// The hidden cargo is counted but has no sensors, so it is never delivered and holds the level
// open even with A in the zone.
TEST_F(LevelWin, AnInactiveCargoCountsAndALevelWithoutCargoNeverCompletes) {
    engine::SceneObject& zone = runtime.CreateObject("UnloadZone");
    zone.transform().SetPosition({20, 0, 0});
    zone.AddComponent<UnloadZone>();
    auto* box = zone.AddComponent<engine::BoxCollider>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    CargoSensor* a = MakeCargoWithSensor("A");
    engine::SceneObject& hidden = runtime.CreateObject("Hidden");
    // Switched off before the component is added, so the cargo is never active during the test.
    hidden.SetActive(false);
    hidden.AddComponent<Cargo>();
    LevelController* level = MakeLevel({0, 0});
    Start(level);
    EXPECT_EQ(level->cargos().size(), 2u);
    Put(a, true);
    EXPECT_EQ(services.ui->OpenCount("LevelCompletedWindow"), 0u);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
