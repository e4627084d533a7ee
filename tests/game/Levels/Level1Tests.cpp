// Level 1 played headless from its real scenes: "Level" loaded, "Level1"
// added, the level's controller found and started the way the scene flow
// does it, the player's vehicle being the balance's start vehicle. Holding
// the drive key must deliver the bulb; doing nothing must not.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/JSON.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsComponents.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/Levels/CargoSensor.hpp"
#include "game/Core/Levels/LevelController.hpp"
#include "game/Core/Levels/UnloadZone.hpp"
#include "game/GameComponents.hpp"
#include "tests/game/Levels/LevelTesting.hpp"

namespace Tavelic::Haulstead::Core::Levels {
namespace {

using Haulstead::Levels::Testing::LevelServices;
using Haulstead::Levels::Testing::LevelStarter;

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FRAMES_PER_SECOND = 60;

class Level1Test : public ::testing::Test {
protected:
    Level1Test() {
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterGameComponents();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        engine::Assets::InstallSceneLoader(runtime);
        engine::Application::SetScreenSize(1280, 720);
        engine::Input::Reset();
        runtime.AddSystem(std::make_unique<engine::TweenSystem>());
        runtime.AddSystem(engine::RenderSystem::Headless());  // applies the follow camera
    }
    ~Level1Test() override {
        engine::Input::Reset();
        engine::Application::Reset();
        engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT));
    }

    /// The scene flow's level load, from "Level" on: the shared scene, the
    /// level's own scene added, its controller started; returns it once
    /// the start routine has run (the level is live from the next frame).
    LevelController* LoadLevel1() {
        auto shared = runtime.LoadScene("Level");
        runtime.Frame(FRAME);
        EXPECT_TRUE(shared->succeeded()) << shared->error();
        auto own = runtime.LoadScene("Level1", engine::LoadSceneMode::Additive);
        runtime.Frame(FRAME);
        EXPECT_TRUE(own->succeeded()) << own->error();
        LevelController* controller = runtime.FindFirstObjectByType<LevelController>();
        if (!controller) return nullptr;
        auto* starter = runtime.CreateObject("Flow").AddComponent<LevelStarter>();
        starter->controller = controller;
        runtime.Frame(FRAME);
        EXPECT_TRUE(controller->isStarted());
        return controller;
    }

    /// Frames until the level is completed or the time is up; the seconds
    /// it took, or -1.
    float RunUntilCompleted(const LevelController& level, int seconds) {
        for (int frame = 1; frame <= seconds * FRAMES_PER_SECOND; ++frame) {
            runtime.Frame(FRAME);
            if (level.isCompleted()) return static_cast<float>(frame) / FRAMES_PER_SECOND;
        }
        return -1;
    }

    engine::Runtime runtime;
    LevelServices services;
};

TEST_F(Level1Test, TheSharedSceneAndTheLevelSceneMakeOneLevel) {
    LevelController* level = LoadLevel1();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelNumber(), 1);
    ASSERT_NE(level->currentVehicle(), nullptr);
    EXPECT_EQ(level->currentVehicle()->blocks().size(), 5u);
    EXPECT_EQ(level->cargos().size(), 1u);
    EXPECT_NE(level->unloadZone(), nullptr);
    EXPECT_EQ(services.ui->OpenCount("LevelWindow"), 1u);
    // Only one controller, one camera rig: the level scene adds content only.
    EXPECT_EQ(runtime.FindObjectsByType<LevelController>(true).size(), 1u);
}

