/*
 * Pins the integer value and the printed name of the block, wheel and cargo types, so that a
 * renumbering or a rename fails here. Listed turns an enum's value list into rows of number and
 * name, and the two numbering tests compare those rows with literal tables. The remaining tests
 * cover the text for undeclared values and the tutorial step ids.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Helpers/EnumHelper.hpp"
#include "game/Constants.hpp"
#include "game/Static/BlockType.hpp"
#include "game/Static/CargoType.hpp"
#include "game/Static/WheelType.hpp"

namespace Tavelic::Haulstead::Static {
namespace {

using Tavelic::Helpers::EnumHelper;

// The numbers are stored in player data and vehicle texts; the lists are what
// the cheats window unlocks. Each row: expected number and name, in value order.
struct Member {
    std::int32_t number;
    std::string name;
    // Lets EXPECT_EQ compare whole vectors of rows, so number, name, order and length all have to
    // match.
    bool operator==(const Member&) const = default;
};

template <typename T>
std::vector<Member> Listed() {
    std::vector<Member> out;
    // The rows keep the order of GetValues, so a type missing from that list fails the comparison
    // even when its own number is right.
    for (T value : EnumHelper::GetValues<T>()) out.push_back({static_cast<std::int32_t>(value), ToString(value)});
    return out;
}

TEST(StaticTypesTest, BlockTypesAreNumberedAsStored) {
    // A new block type needs a row here. Numbering starts at 1, which is why 0 can serve as an
    // undeclared value further down.
    EXPECT_EQ(Listed<BlockType>(), (std::vector<Member>{{1, "Base"},
                                                        {2, "Hub"},
                                                        {3, "Claw"},
                                                        {4, "Connector"},
                                                        {5, "Connector30"},
                                                        {6, "TConnector"},
                                                        {7, "Bend30"},
                                                        {8, "Bend90"},
                                                        {9, "Jaw"},
                                                        {10, "Spacer"},
                                                        {11, "Servo"},
                                                        {12, "HydraulicCylinder"}}));
}

TEST(StaticTypesTest, WheelAndCargoTypesAreNumberedAsStored) {
    EXPECT_EQ(Listed<WheelType>(), (std::vector<Member>{{1, "Small"}, {2, "Big"}}));
    EXPECT_EQ(Listed<CargoType>(), (std::vector<Member>{{1, "Bulb"},
                                                        {2, "Wrench"},
                                                        {3, "Guitar"},
                                                        {4, "Cactus"},
                                                        {5, "Wheel"},
                                                        {6, "ShockAbsorber"},
                                                        {7, "Propeller"},
                                                        {8, "FireExtinguisher"},
                                                        {9, "Sofa"}}));
}

TEST(StaticTypesTest, UndeclaredValueIsNamedByItsNumber) {
    // Values outside the list fall back to the type name with the number in brackets, for zero and
    // for negative numbers alike.
    EXPECT_EQ(ToString(static_cast<BlockType>(0)), "BlockType(0)");
    EXPECT_EQ(ToString(static_cast<WheelType>(-3)), "WheelType(-3)");
}

TEST(StaticTypesTest, TutorialStepIdsFitTheStoredList) {
    // Completed steps are stored as one ';'-separated text.
    for (std::string_view id :
         {Constants::TutorialSteps::FIRST_LEVEL_DELIVER_CARGO, Constants::TutorialSteps::VEHICLE_EDITOR_ADD_BLOCK}) {
        EXPECT_FALSE(id.empty());
        // An id with a ';' inside would come back as two steps when the stored text is split.
        EXPECT_EQ(id.find(';'), std::string_view::npos) << id;
    }
    // With equal ids, completing one step would mark the other as completed too.
    EXPECT_NE(Constants::TutorialSteps::FIRST_LEVEL_DELIVER_CARGO, Constants::TutorialSteps::VEHICLE_EDITOR_ADD_BLOCK);
}

}  // namespace
}  // namespace Tavelic::Haulstead::Static
