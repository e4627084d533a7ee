// A level's theme chooses its whole backdrop: the generator copies the sky
// and parallax layers of the theme's camera rig into the level scene, and
// at run time they attach to the shared scene's camera and cover its view.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/JSON.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FollowCamera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/Core/Common/CameraController.hpp"
#include "game/Core/Levels/Parallax.hpp"
#include "game/Core/Levels/SkyResizer.hpp"
#include "tests/game/Campaign/CampaignTesting.hpp"
#include "tools/levels/LevelGenerator.hpp"

namespace Tavelic::Haulstead::Campaign {
namespace {

namespace gen = Tools::Levels;
using Core::Levels::Parallax;
using Core::Levels::SkyResizer;

const std::filesystem::path LEVELS_DIR = HAULSTEAD_LEVELS_DIR;
const std::filesystem::path ASSETS_DIR = HAULSTEAD_ASSETS_DIR;
const std::filesystem::path DATA_DIR = HAULSTEAD_CAMPAIGN_DATA_DIR;

// A missing file gives an empty string without an error of its own, so the trouble shows up only
// where the text is used.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Objects without a "components" member are valid and simply have no type to match.
bool HasType(const engine::JSON& object, const std::string& type) {
    if (!object.contains("components")) return false;
    for (const engine::JSON& c : object["components"])
        if (c.value("type", "") == type) return true;
    return false;
}

struct Backdrop {
    std::string sky;                  // the SkyResizer object's sprite
    std::vector<std::string> layers;  // every layer tile's sprite, in order
    int roots = 0;
};

// The sky and parallax layers of a scene or template, with their sprites.
Backdrop BackdropOf(const engine::JSON& scene) {
    // One pass collects the sky and parallax objects and everything below them. An object is kept
    // if it has one of those components or if its parent was kept already, so parents must be
    // listed before their children; a tile listed ahead of its layer would be skipped.
    Backdrop out;
    std::set<int> ids;
    for (const engine::JSON& o : scene["objects"]) {
        const bool top = HasType(o, "SkyResizer") || HasType(o, "Parallax");
        if (!top && !(o.contains("parent") && ids.count(o["parent"].get<int>()))) continue;
        ids.insert(o["id"].get<int>());
        for (const engine::JSON& c : o["components"]) {
            if (c.value("type", "") != "SpriteRenderer") continue;
            // Just one side of the choice below is evaluated, so a sky sprite does not leave an
            // empty entry in `layers`. Otherwise `emplace_back()` adds a new slot and returns a
            // reference for the sprite name to be written into.
            const std::string sprite = c["fields"]["_sprite"]["sprite"].get<std::string>();
            (HasType(o, "SkyResizer") ? out.sky : out.layers.emplace_back()) = sprite;
        }
        // Only a sky or layer without a parent counts, so one hanging under a camera is still
        // collected above but is not a root.
        if (top && !o.contains("parent")) ++out.roots;
    }
    return out;
}

const char* const DESCRIPTION = R"({"theme": "%", "ground": [[0, 0], [20, 0]], "spawn": [1, 1],
    "cargos": [{"type": "Bulb", "x": 4, "y": 0}], "zone": {"x": 15, "y": 0, "w": 3, "h": 1}})";

std::string Described(const std::string& theme) {
    std::string text = DESCRIPTION;
    // Replaces the single '%' in the template, so "desert" gives "theme": "desert". Without the
    // placeholder, `find` returns npos and `replace` throws.
    return text.replace(text.find('%'), 1, theme);
}

