// The campaign as a player meets it: every level scene is what its short
// description generates, every level is won by its stored reference run and
// not by doing nothing, and the reference vehicles can be bought in order
// from a first launch with the first-completion rewards alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/Core/Levels/Cargo.hpp"
#include "game/Core/VehicleTree/VehicleTreeData.hpp"
#include "game/Core/Vehicles/VehicleController.hpp"
#include "game/GameBalance/GameBalanceProvider.hpp"
#include "game/GameConfigAssets.hpp"
#include "tests/game/Campaign/CampaignTesting.hpp"
#include "tools/levels/LevelGenerator.hpp"

namespace Tavelic::Haulstead::Campaign {
namespace {

namespace gen = Tools::Levels;
using Core::VehicleTree::VehicleTreeData;
using Static::BlockType;
using Static::WheelType;
using Testing::LevelRun;

const std::filesystem::path LEVELS_DIR = HAULSTEAD_LEVELS_DIR;
const std::filesystem::path ASSETS_DIR = HAULSTEAD_ASSETS_DIR;
const std::filesystem::path DATA_DIR = HAULSTEAD_CAMPAIGN_DATA_DIR;
constexpr int CAMPAIGN_LEVELS = 12;

// Binary mode keeps line endings as they are on disk, which the byte comparison with generated
// scenes relies on. A missing file gives an empty string, not an error.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Trailing line ends and spaces are dropped so that only the vehicle's own text is stored and
// parsed. A missing file comes back empty, which the reference run and the economy test assert
// against before they use it.
std::string VehicleText(int level) {
    std::string text = Read(DATA_DIR / ("Level" + std::to_string(level) + ".vehicle.txt"));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// The authored balance asset, loaded the way start-up does.
struct BalanceAsset {
    // The config types are registered and the root is set before the load, because the load needs
    // the type and resolves its key under that root.
    BalanceAsset() {
        RegisterGameConfigAssets();
        engine::Assets::SetRoot(HAULSTEAD_ASSETS_DIR);
        balance = engine::Assets::LoadConfig<GameBalance::GameBalanceProvider>("Config/GameBalanceProvider");
    }
    // The asset root is static, so it is put back for the tests that follow. Copying is deleted
    // because a copy's destructor would reset the root while the first object is still in use.
    ~BalanceAsset() { engine::Assets::SetRoot(std::string(engine::Assets::DEFAULT_ROOT)); }
    BalanceAsset(const BalanceAsset&) = delete;
    BalanceAsset& operator=(const BalanceAsset&) = delete;
    GameBalance::GameBalanceProvider* balance = nullptr;
};

struct Proof {
    int level;
    float limitSeconds;  ///< the reference run must complete within this
};

// Every level with its reference solution in tests/data/campaign.
const Proof PROOFS[] = {
    {1, 30}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 40}, {7, 40}, {8, 40}, {9, 40}, {10, 40}, {11, 40}, {12, 60},
};

// ---- Generated scenes ------------------------------------------------------------

TEST(CampaignScenes, EveryLevelSceneIsWhatItsDescriptionGenerates) {
    // An empty list would let the loop below pass without checking a single level, so it is ruled
    // out first.
    const std::vector<int> levels = gen::FindLevelDescriptions(LEVELS_DIR);
    ASSERT_FALSE(levels.empty());
    const std::string regenerate =
        "; regenerate with: cmake --build build/<dir> --target level_generator && build/<dir>/tools/level_generator";
    for (int number : levels) {
        SCOPED_TRACE("level " + std::to_string(number));
        const gen::GeneratedLevel level = gen::GenerateLevel(Read(gen::DescriptionPath(LEVELS_DIR, number)), number,
                                                             ASSETS_DIR, "Level" + std::to_string(number) + ".json");
        // Comparing inside EXPECT_TRUE keeps two whole scene files out of the failure message; the
        // path and the command to regenerate are enough.
        EXPECT_TRUE(level.scene == Read(gen::ScenePath(ASSETS_DIR, number)))
            << gen::ScenePath(ASSETS_DIR, number) << " is stale" << regenerate;
        EXPECT_TRUE(level.terrainSvg == Read(gen::TerrainPath(ASSETS_DIR, number)))
            << gen::TerrainPath(ASSETS_DIR, number) << " is stale" << regenerate;
    }
}

TEST(CampaignScenes, LevelsAreNumberedFromOneWithinTheBalanceCampaign) {
    const BalanceAsset asset;
    ASSERT_NE(asset.balance, nullptr);
    const std::vector<int> levels = gen::FindLevelDescriptions(LEVELS_DIR);
    // Depends on the numbers arriving in ascending order. With levels 1, 2 and 4, index 2 expects
    // 3, finds 4 and fails.
    for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i], static_cast<int>(i) + 1) << "no gaps";
    // The balance may plan more levels than have descriptions so far, but a level beyond its count
    // fails.
    EXPECT_LE(static_cast<int>(levels.size()), asset.balance->campaignLevelsCount());
}

