/*
 * Looks up the render behaviours in the component registry by name, then feeds JSON through their
 * field tables into live components and reads the values back through the accessors. The field
 * names in the JSON must match the underscored names exactly.
 */
#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/SpriteRenderer.hpp"

using namespace engine;

namespace {

TEST(RenderComponentsTest, AreRegisteredUnderTheirNames) {
    RegisterRenderComponents();
    RegisterRenderComponents();  // again is harmless
    for (const char* name : {"Camera", "SpriteRenderer", "FollowCamera"}) {
        const RegisteredType* type = ComponentRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->isBehaviour) << name;
    }
}

TEST(RenderComponentsTest, AuthoredFieldsReachTheComponents) {
    Runtime runtime;
    SceneObject& o = runtime.CreateObject("Camera");
    auto* camera = o.AddComponent<Camera>();
    auto* follow = o.AddComponent<FollowCamera>();
    ReadContext ctx("test");
    FieldsOf<Camera>().ReadObject(camera, JSON::parse(R"({"_orthographicSize": 3, "_cullingMask": 5,
        "_backgroundColor": "#FF000080", "_isMain": false, "_rect": {"x": 0.5, "width": 0.5}})"),
                                  ctx, JSONPath());
    FieldsOf<FollowCamera>().ReadObject(follow, JSON::parse(R"({"_lens": {"orthographicSize": 7},
        "_followOffset": [1, 2, -10], "_damping": [0.5, 0, 0], "_follow": null})"),
                                        ctx, JSONPath());
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 3);
    EXPECT_EQ(camera->cullingMask(), 5);
    // Mask 5 is binary 101, so bits 0 and 2 are set: layer 2 is drawn and layer 1 is not.
    EXPECT_TRUE(camera->DrawsLayer(2));
    EXPECT_FALSE(camera->DrawsLayer(1));
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(camera->backgroundColor().a, 128.0f / 255, 1e-3f);
    EXPECT_FALSE(camera->isMain());
    // The JSON gives x and width only; y and height keep their defaults of 0 and 1.
    EXPECT_EQ(camera->rect(), (ViewportRect{0.5f, 0, 0.5f, 1}));
    EXPECT_FLOAT_EQ(follow->lens().orthographicSize, 7);
    EXPECT_EQ(follow->followOffset(), Vector3(1, 2, -10));
    EXPECT_EQ(follow->damping(), Vector3(0.5f, 0, 0));
    // Without the underscore the key is unknown, and that throws instead of being skipped.
    EXPECT_THROW(FieldsOf<Camera>().ReadObject(camera, JSON::parse(R"({"orthographicSize": 3})"), ctx, JSONPath()),
                 AssetError);
}

}  // namespace
