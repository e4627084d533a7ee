/*
 * Tests two JSON converters behind one interface: FullJSONConverter, built on the nlohmann library
 * and open to custom converters, and EngineJSONConverter, built on the engine's own utility and
 * its field tables. Both must write compact text and read it back unchanged. They differ in which
 * types they accept and which errors they raise, and several tests pin those differences. Custom
 * converters live in a list shared with the caller, so changing it affects the next call.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/JSON.hpp"
#include "framework/JSON/Converters/EngineJSONConverter.hpp"
#include "framework/JSON/Converters/FullJSONConverter.hpp"

namespace Tavelic::JSON::Converters {
namespace {

using Dictionary = std::map<std::string, std::string>;

// A type the JSON library knows nothing about: only a custom converter can
// write it.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The separator tells two instances apart in the output, which lets a test see which of them was
// chosen.
class PointAsText : public JSONConverterOf<Point> {
public:
    explicit PointAsText(std::string separator = ",") : _separator(std::move(separator)) {}
    nlohmann::json Write(const Point& p) const override {
        return std::to_string(p.x) + _separator + std::to_string(p.y);
    }
    // Splits at the first separator, so "7,8" gives 7 and 8. It can read only what was written
    // with the same separator.
    Point Read(const nlohmann::json& json) const override {
        std::string text = json.get<std::string>();
        auto at = text.find(_separator);
        return {std::stoi(text.substr(0, at)), std::stoi(text.substr(at + _separator.size()))};
    }

private:
    std::string _separator;
};

// A record the engine's JSON utility can write through its field table.
struct Record {
    int count = 0;
    std::string name;
    std::vector<float> weights;
    bool operator==(const Record&) const = default;

    // The order of the Add calls is the order of the keys in the written text.
    static void DescribeFields(engine::FieldTable<Record>& fields) {
        fields.Add("count", &Record::count).Add("name", &Record::name).Add("weights", &Record::weights);
    }
};

// Holds quotes, a backslash, a line break, Cyrillic letters and an empty value, so a round trip
// also proves the escaping. No text here contains a colon followed by a space, as the indentation
// check searches for that pair.
const Dictionary SAMPLE = {
    {"common_play_level_button", "Play level {0}"},
    {"quote\"and\\slash", "line\nbreak"},
    {"ru", "Уровень {0}"},
    {"empty", ""},
};

TEST(JSONConvertersTest, EitherConverterRoundTripsADictionaryAsOneCompactObject) {
    FullJSONConverter full;
    EngineJSONConverter engineUtility;
    for (const IJSONConverter* converter : std::vector<const IJSONConverter*>{&full, &engineUtility}) {
        std::string text = converter->SerializeObject(SAMPLE);
        EXPECT_EQ(text.front(), '{') << text;
        EXPECT_EQ(text.back(), '}') << text;
        // The line break inside the sample must be written as an escape, so a raw one could only
        // come from indentation.
        EXPECT_EQ(text.find('\n'), std::string::npos) << "indented: " << text;
        EXPECT_EQ(text.find(": "), std::string::npos) << "indented: " << text;
        EXPECT_EQ(converter->DeserializeObject<Dictionary>(text), SAMPLE);
    }
}

TEST(JSONConvertersTest, ConvertersChangedInTheCallersListApplyToTheNextCall) {
    // The converter keeps sharing this list instead of taking a snapshot, so the steps below
    // change its behaviour without building a new one.
    auto list = std::make_shared<JSONConverterList>();
    FullJSONConverter converter(list);
    const Point point{3, -4};
    EXPECT_THROW(converter.SerializeObject(point), UnsupportedJSONType);

    list->push_back(std::make_shared<PointAsText>());
    EXPECT_EQ(converter.SerializeObject(point), "\"3,-4\"");
    EXPECT_EQ(converter.DeserializeObject<Point>("\"7,8\""), (Point{7, 8}));
    // Converters also reach values inside lists, maps and optionals.
    std::map<std::string, std::vector<std::optional<Point>>> nested = {{"a", {Point{1, 2}, std::nullopt}}};
    // An empty optional is written as null, while the point beside it goes through the custom
    // converter as "1,2".
    std::string text = converter.SerializeObject(nested);
    EXPECT_EQ(text, R"({"a":["1,2",null]})");
    EXPECT_EQ(converter.DeserializeObject<decltype(nested)>(text), nested);
    // A vector<bool> packs its elements and hands out proxies instead of real bool references, so
    // reading into it needs separate care.
    EXPECT_EQ(converter.DeserializeObject<std::vector<bool>>("[true,false]"), (std::vector<bool>{true, false}));

    // The first converter in list order that takes the type wins.
    list->insert(list->begin(), std::make_shared<PointAsText>(";"));
    EXPECT_EQ(converter.SerializeObject(point), "\"3;-4\"");

    // With the list empty again the type is unknown once more, so nothing may be remembered from
    // earlier calls.
    list->clear();
    EXPECT_THROW(converter.SerializeObject(point), UnsupportedJSONType);
}

TEST(JSONConvertersTest, SingleConverterAndNullListConstructors) {
    FullJSONConverter single(std::make_shared<PointAsText>());
    EXPECT_EQ(single.SerializeObject(Point{1, 1}), "\"1,1\"");

    // A null converter in the list is passed over.
    FullJSONConverter nullConverter(std::shared_ptr<JSONConverter>{});
    EXPECT_EQ(nullConverter.SerializeObject(SAMPLE), FullJSONConverter().SerializeObject(SAMPLE));

    // Construction accepts the null list; the error comes when the converter is used, in both
    // directions and even for a type that needs no custom converter.
    FullJSONConverter noList(std::shared_ptr<JSONConverterList>{});
    EXPECT_THROW(noList.SerializeObject(SAMPLE), std::invalid_argument);
    EXPECT_THROW(noList.DeserializeObject<Dictionary>("{}"), std::invalid_argument);
}

TEST(JSONConvertersTest, MalformedOrMismatchedTextRaisesTheMachinerysErrorAndTheConverterStaysUsable) {
    FullJSONConverter full;
    // A missing brace and an empty text are not JSON at all and give a parse error. An array
    // instead of an object, or a number instead of a string, is valid JSON of the wrong type and
    // gives a type error.
    EXPECT_THROW(full.DeserializeObject<Dictionary>(R"({"a": "b")"), nlohmann::json::parse_error);
    EXPECT_THROW(full.DeserializeObject<Dictionary>(""), nlohmann::json::parse_error);
    EXPECT_THROW(full.DeserializeObject<Dictionary>(R"(["a"])"), nlohmann::json::type_error);
    EXPECT_THROW(full.DeserializeObject<Dictionary>(R"({"a": 1})"), nlohmann::json::type_error);
    // Reads valid text with the same object to show that the failures before it left nothing
    // behind.
    EXPECT_EQ(full.DeserializeObject<Dictionary>(R"({"a": "b"})"), (Dictionary{{"a", "b"}}));

    EngineJSONConverter engineUtility;
    // The engine utility reports broken text and wrong types with one and the same error class.
    EXPECT_THROW(engineUtility.DeserializeObject<Dictionary>(R"({"a": "b")"), engine::AssetError);
    EXPECT_THROW(engineUtility.DeserializeObject<Dictionary>(R"({"a": 1})"), engine::AssetError);
    EXPECT_EQ(engineUtility.DeserializeObject<Dictionary>(R"({"a": "b"})"), (Dictionary{{"a", "b"}}));
}

TEST(JSONConvertersTest, EngineConverterWritesFieldTablesAndRefusesTypesItCannotWrite) {
    EngineJSONConverter converter;
    Record record{3, "hub", {0.5f, 0.1f}};
    std::string text = converter.SerializeObject(record);
    // The float 0.1f must be written in its shortest form that reads back to the same value, not
    // widened to a double with its extra digits.
    EXPECT_EQ(text, R"({"count":3,"name":"hub","weights":[0.5,0.1]})");
    EXPECT_EQ(converter.DeserializeObject<Record>(text), record);
    // Fields the text leaves out keep their defaults.
    EXPECT_EQ(converter.DeserializeObject<Record>(R"({"name":"x"})"), (Record{0, "x", {}}));
    // Missing fields are tolerated but unknown ones are not, so a misspelt key raises an error
    // instead of being dropped.
    EXPECT_THROW(converter.DeserializeObject<Record>(R"({"colour":"red"})"), engine::AssetError);

    EXPECT_THROW(converter.SerializeObject(Point{1, 2}), UnsupportedJSONType);
    // The empty array holds no point to read, yet it is refused: the decision rests on the
    // requested type, not on the content.
    EXPECT_THROW(converter.DeserializeObject<std::vector<Point>>("[]"), UnsupportedJSONType);
    // And the library converter has no way to write a field-table record.
    EXPECT_THROW(FullJSONConverter().SerializeObject(record), UnsupportedJSONType);
}

}  // namespace
}  // namespace Tavelic::JSON::Converters
