/*
 * Checks the text form of a vehicle description: lists of blocks, wheels, block joints and wheel
 * mounts, with fields joined by '_', records parted by ',' and sections by ';'. Tables of good and
 * bad texts pin down what Deserialize accepts, which error it raises and which records remain
 * after a failure, and round trips tie it to Serialize. The plain namespace holds a second,
 * simpler reader built on splitting strings. Hand-picked and random texts go through both readers,
 * whose error kind and lists must agree, so a change to the reading rules has to be made in both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/Core/VehicleTree/VehicleErrors.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"

namespace Tavelic::Haulstead::Core::VehicleTree {

// Readable failure messages.
std::ostream& operator<<(std::ostream& os, const VehicleTreeBlockData& b) {
    // GoogleTest finds these operators through the namespace of the printed type, so they stand
    // outside the unnamed namespace below. The block type is printed as a number, which also works
    // for values that have no enumerator.
    return os << "block(" << b.blockId() << ", " << (b.isFlipped() ? "flipped" : "plain") << ", "
              << static_cast<int>(b.blockType()) << ")";
}
std::ostream& operator<<(std::ostream& os, const VehicleTreeWheelData& w) {
    return os << "wheel(" << w.wheelId() << ", " << static_cast<int>(w.wheelType()) << ")";
}
std::ostream& operator<<(std::ostream& os, const VehicleTreeBlocksJointData& j) {
    return os << "joint(" << j.firstBlockId() << ", " << j.firstBlockConnectionPointIndex() << ", " << j.secondBlockId()
              << ", " << j.secondBlockConnectionPointIndex() << ")";
}
std::ostream& operator<<(std::ostream& os, const VehicleTreeWheelJointData& j) {
    return os << "mount(" << j.blockId() << ", " << j.blockConnectionPointIndex() << ", " << j.wheelId() << ")";
}

namespace {

using Static::BlockType;
using Static::WheelType;

using Blocks = std::vector<VehicleTreeBlockData>;
using Wheels = std::vector<VehicleTreeWheelData>;
using Joints = std::vector<VehicleTreeBlocksJointData>;
using Mounts = std::vector<VehicleTreeWheelJointData>;

// Casts without a range check, so a test can build types such as 99 or -4, which the reader
// accepts as well.
VehicleTreeBlockData B(int id, bool flipped, int type) { return {id, flipped, static_cast<BlockType>(type)}; }
VehicleTreeWheelData W(int id, int type) { return {id, static_cast<WheelType>(type)}; }

void ExpectLists(const VehicleTreeData& data, const Blocks& blocks, const Wheels& wheels, const Joints& joints,
                 const Mounts& mounts) {
    EXPECT_EQ(data.blocks(), blocks);
    EXPECT_EQ(data.wheels(), wheels);
    EXPECT_EQ(data.blockJoints(), joints);
    EXPECT_EQ(data.wheelJoints(), mounts);
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFile(const std::string& name) {
    std::ifstream in(std::string(HAULSTEAD_TEST_DATA) + "/vehicles/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// In `2_-7` the minus is the flipped flag and not a sign: block 2 is flipped and has type 7.
constexpr const char* WORKED_EXAMPLE =
    "blocks=0_1,1_2,2_-7;wheels=0_1;block_joints=0_2_1_0,1_1_2_0;wheel_joints=1_0_0;";

TEST(VehicleTreeDataTest, WorkedExampleReadsAndWritesBack) {
    VehicleTreeData data;
    data.Deserialize(WORKED_EXAMPLE);
    ExpectLists(data, {B(0, false, 1), B(1, false, 2), B(2, true, 7)}, {W(0, 1)}, {{0, 2, 1, 0}, {1, 1, 2, 0}},
                {{1, 0, 0}});
    EXPECT_EQ(data.Serialize(), WORKED_EXAMPLE);
}

TEST(VehicleTreeDataTest, WriterSectionsAndSeparators) {
    // The block section is written even when empty, while the other three are left out when they
    // have no records.
    EXPECT_EQ(VehicleTreeData().Serialize(), "blocks=;");
    EXPECT_EQ(VehicleTreeData({B(0, false, 1)}, {}, {}, {}).Serialize(), "blocks=0_1;");
    // Wheels without joints: no joint sections at all.
    EXPECT_EQ(VehicleTreeData({B(0, false, 1)}, {W(0, 2), W(1, 1)}, {}, {}).Serialize(), "blocks=0_1;wheels=0_2,1_1;");
    // Joints and mounts without blocks still come after the block section.
    EXPECT_EQ(VehicleTreeData({}, {}, {{0, 1, 2, 3}}, {{4, 5, 6}}).Serialize(),
              "blocks=;block_joints=0_1_2_3;wheel_joints=4_5_6;");
}

struct GoodText {
    const char* text;
    Blocks blocks;
    Wheels wheels = {};
    Joints joints = {};
    Mounts mounts = {};
};

class VehicleTextReadsTest : public ::testing::TestWithParam<GoodText> {};

TEST_P(VehicleTextReadsTest, Reads) {
    const GoodText& c = GetParam();
    VehicleTreeData data;
    data.Deserialize(c.text);
    ExpectLists(data, c.blocks, c.wheels, c.joints, c.mounts);
}

// In `3_--4` the first minus sets the flag and the rest, `-4`, is read as the type. Sections may
// come in another order and may repeat: the case with two block sections yields both blocks, in
// text order.
INSTANTIATE_TEST_SUITE_P(
    VehicleTreeDataTest, VehicleTextReadsTest,
    ::testing::Values(
        GoodText{"", {}}, GoodText{"wheels=0_1_9;", {}, {W(0, 1)}},  // extra fields are not read
        GoodText{"blocks=0_1_x;", {B(0, false, 1)}},                 // ... not even when malformed
        GoodText{"blocks=3_--4;", {B(3, true, -4)}},                 // flag, then a signed number
        GoodText{"blocks=5_-+6;", {B(5, true, 6)}},
        GoodText{"blocks=5_- 6;", {B(5, true, 6)}},      // white space after the flag
        GoodText{"blocks=0_99;", {B(0, false, 99)}},     // no range check here
        GoodText{"Blocks=0_1;", {}},                     // names are case-sensitive
        GoodText{" blocks=0_1;", {}},                    // and must start the piece
        GoodText{"foo=1;blocks=0_1", {B(0, false, 1)}},  // unknown sections skipped, ';' optional at the end
        GoodText{"blocks=0_1;;;", {B(0, false, 1)}},
        GoodText{"blocks= 7 \t_ +2 ;", {B(7, false, 2)}},  // white space around numbers
        GoodText{"blocks=-2147483648_2147483647;", {B(-2147483648, false, 2147483647)}},
        GoodText{"blocks=0007_0012;", {B(7, false, 12)}},
        GoodText{"wheel_joints=1_0_0;blocks=0_1;blocks=1_2;", {B(0, false, 1), B(1, false, 2)}, {}, {}, {{1, 0, 0}}},
        GoodText{"block_joints=-1_-2_-3_-4;", {}, {}, {{-1, -2, -3, -4}}}));

struct BadText {
    const char* text;
    std::function<void(VehicleTreeData&, const char*)> read;  // expects the failure
    std::size_t blocksKept = 0;
    std::size_t wheelsKept = 0;
};

// EXPECT_THROW needs the exception type at compile time, so each type gets its own lambda, and
// std::function lets one table hold them all.
template <typename E>
std::function<void(VehicleTreeData&, const char*)> Throws() {
    return [](VehicleTreeData& data, const char* text) { EXPECT_THROW(data.Deserialize(text), E) << text; };
}

class VehicleTextFailsTest : public ::testing::TestWithParam<BadText> {};

TEST_P(VehicleTextFailsTest, FailsKeepingEarlierRecords) {
    const BadText& c = GetParam();
    VehicleTreeData data;
    c.read(data, c.text);
    EXPECT_EQ(data.blocks().size(), c.blocksKept) << c.text;
    EXPECT_EQ(data.wheels().size(), c.wheelsKept) << c.text;
}

// Fields are read left to right, and a record is added once its fields are read. In
// `blocks=0_1;wheels=0_1,1;` the block and the first wheel stay, and the second wheel fails for
// want of a type. `0__1` has an empty second field, which is a format error, whereas `0` has no
// second field, which is an index error.
INSTANTIATE_TEST_SUITE_P(
    VehicleTreeDataTest, VehicleTextFailsTest,
    ::testing::Values(BadText{"blocks=;", Throws<FormatError>()},  // what an empty description writes
                      BadText{"blocks=0_1,,1_2;", Throws<FormatError>(), 1},
                      BadText{"blocks=x;", Throws<FormatError>()},  // first field's format before the missing second
                      BadText{"blocks=0;", Throws<IndexOutOfRangeError>()},
                      BadText{"blocks=3_ --4;", Throws<FormatError>()},  // the flag only counts as the first character
                      BadText{"blocks=0_-;", Throws<FormatError>()}, BadText{"blocks=0__1;", Throws<FormatError>()},
                      BadText{"blocks=0_1 2;", Throws<FormatError>()}, BadText{"blocks=0_+ 1;", Throws<FormatError>()},
                      BadText{"blocks=0_0x1;", Throws<FormatError>()},
                      BadText{"blocks=99999999999x_1;", Throws<FormatError>()},  // format is decided before size
                      BadText{"blocks=2147483648_1;", Throws<OverflowError>()},
                      BadText{"blocks=0_--2147483649;", Throws<OverflowError>()},
                      BadText{"blocks=0_1,1_2;wheels=0_99999999999;", Throws<OverflowError>(), 2},
                      BadText{"blocks=0_1;wheels=0_1,1;", Throws<IndexOutOfRangeError>(), 1, 1},
                      BadText{"block_joints=0_1_2;", Throws<IndexOutOfRangeError>()},
                      BadText{"wheel_joints=1_0;", Throws<IndexOutOfRangeError>()},
                      BadText{"wheel_joints=1_0_0,x;", Throws<FormatError>()}));

TEST(VehicleTreeDataTest, ReadingNeverClears) {
    VehicleTreeData data;
    data.Deserialize(WORKED_EXAMPLE);
    data.Deserialize(WORKED_EXAMPLE);
    // One read appends 3 blocks, 1 wheel, 2 block joints and 1 mount, so two reads double the
    // counts, and index 3 is the first block of the second read. Code that wants just the new
    // text's records has to start from an empty description.
    EXPECT_EQ(data.blocks().size(), 6u);
    EXPECT_EQ(data.wheels().size(), 2u);
    EXPECT_EQ(data.blockJoints().size(), 4u);
    EXPECT_EQ(data.wheelJoints().size(), 2u);
    EXPECT_EQ(data.blocks()[3], B(0, false, 1));
}

TEST(VehicleTreeDataTest, WrittenTextReadsBackRecordByRecord) {
    // Every description here has a block, because `blocks=;`, written for one without, raises
    // FormatError when read. The cases cover repeated records, ids out of order and the 32-bit
    // limits. The flipped block with type -2147483648 needs two minus signs in the text, one for
    // the flag and one for the number.
    const std::vector<VehicleTreeData> descriptions = {
        VehicleTreeData({B(0, false, 1)}, {}, {}, {}),
        VehicleTreeData({B(4, true, 12), B(0, false, 1), B(4, true, 12)}, {}, {{4, 1, 0, 0}}, {}),
        VehicleTreeData({B(0, false, 1), B(1, true, 11), B(2, false, 2)}, {W(1, 2), W(0, 1)},
                        {{0, 0, 1, 0}, {1, 1, 2, 0}, {0, 3, 2, 1}}, {{2, 0, 1}, {0, 1, 0}}),
        VehicleTreeData({B(-5, true, 2147483647), B(2147483647, true, -2147483648)}, {W(-1, -2)},
                        {{-2147483648, 0, 0, 0}}, {{0, -1, 2147483647}}),
    };
    for (const VehicleTreeData& original : descriptions) {
        VehicleTreeData copy;
        copy.Deserialize(original.Serialize());
        ExpectLists(copy, original.blocks(), original.wheels(), original.blockJoints(), original.wheelJoints());
    }
}

// The files must be in exactly the form Serialize writes. A line break after the last ';' would be
// skipped in reading as an unknown section, then be absent from the output, and the comparison
// would fail.
TEST(VehicleTreeDataTest, StoredVehicleFilesReadAndWriteBackUnchanged) {
    for (const char* name : {"worked_example.txt", "base_only.txt", "actuators.txt"}) {
        std::string text = ReadFile(name);
        ASSERT_FALSE(text.empty()) << name;
        VehicleTreeData data;
        data.Deserialize(text);
        EXPECT_EQ(data.Serialize(), text) << name;
    }
}

// ------------------------------------------------------------------------
// The reader parses in place; it must read exactly as the plain reading
// (split at every ';', ',' and '_', keeping empty pieces) for every input:
// the same records, and the same kind of failure after the same records.

namespace plain {

// Gives one more piece than there are separators: `0_1,` split at ',' yields `0_1` and an empty
// piece, and an empty text yields one empty piece. Those empty pieces are what makes a stray ',' a
// format error.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);
    return pieces;
}

// Takes the field by value because trimming and removing the sign edit it. Blanks are allowed
// around the number but not between sign and digits: ` +7 ` gives 7, while `+ 1` is a format
// error.
std::int32_t Int(std::string field) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!field.empty() && space(field.front())) field.erase(0, 1);
    while (!field.empty() && space(field.back())) field.pop_back();
    bool negative = false;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) {
        negative = field[0] == '-';
        field.erase(0, 1);
    }
    // The whole field is checked before a digit is converted, so `99999999999x` is a format error
    // although its digits are too large. A lone sign leaves an empty field and fails here too.
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) throw FormatError(field);
    long long value = 0;
    for (char c : field) {
        value = value * 10 + (c - '0');
        // The sign is not applied yet, so 2147483648 has to pass here: it is valid as -2147483648,
        // and the check after the loop rejects it without the minus. Stopping at the first larger
        // value also keeps the product within long long, however many digits follow.
        if (value > 2147483648LL) throw OverflowError(field);
    }
    if (negative) value = -value;
    if (value > 2147483647LL) throw OverflowError(field);
    return static_cast<std::int32_t>(value);
}

void Read(const std::string& text, VehicleTreeData& data) {
    if (text.empty()) return;
    for (const std::string& section : Split(text, ';')) {
        std::string name;
        // Matching the name at position 0 makes a section with a leading blank or a capital letter
        // an unknown one, which is skipped. No name here is the start of another, so their order
        // does not matter.
        for (const char* candidate : {"blocks=", "wheels=", "block_joints=", "wheel_joints="})
            if (section.rfind(candidate, 0) == 0) {
                name = candidate;
                break;
            }
        if (name.empty()) continue;
        // A section with nothing after the '=' still gives one empty record, whose first field
        // then raises FormatError; this is why `blocks=;` fails.
        for (const std::string& item : Split(section.substr(name.size()), ',')) {
            const std::vector<std::string> f = Split(item, '_');
            // A missing field throws when it is asked for, not when the record is split. So `x`
            // fails on the format of its first field before the missing second is noticed, and
            // surplus fields go unread.
            auto field = [&f](std::size_t i) -> std::string {
                if (i >= f.size()) throw IndexOutOfRangeError("field");
                return f[i];
            };
            if (name == "blocks=") {
                // Parsed in its own statement because C++ leaves the order of function arguments
                // open; with both calls inside emplace_back, `x_2147483648` could report either
                // error.
                const std::int32_t id = Int(field(0));
                std::string type = field(1);
                // The flag counts only as the very first character: `-4` gives a flipped block of
                // type 4, while the same text after a blank gives a plain block of type -4.
                const bool flipped = !type.empty() && type[0] == '-';
                if (flipped) type.erase(0, 1);
                data.blocks().emplace_back(id, flipped, static_cast<BlockType>(Int(type)));
            } else if (name == "wheels=") {
                const std::int32_t id = Int(field(0));
                data.wheels().emplace_back(id, static_cast<WheelType>(Int(field(1))));
            } else if (name == "block_joints=") {
                const std::int32_t a = Int(field(0)), b = Int(field(1)), c = Int(field(2));
                data.blockJoints().emplace_back(a, b, c, Int(field(3)));
            } else {
                const std::int32_t a = Int(field(0)), b = Int(field(1));
                data.wheelJoints().emplace_back(a, b, Int(field(2)));
            }
        }
    }
}

}  // namespace plain

/// Which failure, if any, reading raised.
template <typename ReadFn>
std::string Outcome(ReadFn read) {
    try {
        read();
        return "ok";
    } catch (const FormatError&) {
        return "format";
    } catch (const OverflowError&) {
        return "overflow";
    } catch (const IndexOutOfRangeError&) {
        return "index";
    }
}

void ExpectReadsAsPlain(const std::string& text) {
    VehicleTreeData expected, actual;
    // A prefilled list shows that reading appends and keeps what was there.
    expected.blocks().emplace_back(9, true, BlockType::Hub);
    actual.blocks().emplace_back(9, true, BlockType::Hub);
    const std::string expectedOutcome = Outcome([&] { plain::Read(text, expected); });
    const std::string actualOutcome = Outcome([&] { actual.Deserialize(text); });
    EXPECT_EQ(actualOutcome, expectedOutcome) << "text: " << text;
    // Compared even after a failure, so both readers must have kept the same records before they
    // stopped.
    ExpectLists(actual, expected.blocks(), expected.wheels(), expected.blockJoints(), expected.wheelJoints());
}

TEST(VehicleTreeDataTest, ReadsAsThePlainSplitReading) {
    // Hand-picked corner cases first.
    for (const char* text : {"",
                             ";",
                             ";;",
                             "blocks=",
                             "blocks=;",
                             "blocks=0_1",
                             "blocks=0_1;",
                             "blocks=0_1,",
                             "blocks=0_1,,1_2;",
                             "blocks=0",
                             "blocks=0_",
                             "blocks=_1",
                             "blocks=3_--4;",
                             "blocks=3_ -4;",
                             "blocks=3_- 4;",
                             "blocks=0_-;",
                             "wheels=0_1_9;",
                             "wheels=0_1_x;",
                             "wheels=0;",
                             "block_joints=0_1_2;",
                             "block_joints=0_1_2_3_4;",
                             "wheel_joints=1_0;",
                             "wheel_joints=1_0_0;blocks=0_1;blocks=1_2;",
                             "Blocks=0_1;",
                             " blocks=0_1;",
                             "foo=1;blocks=0_1",
                             "blocks=2147483647_-2147483648;",
                             "blocks=2147483648_1;",
                             "blocks=0_-2147483649;",
                             "blocks=99999999999x_1;",
                             "blocks= +7 _\t-3\n;",
                             "blocks=0_1;wheels=;",
                             "blocks=+_1;",
                             "blocks=--1_1;"})
        ExpectReadsAsPlain(text);

    // Then texts stitched from the reader's tokens, with a fixed seed.
    const std::vector<std::string> tokens = {"blocks=",
                                             "wheels=",
                                             "block_joints=",
                                             "wheel_joints=",
                                             "Blocks=",
                                             ";",
                                             ";",
                                             ",",
                                             ",",
                                             "_",
                                             "_",
                                             "_",
                                             "-",
                                             "+",
                                             " ",
                                             "0",
                                             "1",
                                             "7",
                                             "12",
                                             "2147483647",
                                             "2147483648",
                                             "-2147483648",
                                             "x",
                                             "\t"};
    // mt19937 gives the same numbers everywhere, but the standard leaves the algorithm of
    // uniform_int_distribution to the library, so the texts may differ between standard libraries.
    // Tokens listed more than once are drawn more often: '_' takes 3 of the 24 places.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += tokens[pick(random)];
        ExpectReadsAsPlain(text);
        if (HasFailure()) return;  // one failing text is enough to read
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::Core::VehicleTree
