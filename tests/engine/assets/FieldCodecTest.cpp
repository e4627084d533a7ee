/*
 * Pins down how C++ values turn into JSON text and back, mostly through tables of cases. Reading
 * goes through JSONUtility::FromJSON, which matches keys to the names registered in
 * DescribeFields, and writing goes through ToJSON, which emits members in registration order.
 * AllKinds is the target for both the round trips and the rejected inputs, while a few small
 * records cover inheritance and repeated names. The tests on the AssetsTest fixture resolve asset
 * paths and can create scene objects; the FieldTables tests need neither.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/JSONUtility.hpp"
#include "engine/assets/Probes.hpp"

namespace engine::testing {
namespace {

/// One field of every codec.
struct AllKinds {
    // The initial values matter: a round-trip case sets a single field, so the others are written
    // out from these defaults.
    bool flag = false;
    // On common platforms std::int8_t is a character type, so this member shows that it is read
    // and written as a number, not as a letter.
    std::int8_t tiny = 0;
    std::uint16_t port = 0;
    int count = 0;
    std::int64_t big = 0;
    std::uint64_t huge = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    ProbeMode mode = ProbeMode::Idle;
    Vector2 v2;
    Vector3 v3;
    Vector2Int cell;
    Quaternion rot;
    Color tint;
    std::vector<int> list;
    // The fixed length is part of the check: [0.5, 2] is accepted and [1] is refused. The list
    // vector has no such rule.
    std::array<float, 2> pair{};
    std::optional<int> maybe;
    std::map<std::string, int> table;
    Tuning nested;
    std::vector<Tuning> nestedList;
    TemplateRef<SceneObject> tpl;
    ConfigRef<ProbeSettings> cfg;
    SpriteRef sprite;
    ResourceRef resource;
    // Reading checks that the template exists but leaves it unloaded, unlike tpl, whose template
    // can be used right after reading.
    LazyRef<ProbeBehaviour> lazy;
    // Text can leave this null but cannot name an object: an id is refused on reading and a live
    // object on writing.
    Handle<SceneObject> object;

    // The strings are the JSON keys and also the steps of the pointers in error messages. Add
    // returns the table, which allows the chains. A member left out here would be rejected as an
    // unknown field.
    static void DescribeFields(FieldTable<AllKinds>& f) {
        f.Add("flag", &AllKinds::flag).Add("tiny", &AllKinds::tiny).Add("port", &AllKinds::port);
        f.Add("count", &AllKinds::count).Add("big", &AllKinds::big).Add("huge", &AllKinds::huge);
        f.Add("ratio", &AllKinds::ratio).Add("precise", &AllKinds::precise).Add("text", &AllKinds::text);
        f.Add("mode", &AllKinds::mode).Add("v2", &AllKinds::v2).Add("v3", &AllKinds::v3).Add("cell", &AllKinds::cell);
        f.Add("rot", &AllKinds::rot).Add("tint", &AllKinds::tint).Add("list", &AllKinds::list);
        f.Add("pair", &AllKinds::pair).Add("maybe", &AllKinds::maybe).Add("table", &AllKinds::table);
        f.Add("nested", &AllKinds::nested).Add("nestedList", &AllKinds::nestedList).Add("tpl", &AllKinds::tpl);
        f.Add("cfg", &AllKinds::cfg).Add("sprite", &AllKinds::sprite).Add("resource", &AllKinds::resource);
        f.Add("lazy", &AllKinds::lazy).Add("object", &AllKinds::object);
    }
};

/// Numbers compare with a tolerance (rotations come back through Euler angles).
bool Near(const JSON& a, const JSON& b) {
    // This has to come before the type check, because the JSON library gives 1 and 1.0 different
    // number types. They count as equal here, and so do 30 and 29.99999.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
    // Equal sizes make a one-way walk enough below: if each key of a is in b and the counts match,
    // b can have no extra key.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Near(it.value(), b[it.key()])) return false;
        return true;
    }
    return a == b;
}

using FieldCodecTest = AssetsTest;

TEST_F(FieldCodecTest, EveryCodecRoundTrips) {
    // input and written hold JSON text, not C++ values, so a string needs its own quotes inside
    // the raw literal.
    struct Case {
        const char* field;
        const char* input;
        const char* written;
    };
    // Some rows differ between input and output on purpose: 3.0 is a whole number and is written
    // as 3, a tint with three channels gains alpha 1, and a Tuning without gain is written with
    // its default 1. Each byte of a hex colour is divided by 255, so 80 becomes 128 / 255 =
    // 0.5019608, and upper or lower case makes no difference.
    const Case cases[] = {
        {"flag", "true", "true"},
        {"tiny", "-128", "-128"},
        {"port", "65535", "65535"},
        {"count", "3.0", "3"},
        {"big", "-9223372036854775808", "-9223372036854775808"},
        {"huge", "18446744073709551615", "18446744073709551615"},
        {"ratio", "0.1", "0.1"},
        {"precise", "0.1", "0.1"},
        {"text", R"("h\u00e9llo \"q\"")", R"("h\u00e9llo \"q\"")"},
        {"mode", "3", "3"},
        {"v2", "[1.5, -2]", "[1.5, -2]"},
        {"v3", "[1, 2, 3]", "[1, 2, 3]"},
        {"cell", "[-1, 7]", "[-1, 7]"},
        {"rot", "[0, 0, 90]", "[0, 0, 90]"},
        {"rot", "[30, 0, 45]", "[30, 0, 45]"},
        {"tint", "[0.5, 0.25, 0]", "[0.5, 0.25, 0, 1]"},
        {"tint", R"("#FF8000")", "[1, 0.5019608, 0, 1]"},
        {"tint", R"("#ff800080")", "[1, 0.5019608, 0, 0.5019608]"},
        {"list", "[1, 2, 3]", "[1, 2, 3]"},
        {"pair", "[0.5, 2]", "[0.5, 2]"},
        {"maybe", "null", "null"},
        {"maybe", "4", "4"},
        {"table", R"({"b": 2, "a": 1})", R"({"a": 1, "b": 2})"},
        {"nested", R"({"steps": [1]})", R"({"gain": 1, "steps": [1]})"},
        {"nestedList", R"([{"gain": 2}, {}])", R"([{"gain": 2, "steps": []}, {"gain": 1, "steps": []}])"},
        {"tpl", R"({"template": "Templates/Probe/Plain"})", R"({"template": "Templates/Probe/Plain"})"},
        {"tpl", "null", "null"},
        {"cfg", R"({"config": "Config/ProbeSettings"})", R"({"config": "Config/ProbeSettings"})"},
        {"sprite", R"({"sprite": "Sprites/Probe"})", R"({"sprite": "Sprites/Probe"})"},
        {"resource", R"({"resource": "Audio/Music/Main"})", R"({"resource": "Audio/Music/Main"})"},
        {"lazy", R"({"template": "Templates/Probe/Linked"})", R"({"template": "Templates/Probe/Linked"})"},
        {"object", "null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.input);
        auto value = JSONUtility::FromJSON<AllKinds>(std::string("{\"") + c.field + "\": " + c.input + "}");
        JSON written = JSON::parse(JSONUtility::ToJSON(value));
        // Stops before the lookups below, since operator[] on a non-const JSON object would insert
        // a null for an absent key.
        ASSERT_TRUE(written.contains(c.field));
        JSON expected = JSON::parse(c.written);
        EXPECT_TRUE(Near(written[c.field], expected)) << written[c.field].dump();
        // And the written form reads back to the same text.
        JSON again = JSON::parse(JSONUtility::ToJSON(JSONUtility::FromJSON<AllKinds>(written.dump())));
        // No tolerance here: after one trip the text has to be stable, so that repeated loading
        // and saving does not let values such as angles drift.
        EXPECT_EQ(again.dump(), written.dump());
    }
}

TEST_F(FieldCodecTest, ValuesArriveTyped) {
    // Looks at the C++ values themselves, since a codec that misreads and miswrites in matching
    // ways would pass a round trip.
    auto v = JSONUtility::FromJSON<AllKinds>(
        R"({"mode": 3, "tint": "#FF000080", "sprite": {"sprite": "Sprites/Both"}, "tpl": {"template": "Templates/Probe/Plain"},
            "cfg": {"config": "Config/ProbeSettings"}, "lazy": {"template": "Templates/Probe/Linked"}})");
    EXPECT_EQ(v.mode, ProbeMode::Run);
    EXPECT_FLOAT_EQ(v.tint.r, 1.0f);
    EXPECT_NEAR(v.tint.a, 128.0f / 255.0f, 1e-6);
    // Extension-less lookup tries .svg before .png.
    EXPECT_EQ(v.sprite.filePath(), TEST_ASSETS + "/Sprites/Both.svg");
    ASSERT_TRUE(v.tpl);
    EXPECT_EQ(v.tpl->rootName(), "Plain");
    ASSERT_TRUE(v.cfg);
    EXPECT_EQ(v.cfg->_level, 3);
    // Still false although tpl beside it has loaded: reading a LazyRef must not trigger the load.
    EXPECT_FALSE(v.lazy.isLoaded());
    // Missing fields keep the constructor's values.
    EXPECT_EQ(v.count, 0);
    EXPECT_FLOAT_EQ(v.nested.gain, 1.0f);
}

TEST_F(FieldCodecTest, BadValuesNameTheirPointer) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* detail;
    };
    // The pointer leads to the innermost bad value: /nestedList/1/steps/1 is the second step of
    // the second Tuning. Keys are escaped as in JSON Pointer, with ~ as ~0 and / as ~1, so "a/b~"
    // becomes a~1b~0. Limits are tried just past the edge, such as 128 for tiny and
    // 9223372036854775808 for big, one above the largest signed value. A repeated key is an error
    // too, instead of the last one winning.
    const Case cases[] = {
        {R"({"tiny": 128})", "/tiny", "expected an integer in -128..127, found 128"},
        {R"({"port": -1})", "/port", "expected an integer in 0..65535, found -1"},
        {R"({"huge": -1})", "/huge", "expected an integer"},
        {R"({"big": 9223372036854775808})", "/big", "expected an integer"},
        {R"({"count": 1.5})", "/count", "expected an integer"},
        {R"({"count": "3"})", "/count", "found a string"},
        {R"({"flag": 1})", "/flag", "expected true or false"},
        {R"({"ratio": 1e300})", "/ratio", "out of range"},
        {R"({"mode": 256})", "/mode", "expected an integer in 0..255"},
        {R"({"v3": [1, 2]})", "/v3", "expected [x, y, z]"},
        {R"({"v2": [1, "a"]})", "/v2/1", "expected a number, found a string"},
        {R"({"cell": [1, 0.5]})", "/cell/1", "expected an integer"},
        {R"({"tint": [2, 0, 0]})", "/tint/0", "colour channels are 0..1"},
        {R"({"tint": "#GG0000"})", "/tint", "expected a colour"},
        {R"({"pair": [1]})", "/pair", "expected an array of 2"},
        {R"({"list": {"a": 1}})", "/list", "expected an array"},
        {R"({"nested": {"gian": 2}})", "/nested/gian", "Tuning has no field \"gian\""},
        {R"({"nestedList": [{}, {"steps": [1, "x"]}]})", "/nestedList/1/steps/1", "expected an integer"},
        {R"({"table": {"a/b~": "x"}})", "/table/a~1b~0", "expected an integer"},
        {R"({"spead": 1})", "/spead", "AllKinds has no field \"spead\""},
        {R"({"object": {"object": 1}})", "/object/object", "references to scene objects are not allowed here"},
        {R"({"object": {"component": 1}})", "/object", "expected null or {\"object\": id}"},
        {R"({"tpl": "Templates/Probe/Plain"})", "/tpl", "expected null or {\"template\": \"path\"}"},
        {R"({"tpl": {"template": 5}})", "/tpl/template", "expected an asset path"},
        {R"({"tpl": {"template": "../Secret"}})", "/tpl/template", "leaves the asset folder"},
        {R"({"tpl": {"template": "Templates/Missing"}})", "/tpl/template", "no template \"Templates/Missing\""},
        {R"({"cfg": {"config": "Config/ProbeOther"}})", "/cfg/config", "is a ProbeOther, not a ProbeSettings"},
        {R"({"sprite": {"sprite": "Sprites/Nope"}})", "/sprite/sprite", "no sprite \"Sprites/Nope\""},
        {R"({"lazy": {"template": "Templates/Nope"}})", "/lazy/template", "no template"},
        {R"({"count": 1, "count": 2})", "/count", "given twice"},
        {R"({"nested": {"steps": [], "steps": [1]}})", "/nested/steps", "given twice"},
        {R"({"count": )", "", "invalid JSON"},
        {R"([1])", "", "expected an object of AllKinds fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)JSONUtility::FromJSON<AllKinds>(c.text);
            // Reached only if FromJSON accepted the text. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << e.what();
            // Errors about the whole text have an empty pointer, so there is no prefix to check.
            // Otherwise what() must begin with it, as in "/port: "; rfind with position 0 tests
            // just the start of the string.
            if (*c.pointer) {
                EXPECT_EQ(std::string(e.what()).rfind(std::string(c.pointer) + ": ", 0), 0u) << e.what();
            }
        }
    }
}

struct BaseRecord {
    int a = 0;
    static void DescribeFields(FieldTable<BaseRecord>& f) { f.Add("a", &BaseRecord::a); }
};
struct DerivedRecord : BaseRecord {
    int b = 0;
    static void DescribeFields(FieldTable<DerivedRecord>& f) {
        // Base gives the base class access to the same table. This must precede the Add below, as
        // the order here is the order in the written text.
        BaseRecord::DescribeFields(f.Base<BaseRecord>());
        f.Add("b", &DerivedRecord::b);
    }
};
// Has no DescribeFields of its own, so the inherited one is found, whose parameter is a
// FieldTable<DerivedRecord> and not a table of this type.
struct InheritingRecord : DerivedRecord {};
struct TwiceRecord {
    int a = 0;
    static void DescribeFields(FieldTable<TwiceRecord>& f) { f.Add("a", &TwiceRecord::a).Add("a", &TwiceRecord::a); }
};

TEST(FieldTables, BaseFieldsComeFirstAndAreInherited) {
    DerivedRecord d;
    d.a = 1;
    d.b = 2;
    EXPECT_EQ(JSONUtility::ToJSON(d), R"({"a":1,"b":2})");
    // b stands before a in this text: reading goes by name, and only writing follows the table's
    // order.
    InheritingRecord i = JSONUtility::FromJSON<InheritingRecord>(R"({"b": 5, "a": 4})");
    EXPECT_EQ(i.a, 4);
    EXPECT_EQ(i.b, 5);
    EXPECT_EQ(JSONUtility::ToJSON(i), R"({"a":4,"b":5})");
}

TEST(FieldTables, FromJSONOverwriteKeepsWhatTheTextLeavesOut) {
    DerivedRecord d;
    // Nonzero, so that keeping the old value can be told apart from resetting it to the default 0.
    d.a = 1;
    d.b = 2;
    JSONUtility::FromJSONOverwrite(R"({"b": 9})", d);
    EXPECT_EQ(d.a, 1);
    EXPECT_EQ(d.b, 9);
}

// The mistake lies in the program and not in an asset, so it is a std::logic_error instead of an
// AssetError.
TEST(FieldTables, AFieldNameTwiceIsAProgrammingError) { EXPECT_THROW(FieldsOf<TwiceRecord>(), std::logic_error); }

TEST_F(FieldCodecTest, ConfigurationAssetsGoThroughTheJSONUtility) {
    // For this type FromJSON gives a result that can be null and is used like a pointer, not a
    // plain value as with AllKinds. ToJSON takes the object itself.
    auto settings = JSONUtility::FromJSON<ProbeSettings>(R"({"_level": 2, "_tunings": [{"gain": 3}]})");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->_level, 2);
    ASSERT_EQ(settings->_tunings.size(), 1u);
    EXPECT_FLOAT_EQ(settings->_tunings[0].gain, 3.0f);
    JSON written = JSON::parse(JSONUtility::ToJSON(*settings));
    EXPECT_EQ(written["_level"], 2);
    EXPECT_EQ(written["_template"], nullptr);
    EXPECT_EQ(written.begin().key(), "_level");  // declaration order
}

TEST_F(FieldCodecTest, LiveSceneReferencesCannotBeWrittenAsText) {
    AllKinds v;
    SceneObject& o = runtime.CreateObject("Somebody");
    v.object = &o;
    // Throwing keeps the reference from being silently lost as null. Clearing the member makes the
    // same value writable again, which shows that the object field alone was the cause.
    EXPECT_THROW(JSONUtility::ToJSON(v), AssetError);
    v.object = nullptr;
    EXPECT_NO_THROW(JSONUtility::ToJSON(v));
}

}  // namespace
}  // namespace engine::testing
