/*
 * Tests how the asset loader turns extensionless paths into files, how it checks templates,
 * configuration assets and scenes, and what it caches. Tests of bad input write small files into a
 * scratch folder, make it the asset root and compare the file, JSON pointer and detail of the
 * AssetError they catch. Root, search roots and cache are static state of Assets, so order
 * matters: SetRoot precedes the loads that rely on it, and loops that rewrite one path call Clear
 * before the next load. Scene loads need InstallSceneLoader first and complete during
 * runtime.Frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/Instantiate.hpp"
#include "engine/assets/Probes.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/Files.hpp"
#include "engine/io/TempDir.hpp"

namespace engine::testing {
namespace {

/// An asset folder of its own, removed afterwards.
class ScratchAssets : public TempDir {
public:
    ScratchAssets() : TempDir("haulstead-assets") {}
    // Has no trailing slash: the search root test appends "/Audio/Sounds/click.wav" to it and
    // expects exactly the path the lookup returns.
    const std::string& root() const { return path(); }
};

using AssetFilesTest = AssetsTest;

// Sprites/Both exists as .svg and as .png, so the first two lookups pin the default order and show
// that a caller's own extension list replaces it. A well-formed path with no file behind it gives
// nullopt, not an AssetError; exceptions are kept for paths that break the rules and for bad
// content.
TEST_F(AssetFilesTest, PathsAreLookedUpWithoutExtensionInOrder) {
    EXPECT_EQ(Assets::ResolvePath("Sprites/Both"), TEST_ASSETS + "/Sprites/Both.svg");
    const std::string_view pngOnly[] = {".png"};
    EXPECT_EQ(Assets::ResolvePath("Sprites/Both", pngOnly), TEST_ASSETS + "/Sprites/Both.png");
    EXPECT_EQ(Assets::ResolvePath("Templates/Probe/Plain"), TEST_ASSETS + "/Templates/Probe/Plain.template.json");
    EXPECT_EQ(Assets::ResolvePath("Sprites/Nope"), std::nullopt);
    EXPECT_EQ(Assets::ResolvePath("Sprites"), std::nullopt);  // a folder is not a file
    EXPECT_EQ(Assets::ReadText("Locales/en"), "{\"hello\": \"Hello\"}\n");
    EXPECT_EQ(Assets::ReadText("Locales/xx"), std::nullopt);
}

// Both scratch folders hold a click.wav, and the test tells them apart by the resolved path, not
// by the contents. The root wins over both, and among search roots the one added first wins.
TEST_F(AssetFilesTest, SearchRootsAreTriedAfterTheRootInOrder) {
    ScratchAssets generated, later;
    generated.Write("Audio/Sounds/click.wav", "first");
    later.Write("Audio/Sounds/click.wav", "second");
    later.Write("Sprites/Both.svg", "shadowed by the root");
    // Looked up before a search root exists. The same path has to resolve a few lines further on,
    // so a miss must not be remembered.
    EXPECT_EQ(Assets::ResolvePath("Audio/Sounds/click"), std::nullopt);
    Assets::AddSearchRoot(generated.root());
    Assets::AddSearchRoot(later.root());
    EXPECT_EQ(Assets::ResolvePath("Audio/Sounds/click"), generated.root() + "/Audio/Sounds/click.wav");
    EXPECT_EQ(Assets::ResolvePath("Sprites/Both"), TEST_ASSETS + "/Sprites/Both.svg");
    EXPECT_THROW(Assets::ResolvePath("../click"), AssetError);  // the same path checks
    // Assets load from a search root like from the root.
    generated.Write("Config/Generated.asset.json", R"({"type": "ProbeOther", "fields": {}})");
    EXPECT_NE(Assets::LoadConfig<ProbeOther>("Config/Generated"), nullptr);
    // The file is still on disk here, as the scratch folders live until the end of the test. The
    // nullopt that follows therefore shows that the folder left the lookup and that the earlier
    // hit was not kept.
    Assets::ClearSearchRoots();
    EXPECT_EQ(Assets::ResolvePath("Audio/Sounds/click"), std::nullopt);
}

TEST_F(AssetFilesTest, PathsThatCouldLeaveTheAssetFolderAreRefused) {
    // The last entry passes its length explicitly: 12 characters of "Sprites/Both", the zero byte
    // and 4 of ".svg" make 17. Without the length the string would end at the zero byte and become
    // "Sprites/Both", a valid path, and the case would fail.
    const std::string refused[] = {"",
                                   "/etc/passwd",
                                   "../Secret",
                                   "Sprites/../../Secret",
                                   "Sprites/..",
                                   "a\\b",
                                   "Sprites//Both",
                                   "./Sprites/Both",
                                   "Sprites/",
                                   std::string("Sprites/Both\0.svg", 17)};
    // All four entry points must throw for a refused path. That includes HasTemplate, where a
    // plain false would hide a malformed path behind the answer for an absent template.
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        EXPECT_THROW(Assets::ResolvePath(path), AssetError);
        EXPECT_THROW(Assets::ReadText(path), AssetError);
        EXPECT_THROW(Assets::LoadTemplate(path), AssetError);
        EXPECT_THROW(Assets::HasTemplate(path), AssetError);
    }
}

// Each case is one broken template with the place and the message it must produce. Pointers are
// JSON pointers with indexes from zero, so /objects/1/id is the id of the second object. An empty
// pointer stands for the whole document, as when the text does not parse or its top level is not
// an object.
TEST_F(AssetFilesTest, MalformedTemplatesNameFileAndPointer) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* detail;
    };
    // Objects and components used by the cases below.
    const Case cases[] = {
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "fields": {"_speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/_speed", "expected a number, found a string"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 1,
             "components": [{"type": "ProbeMarker"}, {"type": "ProbeBehaviour", "fields": {"_sped": 1}}]}]})",
         "/objects/1/components/1/fields/_sped", "ProbeBehaviour has no field \"_sped\""},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "Transform"}]}]})",
         "/objects/0/components/0/type", "the transform is set by the object's \"transform\" block"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B", "parent": 1}]})", "/objects/1/id",
         "the id 1 is used twice"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeMarker", "id": 1}]}]})",
         "/objects/0/components/0/id", "the id 1 is used twice"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 3}, {"id": 3, "name": "C", "parent": 1}]})",
         "/objects/1/parent", "the parent 3 is not an object listed before this one"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": 2}]})", "/objects/1/parent",
         "the parent 2 is not an object listed before this one"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeMarker", "id": 5}]}, {"id": 2, "name": "B", "parent": 5}]})",
         "/objects/1/parent", "the parent 5 is not an object"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})", "/objects/1", "a template has one root"},
        {R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B", "parent": null}]})", "/objects/1/parent",
         "a template has one root"},
        {R"({"objects": []})", "/objects", "a template needs at least its root object"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "fields": {"_target": {"object": 9}}}]}]})",
         "/objects/0/components/0/fields/_target/object", "no object or component has the id 9"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "fields": {"_peer": {"component": 11}}},
             {"type": "ProbeMarker", "id": 11}]}]})",
         "/objects/0/components/0/fields/_peer/component", "the id 11 is a ProbeMarker, not a ProbeBehaviour"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "fields": {"_peer": {"component": 1}}}]}]})",
         "/objects/0/components/0/fields/_peer/component", "the id 1 is an object: write {\"object\": 1}"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "id": 10, "fields": {"_target": {"object": 10}}}]}]})",
         "/objects/0/components/0/fields/_target/object", "the id 10 is a component: write {\"component\": 10}"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "id": 10, "fields": {"_point": {"component": 10}}}]}]})",
         "/objects/0/components/0/fields/_point/component", "the id 10 is a ProbeBehaviour, not a Transform"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeBehaviour", "fields": {"_list": [{"object": 1}, {"object": 2}]}}]}]})",
         "/objects/0/components/0/fields/_list/1/object", "no object or component has the id 2"},
        {R"({"objects": [{"id": 1, "name": "A", "layer": 40}]})", "/objects/0/layer", "layers are 0-31, found 40"},
        {R"({"objects": [{"id": 1, "name": "A", "layer": "Nope"}]})", "/objects/0/layer", "no layer is named \"Nope\""},
        {R"({"objects": [{"id": 1, "name": "A", "actve": false}]})", "/objects/0/actve", "unknown member \"actve\""},
        {R"({"objects": [{"id": 1, "name": "A", "transform": {"position": [0, 0]}}]})", "/objects/0/transform/position",
         "expected [x, y, z]"},
        {R"({"objects": [{"id": 1, "name": "A", "transform": {"rotation": [0, 0, "x"]}}]})",
         "/objects/0/transform/rotation/2", "expected a number"},
        {R"({"objects": [{"id": 1, "name": "A", "transform": {"scale": [1, 1, 1], "skew": 1}}]})",
         "/objects/0/transform/skew", "unknown member"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeMarker", "enabled": false}]}]})",
         "/objects/0/components/0/enabled", "ProbeMarker is not a behaviour"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeMarker", "fields": [1]}]}]})",
         "/objects/0/components/0/fields", "expected an object of fields"},
        {R"({"objects": [{"id": "one", "name": "A"}]})", "/objects/0/id", "expected an integer"},
        {R"({"objects": [{"id": 1}]})", "/objects/0", "an object needs a \"name\""},
        {R"({"objects": [{"id": 1, "name": "A", "name": "B"}]})", "/objects/0/name", "given twice"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeSpawner", "fields": {"_template": {"template": "Templates/Missing"}}}]}]})",
         "/objects/0/components/0/fields/_template/template", "no template \"Templates/Missing\" in the asset folder"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeSpawner", "fields": {"_template": {"template": "Templates/Plain"}}}]}]})",
         "/objects/0/components/0/fields/_template/template",
         "the root of Templates/Plain has no ProbeSpawner component"},
        {R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeSpawner", "fields": {"_template": {"template": "../Templates/Plain"}}}]}]})",
         "/objects/0/components/0/fields/_template/template", "leaves the asset folder"},
        {R"({"objects": [{"id": 1, "name": "A"}], "extra": 1})", "/extra", "unknown member \"extra\""},
        {R"({"object": []})", "/object", "unknown member"},
        {R"([])", "", "expected an object"},
        {R"({"objects": [{"id": 1, "name": "A"})", "", "invalid JSON"},
        {"\xEF\xBB\xBF", "", "invalid JSON"},
    };
    ScratchAssets scratch;
    // Gives the cases that name Templates/Plain a loadable target, so they get as far as the check
    // for a ProbeSpawner on its root. Templates/Missing is deliberately not written.
    scratch.Write("Templates/Plain.template.json", R"({"objects": [{"id": 1, "name": "Plain"}]})");
    Assets::SetRoot(scratch.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases go through the path Templates/Bad, so whatever an earlier case left in the
        // cache is dropped before the file is overwritten and loaded again.
        Assets::Clear();
        scratch.Write("Templates/Bad.template.json", c.text);
        try {
            Assets::LoadTemplate("Templates/Bad");
            // Reached when the load did not throw. ADD_FAILURE records the failure and carries on,
            // so the remaining cases still run; an exception of another type would leave the loop
            // and fail the test.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "Templates/Bad.template.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            // The detail is matched as a substring, which lets a case quote just the telling part
            // of a message.
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.what();
            // The full message is file, pointer and detail joined by ": ", and the pointer part
            // drops out when empty. For the repeated id the prefix is
            // "Templates/Bad.template.json: /objects/1/id: "; for invalid JSON it is
            // "Templates/Bad.template.json: ". The rfind from position 0 is a starts-with test.
            std::string prefix = "Templates/Bad.template.json: " + std::string(c.pointer) + (*c.pointer ? ": " : "");
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        }
    }
}

// Covers numbers that JSON can spell but the target field cannot hold, and checks that the error
// still points at the exact value, down to an array element such as /fields/_tunings/1/steps/2.
TEST_F(AssetFilesTest, NumbersThatDoNotFitTheirFieldNameFileAndPointer) {
    struct Case {
        // Owns its text because the case with sixty zeros is concatenated at run time; a const
        // char* into that temporary would dangle once the table is built.
        std::string fields;  // of a ProbeSettings configuration asset
        const char* pointer;
        const char* detail;
    };
    // The values sit just past a limit or far beyond it. 1e999 overflows even a double. 2147483648
    // is one more than a 32-bit int holds, and 256 is one more than the 0..255 of _mode. 1e39 and
    // -3.5e38 fit a double but exceed the largest float, about 3.4e38 in magnitude. 1.5 is in
    // range and is refused for its fraction.
    const Case cases[] = {
        // Too large for any field: the JSON library gives up on the number itself.
        {R"({"_level": 1e999})", "/fields/_level", "the number 1e999 is out of range"},
        {R"({"_level": -1e999})", "/fields/_level", "the number -1e999 is out of range"},
        {R"({"_tunings": [{"gain": 1}, {"steps": [1, 2, 1e400]}]})", "/fields/_tunings/1/steps/2",
         "the number 1e400 is out of range"},
        {R"({"_tunings": [{"gain": 1)" + std::string(60, '0') + R"(e999}]})", "/fields/_tunings/0/gain",
         "the number 1000000000000000000000000000000000000000... is out of range"},
        // Too large, negative or fractional for their field.
        {R"({"_level": 1e20})", "/fields/_level", "expected an integer in -2147483648..2147483647, found 1e+20"},
        {R"({"_level": 2147483648})", "/fields/_level", "expected an integer in -2147483648..2147483647"},
        {R"({"_level": 18446744073709551616})", "/fields/_level", "expected an integer in"},
        {R"({"_level": 1.5})", "/fields/_level", "expected an integer in"},
        {R"({"_mode": -1})", "/fields/_mode", "expected an integer in 0..255, found -1"},
        {R"({"_mode": 256})", "/fields/_mode", "expected an integer in 0..255, found 256"},
        {R"({"_tunings": [{"steps": [-1e10]}]})", "/fields/_tunings/0/steps/0", "expected an integer in"},
        {R"({"_tunings": [{"gain": 1e39}]})", "/fields/_tunings/0/gain", "the number 1e+39 is out of range"},
        {R"({"_tunings": [{"gain": -3.5e38}]})", "/fields/_tunings/0/gain", "is out of range"},
        // Not numbers at all: JSON has no spelling for them.
        {R"({"_tunings": [{"gain": NaN}]})", "", "invalid JSON"},
        {R"({"_tunings": [{"gain": Infinity}]})", "", "invalid JSON"},
    };
    ScratchAssets scratch;
    Assets::SetRoot(scratch.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Assets::Clear();
        // The case text is spliced in as the value of "fields", giving for example {"type":
        // "ProbeSettings", "fields": {"_level": 1.5}}. That is why the pointers start with
        // /fields.
        scratch.Write("Config/Numbers.asset.json", R"({"type": "ProbeSettings", "fields": )" + c.fields + "}");
        try {
            Assets::LoadConfig<ProbeSettings>("Config/Numbers");
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file(), "Config/Numbers.asset.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.what();
        }
    }
    // The same in a scene file, where the number sits in an array of an object.
    scratch.Write("Scenes/Far.scene.json", R"({"objects": [{"id": 1, "name": "A"},
        {"id": 2, "name": "B", "transform": {"position": [0, 1e999, 0]}}]})");
    try {
        Assets::BuildScene("Far", runtime.activeScene());
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        // Compares the whole message, not a prefix. Index 1 of objects is B and index 1 of
        // position is its y, the value 1e999.
        EXPECT_EQ(std::string(e.what()),
                  "Scenes/Far.scene.json: /objects/1/transform/position/1: the number 1e999 is out of range");
    }
}

// The two templates refer to each other, so Outer cannot be checked without Inner, and Inner names
// Outer while Outer is still loading. The reference back must not raise an error of its own; the
// one reported has to be the bad _value in Inner.
TEST_F(AssetFilesTest, AFileThatRefersToABrokenOneIsNotCachedHalfChecked) {
    ScratchAssets scratch;
    scratch.Write("Templates/Outer.template.json",
                  R"({"objects": [{"id": 1, "name": "Outer", "components": [{"type": "ProbeSpawner",
                      "fields": {"_template": {"template": "Templates/Inner"}}}]}]})");
    scratch.Write("Templates/Inner.template.json",
                  R"({"objects": [{"id": 1, "name": "Inner", "components": [{"type": "ProbeSpawner",
                      "fields": {"_template": {"template": "Templates/Outer"}}}, {"type": "ProbeMarker", "fields": {"_value": "x"}}]}]})");
    Assets::SetRoot(scratch.root());
    try {
        Assets::LoadTemplate("Templates/Outer");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        // The error is the inner file's own.
        EXPECT_EQ(e.file(), "Templates/Inner.template.json");
        EXPECT_EQ(e.pointer(), "/objects/0/components/1/fields/_value");
    }
    // Neither stayed cached: once the inner file is mended, both load.
    scratch.Write("Templates/Inner.template.json",
                  R"({"objects": [{"id": 1, "name": "Inner", "components": [{"type": "ProbeSpawner",
                      "fields": {"_template": {"template": "Templates/Outer"}}}]}]})");
    // There is no Clear between the failed load and this one. Had the failure left Outer or Inner
    // in the cache, the mended file would not be read and the stale copy would show up here.
    auto outer = Assets::LoadTemplate("Templates/Outer");
    auto* spawner = Instantiate(TemplateRef<ProbeSpawner>(outer));
    ASSERT_NE(spawner, nullptr);
    auto* inner = Instantiate(spawner->_template);
    EXPECT_EQ(inner->sceneObject().name(), "Inner");
    // Closes the circle: the reference from Inner leads to the very template object loaded above,
    // not to a second parse of the same file.
    EXPECT_EQ(inner->_template.Get(), outer.get());
}

// Feeds 400 damaged versions of a good template through loading and copying. Either outcome is
// fine for a single round, as long as a refusal arrives as an AssetError.
TEST_F(AssetFilesTest, DamagedFilesNeverCrash) {
    std::string good = *File::ReadAllText(TEST_ASSETS + "/Templates/Probe/Linked.template.json");
    ScratchAssets scratch;
    Assets::SetRoot(scratch.root());
    // The fixed seed makes a failing round repeatable. The raw generator output is reduced with %,
    // since the sequence of mt19937 is set by the standard while the results of the library's
    // distributions may differ between implementations.
    std::mt19937 random(1234);
    int loaded = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        if (round % 2 == 0) {
            // Even rounds cut the text to a length from 0 to one less than the original, so at
            // least the last byte is lost and the file may end up empty.
            text.resize(random() % good.size());
        } else {
            // Odd rounds overwrite three bytes with arbitrary values. Positions may repeat and a
            // byte may receive its old value, and a change inside a name can leave the template
            // valid, so some of these rounds may load.
            for (int k = 0; k < 3; ++k) text[random() % text.size()] = static_cast<char>(random() % 256);
        }
        Assets::Clear();
        scratch.Write("Templates/Damaged.template.json", text);
        try {
            // Copying the template as well as loading it sends damage that passed the checks
            // through object creation too. The copy is destroyed at once so that the scene does
            // not grow with the rounds.
            SceneObject& copy = Instantiate(*Assets::LoadTemplate("Templates/Damaged"));
            runtime.DestroyImmediate(copy);
            ++loaded;
        } catch (const AssetError&) {
            ++refused;
        }
    }
    EXPECT_EQ(loaded + refused, 400);
    // Guards against a loop that proves nothing because nearly all files load. The bound stays
    // below the 200 truncated rounds, as a cut that removes just trailing whitespace still leaves
    // valid JSON.
    EXPECT_GT(refused, 150);

    // Deep nesting is refused before anything recurses over it.
    Assets::Clear();
    // The 100000 opening brackets are matched by as many closing ones, so the text is well-formed
    // and the depth is what must stop it.
    scratch.Write(
        "Templates/Damaged.template.json",
        R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "ProbeMarker", "fields": {"_value": )" +
            std::string(100000, '[') + std::string(100000, ']') + "}}]}]}");
    try {
        Assets::LoadTemplate("Templates/Damaged");
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_NE(e.detail().find("nested deeper than"), std::string::npos) << e.what();
    }
}

// Loads one asset twice and expects the same object, with loadedCount still at 1. The asset's own
// references go through the same cache: _other is the object that a direct load of
// Config/ProbeOther returns.
TEST_F(AssetFilesTest, ConfigurationAssetsLoadOncePerPath) {
    auto* settings = Assets::LoadConfig<ProbeSettings>("Config/ProbeSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Assets::LoadConfig<ProbeSettings>("Config/ProbeSettings"), settings);
    EXPECT_EQ(settings->assetPath(), "Config/ProbeSettings");
    EXPECT_EQ(settings->loadedCount, 1);
    EXPECT_EQ(settings->levelWhenLoaded, 3);
    EXPECT_EQ(settings->_mode, ProbeMode::Run);
    ASSERT_EQ(settings->_tunings.size(), 2u);
    EXPECT_EQ(settings->_tunings[0], (Tuning{2, {1, 2}}));
    // The second entry equals a default-constructed Tuning, so list elements start from their
    // defaults.
    EXPECT_EQ(settings->_tunings[1], Tuning{});
    EXPECT_EQ(settings->_other.Get(), Assets::LoadConfig<ProbeOther>("Config/ProbeOther"));
    EXPECT_EQ(settings->_icon.filePath(), TEST_ASSETS + "/Sprites/Probe.svg");
    EXPECT_EQ(settings->_music.filePath(), TEST_ASSETS + "/Audio/Music/Main.ogg");
    // The template it names is ready to copy.
    auto* probe = Instantiate(settings->_template);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->sceneObject().name(), "Linked");

    // The id is copied out before Clear so that the old pointer need not be touched afterwards.
    // Ids are compared rather than addresses because a new object may be allocated where the old
    // one was.
    std::uint64_t id = settings->instanceId();
    Assets::Clear();
    EXPECT_NE(Assets::LoadConfig<ProbeSettings>("Config/ProbeSettings")->instanceId(), id);
}

TEST_F(AssetFilesTest, AConfigurationOfAnotherClassIsRefused) {
    // These two checks run before SetRoot below, while the shared test assets are the root.
    // Config/ProbeOther loads there as a ProbeOther, so the refusal is about its class; under the
    // scratch root it would throw merely for being absent.
    EXPECT_THROW(Assets::LoadConfig<ProbeSettings>("Config/ProbeOther"), AssetError);
    EXPECT_THROW(Assets::LoadConfig<ProbeSettings>("Config/Missing"), AssetError);
    ScratchAssets scratch;
    scratch.Write("Config/Typo.asset.json", R"({"type": "ProbeSettings", "fields": {"_levl": 1}})");
    scratch.Write("Config/Unknown.asset.json", R"({"type": "NoSuchSettings"})");
    scratch.Write("Config/Scene.asset.json", R"({"type": "ProbeSettings", "fields": {"_template": {"object": 1}}})");
    Assets::SetRoot(scratch.root());
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"Config/Typo", "Config/Typo.asset.json: /fields/_levl: ProbeSettings has no field \"_levl\""},
        {"Config/Unknown", "Config/Unknown.asset.json: /type: unknown configuration asset type \"NoSuchSettings\""},
        {"Config/Scene", "Config/Scene.asset.json: /fields/_template: expected null or {\"template\": \"path\"}"},
    };
    for (const Case& c : cases) {
        try {
            Assets::LoadConfig<ProbeSettings>(c.path);
            ADD_FAILURE() << c.path;
        } catch (const AssetError& e) {
            // Each expected text is the beginning of the message, file and pointer included, so
            // wording added after it does not break the test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// A lazy reference keeps its path until Get is called, and an error in the target surfaces there,
// naming the target's file rather than the asset that holds the reference.
TEST_F(AssetFilesTest, LazyReferencesParseOnFirstGet) {
    // The lazily referenced template is malformed, yet the asset that names it loads.
    auto* settings = Assets::LoadConfig<ProbeSettings>("Config/ProbeSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->_lazyTemplate.isLoaded());
    EXPECT_EQ(settings->_lazyTemplate.path(), "Templates/Probe/LazyBroken");
    try {
        settings->_lazyTemplate.Get();
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.file(), "Templates/Probe/LazyBroken.template.json");
    }
    // A failed Get must leave the reference unloaded, not marked as loaded with nothing behind it.
    EXPECT_FALSE(settings->_lazyTemplate.isLoaded());

    ProbeOther* other = settings->_lazyConfig.Get();
    EXPECT_EQ(other, Assets::LoadConfig<ProbeOther>("Config/ProbeOther"));
    EXPECT_TRUE(settings->_lazyConfig.isLoaded());
    const TextAsset* locale = settings->_locale.Get();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->text(), "{\"hello\": \"Hello\"}\n");

    // Built in code rather than read from an asset, the reference still resolves through the
    // cache: Get yields the same template as a direct load. A default-constructed one gives an
    // empty result instead of throwing.
    LazyRef<ProbeBehaviour> lazy("Templates/Probe/Linked");
    TemplateRef<ProbeBehaviour> loaded = lazy.Get();
    EXPECT_EQ(loaded.Get(), Assets::LoadTemplate("Templates/Probe/Linked").get());
    EXPECT_FALSE(LazyRef<ProbeBehaviour>().Get());
}

// LoadScene only queues the work: the operation is still open right after the call and done after
// one Frame. The loaded scene then becomes the active one.
TEST_F(AssetFilesTest, ScenesLoadThroughTheRuntime) {
    Assets::InstallSceneLoader(runtime);
    auto op = runtime.LoadScene("ProbeScene");
    EXPECT_FALSE(op->isDone());
    runtime.Frame(1 / 60.f);
    ASSERT_TRUE(op->succeeded()) << op->error();
    Scene& scene = runtime.activeScene();
    EXPECT_EQ(scene.name(), "ProbeScene");
    auto roots = scene.GetRootObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "First");
    EXPECT_EQ(roots[1]->name(), "Second");
    EXPECT_EQ(roots[1]->transform().position(), Vector3(5, 0, 0));
    auto* first = roots[0]->GetComponent<ProbeBehaviour>();
    auto* second = roots[1]->GetComponent<ProbeBehaviour>();
    // The target of First lies below Second, a later root, so references have to be resolved
    // across the whole scene rather than within one root's own tree.
    EXPECT_EQ(first->target(), &roots[1]->transform().GetChild(0)->sceneObject());
    EXPECT_EQ(first->peer(), second);
    EXPECT_EQ(first->createdCount, 1);
    // The target was already set when the creation callback ran, so behaviours may use their
    // references from that point on.
    EXPECT_TRUE(first->targetAtCreation);

    auto level = runtime.LoadScene("Level1");
    runtime.Frame(1 / 60.f);
    ASSERT_TRUE(level->succeeded()) << level->error();
    // Asks the runtime for the active scene again instead of using the reference taken above,
    // which belongs to the scene loaded before Level1.
    EXPECT_EQ(runtime.activeScene().GetRootObjects().at(0)->GetComponent<ProbeMarker>()->_value, 1);
}

// LoadSceneAsync adds a scene beside the current one: the active scene stays the same object and
// Keeper stays in it. Before the Frame call the new scene cannot even be found by name.
TEST_F(AssetFilesTest, AnAddedSceneCompletesOnALaterFrameWithItsCallback) {
    Assets::InstallSceneLoader(runtime);
    SceneObject& keeper = runtime.CreateObject("Keeper");
    Scene& before = runtime.activeScene();
    auto op = Assets::LoadSceneAsync("Level1");
    int calls = 0;
    // Subscribed before the frame that completes the load, so the callback is in place when the
    // operation finishes. It must run exactly once.
    op->completed.Subscribe([&](AsyncOperation& done) {
        ++calls;
        EXPECT_TRUE(done.succeeded()) << done.error();
    });
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(runtime.FindScene("Level1"), nullptr);
    runtime.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(calls, 1);
    Scene* added = runtime.FindScene("Level1");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->GetRootObjects().size(), 1u);
    EXPECT_EQ(added->GetRootObjects()[0]->name(), "LevelRoot");
    EXPECT_EQ(&runtime.activeScene(), &before);
    EXPECT_EQ(&keeper.scene(), &before);
}

TEST_F(AssetFilesTest, ASceneThatFailsCompletesWithTheErrorAndIsLogged) {
    Assets::InstallSceneLoader(runtime);
    // Created before the loads start, so that the error logged during the frame is captured.
    LogCapture log;
    auto broken = Assets::LoadSceneAsync("Broken");
    auto missing = runtime.LoadScene("NoSuchScene", LoadSceneMode::Additive);
    // One frame finishes both operations, so the failure of the first does not hold up the second.
    runtime.Frame(1 / 60.f);
    ASSERT_TRUE(broken->isDone());
    EXPECT_FALSE(broken->succeeded());
    EXPECT_EQ(broken->error().rfind("Scenes/Broken.scene.json: /objects/1/components/0/fields/_value: ", 0), 0u)
        << broken->error();
    EXPECT_NE(missing->error().find("Scenes/NoSuchScene.scene.json"), std::string::npos) << missing->error();
    EXPECT_EQ(log.Count(LogLevel::Error, "Scenes/Broken.scene.json"), 1u);
    // Nothing of the broken scene was built.
    Scene* scene = runtime.FindScene("Broken");
    // The scene itself exists under its name although its load failed; it is just empty. The error
    // sits in the second object, so the valid first one must not have been left behind.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->objectCount(), 0u);
    // One more frame with the empty scene still present, to show that the runtime keeps running
    // after failed loads.
    runtime.Frame(1 / 60.f);
}

}  // namespace
}  // namespace engine::testing
