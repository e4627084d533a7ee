// The level controller announces level 1's first playable frame once, with
// a line that is the same in every headless run (the start-up bench times
// the real player to it).

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Player.hpp"
#include "engine/io/TempDir.hpp"
#include "framework/Common/GameContext.hpp"

namespace {

using engine::testing::ReadRaw;

constexpr const char* PLAYABLE = "LevelController: level 1 playable at frame ";

class FirstPlayableFrame : public ::testing::Test {
protected:
    ~FirstPlayableFrame() override { Tavelic::GameContext::UnbindAll(); }

    /// The announcing lines of a first launch run for `frames` frames.
    std::vector<std::string> PlayableLines(int frames) {
        const std::string run = std::to_string(_runs++);
        std::ostringstream out, err;
        const int code =
            haulstead::RunPlayer({"--headless", "--frames", std::to_string(frames), "--assets", HAULSTEAD_ASSETS_DIR,
                                  "--data-dir", tmp / ("data" + run), "--log-file", tmp / ("log" + run)},
                                 out, err);
        Tavelic::GameContext::UnbindAll();
        EXPECT_EQ(code, 0) << err.str();
        std::vector<std::string> lines;
        std::istringstream log(ReadRaw(tmp / ("log" + run)));
        for (std::string line; std::getline(log, line);)
            if (line.find(PLAYABLE) != std::string::npos) lines.push_back(line);
        return lines;
    }

    engine::testing::TempDir tmp;

private:
    int _runs = 0;
};

TEST_F(FirstPlayableFrame, IsAnnouncedOnceInItsFrameAndTheSameEveryRun) {
    const std::vector<std::string> first = PlayableLines(90);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(PlayableLines(90), first);

    // The frame named is the one the line comes in: one frame fewer, no line.
    const std::string rest = first[0].substr(first[0].find(PLAYABLE) + std::string(PLAYABLE).size());
    const int frame = std::stoi(rest);
    ASSERT_GT(frame, 1);
    EXPECT_EQ(PlayableLines(frame), first);
    EXPECT_TRUE(PlayableLines(frame - 1).empty());
}

}  // namespace
