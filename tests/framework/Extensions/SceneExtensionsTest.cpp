/*
 * Runs the extension helpers for transforms, scene objects, cameras and raycasters against a live
 * Runtime. Each test builds a small hierarchy with CreateSceneObject, calls a helper and reads the
 * result back from the engine objects. Destruction is deferred, so that test has to run a frame
 * before the objects are gone. Layer names are static state shared between tests and are reset
 * after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "framework/Extensions/CameraExtensions.hpp"
#include "framework/Extensions/PhysicsExtensions.hpp"
#include "framework/Extensions/SceneObjectExtensions.hpp"
#include "framework/Extensions/TransformExtensions.hpp"

using namespace engine;
using namespace Tavelic::Extensions;

namespace {

class SceneExtensionsTest : public ::testing::Test {
protected:
    Runtime runtime;
    // A name given to a layer belongs to the static LayerMask and outlives the Runtime, so it has
    // to be undone by hand.
    void TearDown() override { LayerMask::ResetNames(); }
};

TEST_F(SceneExtensionsTest, ComponentSettersKeepTheOtherWorldComponentsUnderATurnedScaledParent) {
    // The turned, unevenly scaled and mirrored parent mixes the axes: changing one local component
    // moves the child along several world axes. A setter that wrote local values directly would
    // fail here.
    Transform& parent = CreateSceneObject("p").transform();
    parent.SetPosition({3, 4, 5});
    parent.SetRotation(Quaternion::Euler(0, 0, 37));
    parent.SetLocalScale({2, -1, 3});
    Transform& t = CreateSceneObject("c", &parent).transform();
    t.SetLocalPosition({1, 2, 0.5f});
    Vector3 before = t.position();
    TransformExtensions::SetXZ(t, 10, -2);
    EXPECT_NEAR(t.position().x, 10, 1e-4);
    EXPECT_NEAR(t.position().y, before.y, 1e-4);
    EXPECT_NEAR(t.position().z, -2, 1e-4);
    // X was set to 10 by the previous call, so this also shows that setters can be chained without
    // undoing each other.
    TransformExtensions::SetY(t, 7);
    EXPECT_NEAR(t.position().x, 10, 1e-4);
    EXPECT_NEAR(t.position().y, 7, 1e-4);
}

TEST_F(SceneExtensionsTest, CopiesPoseFromAnotherTransform) {
    Transform& a = CreateSceneObject("a").transform();
    Transform& target = CreateSceneObject("t").transform();
    target.SetPosition({1, 2, 3});
    target.SetRotation(Quaternion::Euler(0, 0, 80));
    TransformExtensions::SetPositionAndRotationFrom(a, target);
    EXPECT_EQ(a.position(), target.position());
    EXPECT_NEAR(Quaternion::Angle(a.rotation(), target.rotation()), 0, 0.01);
}

TEST_F(SceneExtensionsTest, DestroyChildrenTakesEffectAtTheEndOfTheFrame) {
    Transform& p = CreateSceneObject("p").transform();
    TransformExtensions::DestroyChildren(p);  // none: nothing happens
    CreateSceneObject("a", &p);
    CreateSceneObject("b", &p).transform();
    CreateSceneObject("grandchild", p.GetChild(1));
    TransformExtensions::DestroyChildren(p);
    // Destruction is only requested at this point, so both children still count until the frame
    // has run.
    EXPECT_EQ(p.childCount(), 2);
    runtime.Frame(0.016f);
    EXPECT_EQ(p.childCount(), 0);
    // Only the parent is left, which shows that the grandchild went together with its own parent.
    EXPECT_EQ(runtime.activeScene().objectCount(), 1u);
}

TEST_F(SceneExtensionsTest, ChangeLayerReachesInactiveDescendantsAndRefusesBadLayers) {
    SceneObject& root = CreateSceneObject("root");
    SceneObject& child = CreateSceneObject("child", &root.transform());
    SceneObject& deep = CreateSceneObject("deep", &child.transform());
    // Makes the whole branch below root inactive; the layer change must still walk through it to
    // reach deep.
    child.SetActive(false);
    SceneObjectExtensions::ChangeLayerRecursively(root, "UI");
    EXPECT_EQ(deep.layer(), UI_LAYER);

    LogCapture log;
    SceneObjectExtensions::ChangeLayerRecursively(root, "NoSuchLayer");
    // Layers run from 0 to 31, so 40 is no layer. This call and the unknown name each log one
    // error and leave the hierarchy as it was.
    SceneObjectExtensions::ChangeLayerRecursively(root, 40);
    EXPECT_EQ(root.layer(), UI_LAYER);
    EXPECT_EQ(deep.layer(), UI_LAYER);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(SceneExtensionsTest, LayerSwitchesOnCameraAndRaycasterMasks) {
    // Layer 31 is the sign bit of a 32-bit mask, so the mask with only this layer is INT32_MIN. A
    // test for an enabled layer must compare with zero by inequality, as "greater than zero" would
    // miss it.
    LayerMask::SetLayerName(31, "Top");
    auto* camera = CreateSceneObject("cam").AddComponent<Camera>();
    auto* raycaster = CreateSceneObject("ui").AddComponent<PhysicsRaycaster>();
    camera->SetCullingMask(0);
    raycaster->SetEventMask(0);
    CameraExtensions::SetLayerCullingEnabled(*camera, "Top", true);
    PhysicsExtensions::SetLayerEventEnabled(*raycaster, "Top", true);
    EXPECT_TRUE(CameraExtensions::IsLayerCullingEnabled(*camera, "Top"));
    EXPECT_TRUE(PhysicsExtensions::IsLayerEnabled(*raycaster, "Top"));
    EXPECT_EQ(camera->cullingMask(), INT32_MIN);
    CameraExtensions::SetLayerCullingEnabled(*camera, "UI", true);
    // Clearing one layer must leave the others alone: with Top and UI both set, only the UI bit
    // remains.
    CameraExtensions::SetLayerCullingEnabled(*camera, "Top", false);
    EXPECT_EQ(camera->cullingMask(), 1 << UI_LAYER);
    EXPECT_FALSE(PhysicsExtensions::IsLayerEnabled(*raycaster, "UI"));

    LogCapture log;
    CameraExtensions::SetLayerCullingEnabled(*camera, "Nowhere", true);  // unknown: no bit at all
    EXPECT_EQ(camera->cullingMask(), 1 << UI_LAYER);
    EXPECT_FALSE(CameraExtensions::IsLayerCullingEnabled(*camera, "Nowhere"));
}

}  // namespace