// The parameterised runs below take their levels from PROOFS alone, so a new description without
// an entry would otherwise go unplayed without any failure.
TEST(CampaignScenes, EveryLevelHasAProvenReferenceRun) {
    for (int number : gen::FindLevelDescriptions(LEVELS_DIR))
        EXPECT_TRUE(
            std::any_of(std::begin(PROOFS), std::end(PROOFS), [&](const Proof& p) { return p.level == number; }))
            << "level " << number << " has no entry in PROOFS";
}

struct BadDescription {
    std::string name;
    std::string text;
    std::string message;
};

TEST(LevelGenerator, RefusesDescriptionsThatCannotBeALevelAndSaysWhere) {
    // `base` and `cargo` are fragments without outer braces, so each case can join them and add
    // its own mistake. The shorter cases leave out later members such as the spawn, so they also
    // expect the named mistake to be reported ahead of those gaps.
    const std::string base = R"("theme": "meadow", "ground": [[0, 0], [10, 0]], "spawn": [1, 1],)"
                             R"( "zone": {"x": 8, "y": 0, "w": 2, "h": 1})";
    const std::string cargo = R"(, "cargos": [{"type": "Bulb", "x": 4, "y": 0}])";
    const BadDescription cases[] = {
        {"not json", "{", "bad.json: /"},
        {"typo", "{" + base + cargo + R"(, "platfroms": []})", "unknown member \"platfroms\""},
        {"theme", R"({"theme": "moon"})", "/theme"},
        {"no cargo", "{" + base + R"(, "cargos": []})", "at least one cargo"},
        {"cargo type", "{" + base + R"(, "cargos": [{"type": "Piano", "x": 4, "y": 0}]})", "Piano"},
        {"backwards", R"({"theme": "desert", "ground": [[0, 0], [-1, 0]]})", "/ground/1: x goes backwards"},
        {"one point", R"({"theme": "desert", "ground": [[0, 0]]})", "at least two points"},
        {"zone size",
         R"({"theme": "meadow", "ground": [[0, 0], [10, 0]], "spawn": [1, 1], "cargos": [{"type": "Bulb", "x": 4, "y": 0}], "zone": {"x": 8, "y": 0, "w": 0, "h": 1}})",
         "/zone/w"},
    };
    for (const BadDescription& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Normal return is the failure here. An exception of another type is not caught below
            // and fails the test as well.
            gen::GenerateLevel(c.text, 1, ASSETS_DIR, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const gen::LevelDescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // `rfind` with position 0 matches only at the start, so the message must begin with
            // the file name passed in, while the check above accepts its text anywhere.
            EXPECT_EQ(std::string(e.what()).rfind("bad.json", 0), 0u) << e.what();
        }
    }
}

