// Each level's idea needs the part the level before unlocked: the previous
// level's reference vehicle, driven with this level's reference input, does
// not complete it. A level listed here is proven both ways (its own
// reference run wins in CampaignTests).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "tests/game/Campaign/CampaignTesting.hpp"

namespace Tavelic::Haulstead::Campaign {
namespace {

using Core::VehicleTree::VehicleTreeData;
using Testing::LevelRun;

const std::filesystem::path DATA_DIR = HAULSTEAD_CAMPAIGN_DATA_DIR;

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

struct Idea {
    int level;
    const char* part;  ///< what the previous vehicle lacks
    const char* trap;  ///< where it fails
};

// Levels whose idea is proven to need its part.
const Idea IDEAS[] = {
    {2, "a longer frame (Spacer)", "the guitar slides off the short deck and is lost at the cracks"},
    {3, "Big wheel", "small wheels hang the frame on the block of rock"},
    {4, "Bend90 posts", "the loose tyre rolls off the deck over the bumps"},
    {5, "a blade sloping down in front (Connector30)", "the big wheels roll over the flat wrench and leave it behind"},
    {6, "a long walled deck (TConnector)", "the second tyre drops past the short deck and both roll off"},
    {7, "a tail turned up 30 degrees (Bend30)", "the posts jam under the low roof and the shock absorber is lost"},
    {8, "a hook held out over the lift (Claw)",
     "the wheels stop at the dock; the lift raises the extinguisher beyond it and nothing pulls it back"},
    {9, "Servo", "without an arm to lower, the wheels roll over the flat wrench"},
    {10, "Jaw", "the bare servo arm loses the wrench over the hump"},
    {11, "Hydraulic cylinder", "the servo arm cannot reach the extinguisher lifted to the shelf"},
};

constexpr float LIMIT_SECONDS = 60;

class CampaignIdea : public ::testing::TestWithParam<Idea> {};

TEST_P(CampaignIdea, ThePreviousReferenceVehicleDoesNotCompleteTheLevel) {
    const Idea idea = GetParam();
    const std::string previous = Read(DATA_DIR / ("Level" + std::to_string(idea.level - 1) + ".vehicle.txt"));
    const std::string input = "Level" + std::to_string(idea.level) + ".input";
    ASSERT_FALSE(previous.empty());
    LevelRun run(previous, Read(DATA_DIR / input) + "\n", input);
    ASSERT_EQ(run.Load(idea.level), "");
    // The level built the previous vehicle, not the fallback start vehicle.
    VehicleTreeData data;
    data.Deserialize(previous);
    ASSERT_EQ(run.controller->currentVehicle()->blocks().size(), data.blocks().size());
    ASSERT_EQ(run.controller->currentVehicle()->wheels().size(), data.wheels().size());

    EXPECT_LT(run.RunUntilCompleted(LIMIT_SECONDS), 0.0f)
        << "level " << idea.level << " is won without " << idea.part << "; expected: " << idea.trap;
    EXPECT_EQ(run.services.ui->OpenCount("LevelCompletedWindow"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignIdea, ::testing::ValuesIn(IDEAS),
                         [](const ::testing::TestParamInfo<Idea>& param) {
                             return "Level" + std::to_string(param.param.level);
                         });

}  // namespace
}  // namespace Tavelic::Haulstead::Campaign