TEST_F(Level1Test, HoldingTheDriveKeyDeliversTheBulb) {
    LevelController* level = LoadLevel1();
    ASSERT_NE(level, nullptr);
    engine::Input::mutableState().KeyDown(engine::KeyCode::D);
    const float seconds = RunUntilCompleted(*level, 40);
    EXPECT_GT(seconds, 0.0f) << "not delivered in 40 s";
    EXPECT_EQ(services.ui->OpenCount("LevelCompletedWindow"), 1u);
    ASSERT_EQ(level->cargos().size(), 1u);
    EXPECT_TRUE(level->cargos()[0]->isInUnloadZone());
    // The camera came along.
    const float vehicleX = level->currentVehicle()->baseBlock()->transform().position().x;
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_NEAR(engine::Camera::main()->transform().position().x, vehicleX, 2.0f);
    std::cout << "[ level 1 ] delivered after " << seconds << " s\n";
}

TEST_F(Level1Test, WithoutInputTheLevelIsNotCompletedInAMinute) {
    LevelController* level = LoadLevel1();
    ASSERT_NE(level, nullptr);
    EXPECT_LT(RunUntilCompleted(*level, 60), 0.0f);
    EXPECT_EQ(services.ui->OpenCount("LevelCompletedWindow"), 0u);
    EXPECT_FALSE(level->cargos()[0]->isInUnloadZone());
}

// Scene files cannot hold template instances: the shared scene carries a
// copy of the camera rig (ids shifted), which has to stay the template's.
// (The level scenes' copies of cargos and zones are checked against their
// generator's output with the campaign.)
engine::JSON ReadAsset(const std::string& relative) {
    const std::string path = std::string(HAULSTEAD_ASSETS_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseJSON(text.str(), path);
}

/// The value with base added to ids, parents and object / component references.
engine::JSON Shifted(engine::JSON value, int base) {
    if (value.is_object()) {
        const bool isReference = value.size() == 1 && (value.contains("component") || value.contains("object"));
        for (auto& [key, item] : value.items()) {
            if (item.is_number_integer() && (key == "id" || key == "parent" || isReference))
                item = item.get<int>() + base;
            else
                item = Shifted(item, base);
        }
    } else if (value.is_array()) {
        for (auto& item : value) item = Shifted(item, base);
    }
    return value;
}

// The shared scene holds the rig's camera part; the sky and the parallax
// layers are the theme's and come with each level scene.
bool IsBackdrop(const engine::JSON& object) {
    if (!object.contains("components")) return false;
    for (const engine::JSON& c : object["components"])
        if (c.value("type", "") == "SkyResizer" || c.value("type", "") == "Parallax") return true;
    return false;
}

TEST(SharedLevelScene, CarriesAnExactCopyOfTheCameraRigWithoutItsBackdrop) {
    constexpr int ID_BASE = 100;  // added to every id and reference of the template
    const engine::JSON scene = ReadAsset("Scenes/Level.scene.json");
    const engine::JSON rig = ReadAsset("Templates/Levels/CameraRig.template.json");
    ASSERT_FALSE(rig["objects"].empty());
    std::set<int> backdrop;
    int camera = 0;
    for (const engine::JSON& object : rig["objects"]) {
        const int parent = object.value("parent", -1);
        if (IsBackdrop(object) || backdrop.count(parent)) {
            backdrop.insert(object["id"].get<int>());
            continue;
        }
        ++camera;
        const engine::JSON expected = Shifted(object, ID_BASE);
        const engine::JSON* found = nullptr;
        for (const engine::JSON& o : scene["objects"])
            if (o["id"] == expected["id"]) found = &o;
        ASSERT_NE(found, nullptr) << "object " << expected["id"] << " (" << expected["name"] << ") missing";
        EXPECT_EQ(*found, expected) << "object " << expected["name"];
    }
    EXPECT_GE(camera, 2) << "the camera and its follow camera";
    EXPECT_GE(backdrop.size(), 3u) << "the sky and two layers";
    for (const engine::JSON& o : scene["objects"]) {
        EXPECT_FALSE(IsBackdrop(o)) << o["name"] << ": the backdrop belongs to the level scenes";
        EXPECT_FALSE(backdrop.count(o["id"].get<int>() - ID_BASE)) << o["name"];
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::Levels