TEST(LevelGenerator, CopiesEachCargoTemplateWithIdsOfItsOwn) {
    const std::string text =
        R"({"theme": "desert", "ground": [[0, 0], [20, 0]], "spawn": [1, 1],
            "cargos": [{"type": "Sofa", "x": 4, "y": 0}, {"type": "Sofa", "x": 8, "y": 0, "angle": 90}],
            "zone": {"x": 15, "y": 0, "w": 3, "h": 1}})";
    const gen::GeneratedLevel level = gen::GenerateLevel(text, 7, ASSETS_DIR, "t.json");
    EXPECT_NE(level.scene.find("\"Sprites/Levels/Terrain/Level7\""), std::string::npos);
    // Both copies refer to their own sensors.
    EXPECT_NE(level.scene.find("{\"component\":10020}"), std::string::npos);
    // The same sensor appears as component 10020 in the first sofa and 20020 in the second. If
    // both copies kept one id, a sofa could refer to the other's sensor.
    EXPECT_NE(level.scene.find("{\"component\":20020}"), std::string::npos);
    // Only the second sofa has an angle, and its 90 degrees must land on the z axis, the one that
    // turns things in a 2D scene.
    EXPECT_NE(level.scene.find("\"rotation\":[0.0,0.0,90.0]"), std::string::npos);
    EXPECT_EQ(level.terrainSvg.rfind("<svg", 0), 0u);
    // Same input, same bytes.
    EXPECT_EQ(gen::GenerateLevel(text, 7, ASSETS_DIR, "t.json").scene, level.scene);
}

// ---- Reference runs --------------------------------------------------------------

class CampaignLevel : public ::testing::TestWithParam<Proof> {};

// Loads the level with its stored vehicle, plays the recorded input, and stops at the first frame
// on which the controller reports completion. Reaching the time limit counts as a failure.
TEST_P(CampaignLevel, TheReferenceRunCompletesTheLevelInTime) {
    const Proof proof = GetParam();
    const std::string name = "Level" + std::to_string(proof.level);
    const std::string vehicle = VehicleText(proof.level);
    ASSERT_FALSE(vehicle.empty()) << name << ".vehicle.txt";
    LevelRun run(vehicle, Read(DATA_DIR / (name + ".input")), name + ".input");
    ASSERT_EQ(run.Load(proof.level), "");
    // The level built the reference vehicle, not the fallback start vehicle.
    VehicleTreeData data;
    data.Deserialize(vehicle);
    // Only the numbers of blocks and wheels are compared, which is enough to notice a different
    // vehicle unless it happens to have the same counts.
    ASSERT_EQ(run.controller->currentVehicle()->blocks().size(), data.blocks().size());
    ASSERT_EQ(run.controller->currentVehicle()->wheels().size(), data.wheels().size());

    const float seconds = run.RunUntilCompleted(proof.limitSeconds);
    // RunUntilCompleted returns -1 at the limit and at least 1/60 s on success, so any positive
    // value means the level was won.
    EXPECT_GT(seconds, 0.0f) << name << " not completed in " << proof.limitSeconds << " s";
    EXPECT_EQ(run.services.ui->OpenCount("LevelCompletedWindow"), 1u);
    // Read on the very frame of completion, since stepping stops there: the level must not count
    // as won while a cargo is still outside the zone.
    for (const auto& cargo : run.controller->cargos()) EXPECT_TRUE(cargo->isInUnloadZone());
    std::cout << "[ " << name << " ] completed after " << seconds << " s\n";
}