TEST(LevelGenerator, EachThemeBringsTheSkyAndLayersOfItsOwnRig) {
    struct Case {
        const char* theme;
        const char* rig;
    };
    std::vector<Backdrop> seen;
    for (const Case c : {Case{"meadow", "CameraRig"}, Case{"desert", "CameraRigDusk"}}) {
        SCOPED_TRACE(c.theme);
        const gen::GeneratedLevel level = gen::GenerateLevel(Described(c.theme), 3, ASSETS_DIR, "t.json");
        EXPECT_EQ(gen::GenerateLevel(Described(c.theme), 3, ASSETS_DIR, "t.json").scene, level.scene)
            << "same input, same bytes";
        const engine::JSON scene = engine::JSON::parse(level.scene);
        const Backdrop backdrop = BackdropOf(scene);
        // The rig template is read with the same helper, so both sides list their sprites by the
        // same rules and in the same order.
        const Backdrop rig = BackdropOf(
            engine::JSON::parse(Read(ASSETS_DIR / "Templates" / "Levels" / (std::string(c.rig) + ".template.json"))));
        EXPECT_EQ(backdrop.sky, rig.sky);
        EXPECT_EQ(backdrop.layers, rig.layers);
        EXPECT_GE(backdrop.layers.size(), 2u);
        // The sky and each layer stand at the scene root, to be put under
        // the shared camera; nothing refers to an object of another scene.
        EXPECT_EQ(backdrop.roots, 3);
        EXPECT_EQ(level.scene.find("\"_camera\""), std::string::npos);
        std::set<int> objectIds, componentIds;
        // Ids are added as the loop goes, so the parent check also demands that a parent stands
        // before its children in the list.
        for (const engine::JSON& o : scene["objects"]) {
            EXPECT_TRUE(objectIds.insert(o["id"].get<int>()).second) << "object id " << o["id"];
            if (o.contains("parent")) {
                EXPECT_TRUE(objectIds.count(o["parent"].get<int>())) << o["name"];
            }
            // Object and component ids are kept in separate sets: one number may serve once in
            // each, but not twice in the same set.
            for (const engine::JSON& comp : o.value("components", engine::JSON::array()))
                if (comp.contains("id")) {
                    EXPECT_TRUE(componentIds.insert(comp["id"].get<int>()).second) << "component id " << comp["id"];
                }
        }
        seen.push_back(backdrop);
    }
    // Guards against both themes being given one and the same backdrop.
    EXPECT_NE(seen[0].sky, seen[1].sky);
    EXPECT_NE(seen[0].layers, seen[1].layers);
}

// ---- At run time ---------------------------------------------------------------

std::string ThemeOf(int level) {
    return engine::JSON::parse(Read(gen::DescriptionPath(LEVELS_DIR, level))).value("theme", "");
}

// Returns 0 when no level has the theme, which cannot be confused with a real level because
// numbering starts at one.
int FirstLevelOfTheme(const std::string& theme) {
    for (int number : gen::FindLevelDescriptions(LEVELS_DIR))
        if (ThemeOf(number) == theme) return number;
    return 0;
}

// The view is centred on the camera, so half its size reaches to each side. With the camera at x =
// 10 and a view 16 wide, the bounds must start left of 2 and end right of 18; merely touching an
// edge does not count.
bool Covers(const engine::Bounds& b, const engine::Camera& camera) {
    const engine::Vector2 view = camera.viewSize();
    const engine::Vector3 c = camera.transform().position();
    return b.min().x < c.x - view.x / 2 && b.max().x > c.x + view.x / 2 && b.min().y < c.y - view.y / 2 &&
           b.max().y > c.y + view.y / 2;
}

std::pair<float, float> Span(const Parallax& layer) {
    // The limits start reversed so that the first renderer replaces both. A layer without
    // renderers keeps them that way and fails the coverage checks. `lowest()` is needed because
    // `min()` for a float is the smallest positive value.
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (auto* r : layer.sceneObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
        lo = std::min(lo, r->bounds().min().x);
        hi = std::max(hi, r->bounds().max().x);
    }
    return {lo, hi};
}

TEST(CampaignThemes, AtLeastAThirdOfTheCampaignIsDesert) {
    const std::vector<int> levels = gen::FindLevelDescriptions(LEVELS_DIR);
    const auto desert = std::count_if(levels.begin(), levels.end(), [](int n) { return ThemeOf(n) == "desert"; });
    // Multiplying avoids the rounding of an integer division: 3 desert levels out of 11 give 9,
    // which is too few, while 11 / 3 would round down to 3 and pass.
    EXPECT_GE(desert * 3, static_cast<long>(levels.size()));
}

