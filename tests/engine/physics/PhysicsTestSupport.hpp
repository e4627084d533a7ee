/*
 * Runs the engine for the physics tests. The fixture owns a Runtime, Object creates scene objects
 * in it, BoxBody and Ground add components to those objects, and Step advances the simulation. The
 * returned references point at things living in that runtime, so they must not be used after their
 * object is destroyed or the fixture ends.
 */
#pragma once
// A fresh runtime per test, and short ways to build bodies and colliders.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CircleCollider.hpp"
#include "engine/physics/EdgeCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/PolygonCollider.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine::testing {

// Must equal the engine's fixed time step, or Step would no longer run one step per frame. Tests
// count on it for timing: 50 steps are one second.
inline constexpr float STEP = 0.02f;

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : runtime(std::make_unique<Runtime>()) {}

    /// Frames of exactly one fixed step each.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) runtime->Frame(STEP);
    }

    // The position and angle are local when a parent is given, otherwise world values. A child at
    // {0.8, -0.5} under an unrotated parent at {0, 5} stands at {0.8, 4.5}.
    SceneObject& Object(const std::string& name, Vector2 position = {}, float degrees = 0,
                        Transform* parent = nullptr) {
        SceneObject& o = runtime->CreateObject(name, parent);
        if (parent)
            o.transform().SetLocalPositionAndRotation(position, Quaternion::Euler(0, 0, degrees));
        else
            o.transform().SetPositionAndRotation(position, Quaternion::Euler(0, 0, degrees));
        return o;
    }

    /// A dynamic body with a box collider.
    Rigidbody& BoxBody(const std::string& name, Vector2 position, Vector2 size = {1, 1},
                       RigidbodyType type = RigidbodyType::Dynamic) {
        SceneObject& o = Object(name, position);
        auto* box = o.AddComponent<BoxCollider>();
        box->SetSize(size);
        auto* rb = o.AddComponent<Rigidbody>();
        rb->SetBodyType(type);
        return *rb;
    }

    /// A static ground: a two-sided edge along y = height.
    EdgeCollider& Ground(float height = 0, float halfWidth = 50) {
        SceneObject& o = Object("Ground", {0, height});
        auto* edge = o.AddComponent<EdgeCollider>();
        edge->SetPoints({{-halfWidth, 0}, {halfWidth, 0}});
        return *edge;
    }

    PhysicsWorld& world() { return PhysicsWorld::Get(); }

    // Created in the constructor, so derived fixtures can already build objects in theirs.
    std::unique_ptr<Runtime> runtime;
};

}  // namespace engine::testing