// The same vehicle gets an empty script, so no key is ever pressed. All 3600 frames must pass
// without completion, which shows that the level cannot win itself, for instance by cargo rolling
// into the zone.
TEST_P(CampaignLevel, WithoutInputTheLevelIsNotCompletedInAMinute) {
    const Proof proof = GetParam();
    LevelRun run(VehicleText(proof.level), "", "none.input");
    ASSERT_EQ(run.Load(proof.level), "");
    EXPECT_LT(run.RunUntilCompleted(60), 0.0f);
    EXPECT_EQ(run.services.ui->OpenCount("LevelCompletedWindow"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Proven, CampaignLevel, ::testing::ValuesIn(PROOFS),
                         [](const ::testing::TestParamInfo<Proof>& param) {
                             // The returned text becomes the last part of the test name, as in
                             // "Level7". GoogleTest needs these names to be unique, so a level may
                             // appear only once in PROOFS.
                             return "Level" + std::to_string(param.param.level);
                         });

// ---- Economy -----------------------------------------------------------------------

int Cost(const GameBalance::GameBalanceProvider& balance, const VehicleTreeData& v) {
    // Base blocks are left out of the sum because they are never bought; every other block and
    // each wheel counts at full price, including repeats of one type.
    int total = 0;
    for (const auto& b : v.blocks())
        if (b.blockType() != BlockType::Base) total += balance.GetBlockCost(b.blockType());
    for (const auto& w : v.wheels()) total += balance.GetWheelCost(w.wheelType());
    return total;
}

// Plays the campaign's purchases in order without running any level. Each round checks ownership,
// sells the previous vehicle, buys the next one, and only then adds the level's reward and
// unlocks.
TEST(CampaignEconomy, EachReferenceVehicleIsBuiltFromOwnedPartsWithTheMoneyEarnedSoFar) {
    const BalanceAsset asset;
    const GameBalance::GameBalanceProvider* balance = asset.balance;
    ASSERT_NE(balance, nullptr);
    // Both lists are copies, because they grow with the unlocks below and the balance asset must
    // stay as loaded.
    std::vector<BlockType> blocks = balance->startBlocks();
    std::vector<WheelType> wheels = balance->startWheels();
    blocks.push_back(BlockType::Base);  // every vehicle has its one Base, never bought
    VehicleTreeData previous;
    previous.Deserialize(balance->startVehicleData());
    // The start vehicle is given: refunding its parts pays their price.
    int money = 0;
    const int levels = static_cast<int>(gen::FindLevelDescriptions(LEVELS_DIR).size());
    ASSERT_GT(levels, 0);
    for (int level = 1; level <= levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string text = VehicleText(level);
        ASSERT_FALSE(text.empty()) << "no reference vehicle";
        VehicleTreeData vehicle;
        vehicle.Deserialize(text);
        for (const auto& b : vehicle.blocks())
            EXPECT_NE(std::find(blocks.begin(), blocks.end(), b.blockType()), blocks.end())
                << Static::ToString(b.blockType()) << " is not owned yet";
        for (const auto& w : vehicle.wheels())
            EXPECT_NE(std::find(wheels.begin(), wheels.end(), w.wheelType()), wheels.end())
                << Static::ToString(w.wheelType()) << " is not owned yet";
        // Rebuilding: every part of the previous vehicle comes back in full,
        // every part of the new one is paid.
        const int available = money + Cost(*balance, previous);
        const int price = Cost(*balance, vehicle);
        EXPECT_LE(price, available) << "costs " << price << ", the player has " << available;
        // With 0 money, an old vehicle worth 100 and a new one at 80, 20 is left; a reward of 50
        // then makes 70 plus the refund of 80 for the next level. If the price was too high, the
        // check above does not stop the loop and the debt carries on.
        money = available - price;
        std::cout << "[ economy ] level " << level << ": vehicle " << price << ", left " << money << "\n";
        const auto& data = balance->GetCampaignLevelData(level);
        // Added after the purchase, so a level's vehicle can never be paid for with that level's
        // own reward. The unlocks below follow the same rule; a type listed twice does no harm, as
        // the lists are only searched.
        money += data.softCurrencyReward;
        blocks.insert(blocks.end(), data.unlockBlocks.begin(), data.unlockBlocks.end());
        wheels.insert(wheels.end(), data.unlockWheels.begin(), data.unlockWheels.end());
        // Starting from a new object keeps the parts of the older vehicle out of the next refund.
        previous = VehicleTreeData();
        previous.Deserialize(text);
    }
}

}  // namespace
}  // namespace Tavelic::Haulstead::Campaign