TEST(CampaignThemes, AThemedLevelShowsItsSkyAndLayersOverTheWholeViewWhileDrivingAndZooming) {
    struct Screen {
        int width, height;
    };
    struct Case {
        const char* theme;
        const char* sky;
    };
    for (const Case c : {Case{"desert", "Sprites/Backdrops/SkyDusk"}, Case{"meadow", "Sprites/Backdrops/Sky"}}) {
        const int number = FirstLevelOfTheme(c.theme);
        ASSERT_NE(number, 0) << "no " << c.theme << " level";
        // The width-to-height ratios are about 1.78, 2.22 and 0.46, so the backdrop is tested
        // against a wide view as well as a tall one.
        for (const Screen s : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1080, 2340}}) {
            SCOPED_TRACE(::testing::Message() << "level " << number << " " << s.width << "x" << s.height);
            std::string vehicle = Read(DATA_DIR / ("Level" + std::to_string(number) + ".vehicle.txt"));
            while (!vehicle.empty() && (vehicle.back() == '\n' || vehicle.back() == '\r')) vehicle.pop_back();
            // Holds D from the first frame and never releases it, so the vehicle keeps driving
            // through all the zoom steps.
            Testing::LevelRun run(vehicle, "1 key_down d\n", "drive");
            // Must come after the LevelRun constructor, which sets 1280x720 itself, and before
            // Load, so that the level starts with the size under test.
            engine::Application::SetScreenSize(s.width, s.height);
            ASSERT_EQ(run.Load(number), "");

            engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            SkyResizer* sky = run.controller->skyResizer();
            ASSERT_NE(sky, nullptr) << "the controller found the level's sky";
            // The sky belongs to the level's own scene and the camera to the shared one, so this
            // parent can only have been set at run time.
            EXPECT_EQ(sky->transform().parent(), &camera->transform());
            auto* skySprite = sky->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(skySprite->sprite(), nullptr);
            EXPECT_EQ(skySprite->sprite()->assetPath(), c.sky);
            const auto layers = run.runtime.FindObjectsByType<Parallax>();
            ASSERT_GE(layers.size(), 2u);
            for (const Parallax* layer : layers) EXPECT_EQ(layer->transform().parent(), &camera->transform());

            const float startX = camera->transform().position().x;
            const auto follows = engine::FollowCamera::enabledFollowCameras();
            ASSERT_FALSE(follows.empty());
            // Goes from the largest lens size straight to the smallest and then to one of 6, with
            // 90 frames or 1.5 seconds at each, so that sudden changes are covered too.
            for (float zoom :
                 {Core::Common::CameraController::MAX_ZOOM, Core::Common::CameraController::MIN_ZOOM, 6.0f}) {
                follows.front()->SetLensOrthographicSize(zoom);
                for (int i = 0; i < 90; ++i) {
                    run.Step();
                    // Checked after every step, so a sky that catches up with the camera one frame
                    // late is noticed. ASSERT ends the test at the first gap instead of reporting
                    // the same one for each later frame.
                    ASSERT_TRUE(Covers(skySprite->bounds(), *camera)) << "zoom " << zoom << " frame " << i;
                    const float half = camera->viewSize().x / 2, cx = camera->transform().position().x;
                    for (const Parallax* layer : layers) {
                        auto [lo, hi] = Span(*layer);
                        ASSERT_LT(lo, cx - half) << layer->name() << " zoom " << zoom << " frame " << i;
                        ASSERT_GT(hi, cx + half) << layer->name() << " zoom " << zoom << " frame " << i;
                    }
                }
            }
            // Without real movement the checks above would prove nothing about driving, so the
            // camera must have travelled more than one unit.
            EXPECT_GT(camera->transform().position().x, startX + 1) << "the camera followed the vehicle";
        }
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::Campaign
