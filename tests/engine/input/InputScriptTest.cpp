/*
 * Tests the text format for scripted input, in which a line holds a frame number, an event word
 * and that event's arguments. One table lists lines that must parse to a single event, another
 * lists lines that must throw InputScriptError with an exact message. The remaining tests parse
 * whole scripts and play them through a ScriptedInputSource, which is polled with a frame number
 * and writes into an InputState, or try to load a file that does not exist.
 */
#include "engine/input/InputScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Type = ScriptedInputEvent::Type;

// The test compares every field, so a row also states what the fields its event does not use must
// hold: KeyCode::None, index 0 or an empty position.
struct GoodLine {
    std::string line;
    Type type;
    std::uint64_t frame;
    KeyCode key;
    int index;
    Vector2 position;
};

class InputScriptGoodLines : public ::testing::TestWithParam<GoodLine> {};

TEST_P(InputScriptGoodLines, ParseToTheirEvent) {
    const GoodLine& c = GetParam();
    std::vector<ScriptedInputEvent> events = ParseInputScript(c.line, "good.input");
    ASSERT_EQ(events.size(), 1u);
    const ScriptedInputEvent& e = events[0];
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.frame, c.frame);
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.index, c.index);
    EXPECT_EQ(e.position, c.position);
    EXPECT_EQ(e.line, 1);
}

// Key names match in any letter case. A single digit names the digit key, while 273 is read as a
// numeric code, here the one for Up. Scroll puts its amount in y and leaves x at 0. Extra blanks,
// a trailing comment and a carriage return are ignored, and the last row uses the largest 64-bit
// frame number, 2^64 - 1.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptGoodLines,
    ::testing::Values(GoodLine{"1 key_down d", Type::KeyDown, 1, KeyCode::D, 0, {}},
                      GoodLine{"7 key_up W", Type::KeyUp, 7, KeyCode::W, 0, {}},
                      GoodLine{"3 key_down 7", Type::KeyDown, 3, KeyCode::Digit7, 0, {}},
                      GoodLine{"3 key_down 273", Type::KeyDown, 3, KeyCode::Up, 0, {}},
                      GoodLine{"3 key_down Left", Type::KeyDown, 3, KeyCode::Left, 0, {}},
                      GoodLine{"3 key_down escape", Type::KeyDown, 3, KeyCode::Escape, 0, {}},
                      GoodLine{"3 key_down backspace", Type::KeyDown, 3, KeyCode::Backspace, 0, {}},
                      GoodLine{"3 key_down tab", Type::KeyDown, 3, KeyCode::Tab, 0, {}},
                      GoodLine{"3 key_up return", Type::KeyUp, 3, KeyCode::Return, 0, {}},
                      GoodLine{"3 key_up SPACE", Type::KeyUp, 3, KeyCode::Space, 0, {}},
                      GoodLine{"\t12   mouse_move  640.5 -2  ", Type::MouseMove, 12, KeyCode::None, 0, {640.5f, -2}},
                      GoodLine{"4 mouse_down 2", Type::MouseDown, 4, KeyCode::None, 2, {}},
                      GoodLine{"4 mouse_up 0 # release", Type::MouseUp, 4, KeyCode::None, 0, {}},
                      GoodLine{"9 scroll -1.5", Type::Scroll, 9, KeyCode::None, 0, {0, -1.5f}},
                      GoodLine{"9 scroll +2", Type::Scroll, 9, KeyCode::None, 0, {0, 2}},
                      GoodLine{"5 touch_begin 1 10 20", Type::TouchBegin, 5, KeyCode::None, 1, {10, 20}},
                      GoodLine{"6 touch_move 1 1e2 3", Type::TouchMove, 6, KeyCode::None, 1, {100, 3}},
                      GoodLine{"8 touch_end 1\r", Type::TouchEnd, 8, KeyCode::None, 1, {}},
                      GoodLine{"8 touch_cancel 0", Type::TouchCancel, 8, KeyCode::None, 0, {}},
                      GoodLine{
                          "18446744073709551615 quit", Type::Quit, 18446744073709551615ull, KeyCode::None, 0, {}}));

// The message leaves out the file and line prefix, which the test adds because the bad line has
// the same position in every script.
struct BadLine {
    std::string line;
    std::string message;  // expected after "bad.input:LINE: "
};

class InputScriptBadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLines, FailWithFileLineAndReason) {
    const BadLine& c = GetParam();
    // Two good lines first, so the line number is checked too.
    std::string text = "# header\n1 key_down a\n" + c.line + "\n5 quit\n";
    try {
        ParseInputScript(text, "bad.input");
        // FAIL returns from the test, so an accepted line is reported here and does not reach the
        // catch block.
        FAIL() << "accepted: " << c.line;
    } catch (const InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "bad.input:3: " + c.message);
        // Some rows contain control bytes, and a message has to stay on one line whatever text it
        // quotes.
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
}

// Event words are case-sensitive, unlike key names. The twenty-digit frame exceeds 64 bits and
// 1e39 exceeds the largest float, about 3.4e38, so both are refused rather than clamped. The row
// with a NUL passes its length, 14, because a plain literal would end at that byte. A quoted token
// is cut after 40 characters: 40 are shown whole, 41 gain the trailing dots.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptBadLines,
    ::testing::Values(
        BadLine{"0 quit", "expected a frame number (1 or more), got \"0\""},
        BadLine{"-3 quit", "expected a frame number (1 or more), got \"-3\""},
        BadLine{"1.5 quit", "expected a frame number (1 or more), got \"1.5\""},
        BadLine{"key_down a", "expected a frame number (1 or more), got \"key_down\""},
        BadLine{"99999999999999999999 quit", "expected a frame number (1 or more), got \"99999999999999999999\""},
        BadLine{"4", "missing event after the frame number"}, BadLine{"4 jump", "unknown event \"jump\""},
        BadLine{"4 KEY_DOWN a", "unknown event \"KEY_DOWN\""},
        BadLine{"4 key_down", "key_down takes 1 argument (KEY), got 0"},
        BadLine{"4 key_down a b", "key_down takes 1 argument (KEY), got 2"},
        BadLine{"4 key_down shift", "unknown key \"shift\""}, BadLine{"4 key_down 0x20", "unknown key \"0x20\""},
        BadLine{"4 key_down 99999", "unknown key \"99999\""}, BadLine{"4 key_down !", "unknown key \"!\""},
        BadLine{"4 mouse_move 1", "mouse_move takes 2 arguments (X Y), got 1"},
        BadLine{"4 mouse_move 1 y", "expected a number, got \"y\""},
        BadLine{"4 mouse_move nan 1", "expected a number, got \"nan\""},
        BadLine{"4 mouse_move 1 inf", "expected a number, got \"inf\""},
        BadLine{"4 mouse_move 1e39 1", "expected a number, got \"1e39\""},
        BadLine{"4 mouse_down 3", "mouse button must be 0, 1 or 2, got \"3\""},
        BadLine{"4 mouse_up left", "mouse button must be 0, 1 or 2, got \"left\""},
        BadLine{"4 scroll", "scroll takes 1 argument (DY), got 0"},
        BadLine{"4 scroll 1,5", "expected a number, got \"1,5\""},
        BadLine{"4 touch_begin -1 0 0", "touch id must be a whole number, 0 or more, got \"-1\""},
        BadLine{"4 touch_begin 1 0", "touch_begin takes 3 arguments (ID X Y), got 2"},
        BadLine{"4 touch_end 1.0", "touch id must be a whole number, 0 or more, got \"1.0\""},
        BadLine{"4 quit now", "quit takes 0 arguments, got 1"},
        // Quoted tokens are outside bytes: shortened, escaped, never cut at a NUL.
        BadLine{std::string("4 key_down a\0b", 14), "unknown key \"a\\x00b\""},
        BadLine{"4 \x1b[2Jjump\x7f\xc3\xa9", "unknown event \"\\x1b[2Jjump\\x7f\\xc3\\xa9\""},
        BadLine{"4 say\"\\hi", "unknown event \"say\\\"\\\\hi\""},
        BadLine{"4 " + std::string(40, 'k'), "unknown event \"" + std::string(40, 'k') + "\""},
        BadLine{"4 " + std::string(41, 'k'), "unknown event \"" + std::string(40, 'k') + "\"..."},
        BadLine{"4 key_down " + std::string(5'000'000, 'x'), "unknown key \"" + std::string(40, 'x') + "\"..."}));

TEST(InputScriptFile, CommentsBlankLinesAndOrderAcrossFrames) {
    std::string text =
        "# comment line\n"
        "\n"
        "   \t\n"
        "3 key_up d   # trailing comment\n"
        "1 key_down d\r\n"
        "3 mouse_down 0\n"
        "2 scroll 1";  // no final newline
    std::vector<ScriptedInputEvent> events = ParseInputScript(text, "x.input");
    // Seven lines give four events; the comment line and the two blank ones give none but still
    // count towards line numbers.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].line, 4);
    EXPECT_EQ(events[3].line, 7);

    // The source plays by frame; within a frame, in file order.
    ScriptedInputSource source(events);
    InputState s;
    // Each simulated frame opens with BeginFrame and then polls, so the checks on presses,
    // releases and scrolling see what that frame's poll delivered.
    s.BeginFrame();
    source.Poll(1, s);
    EXPECT_TRUE(s.GetKeyDown(KeyCode::D));
    s.BeginFrame();
    source.Poll(2, s);
    EXPECT_FLOAT_EQ(s.mouseScrollDelta().y, 1);
    s.BeginFrame();
    source.Poll(3, s);
    EXPECT_TRUE(s.GetKeyUp(KeyCode::D));
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    EXPECT_EQ(source.remaining(), 0u);
}

TEST(InputScriptFile, EventsOfSkippedFramesAreDropped) {
    ScriptedInputSource source(ParseInputScript("1 key_down a\n5 key_down b\n", "x.input"));
    InputState s;
    s.BeginFrame();
    // Polling starts at frame 3, so the press meant for frame 1 is discarded instead of arriving
    // late, while the one for frame 5 waits for its own poll.
    source.Poll(3, s);
    EXPECT_FALSE(s.GetKey(KeyCode::A));
    s.BeginFrame();
    source.Poll(5, s);
    EXPECT_TRUE(s.GetKey(KeyCode::B));
}

TEST(InputScriptFile, MissingFileIsAnError) {
    try {
        LoadInputScript("/nonexistent/dir/none.input");
        FAIL();
    } catch (const InputScriptError& e) {
        // With no file there is no line to point to, so the message has the path alone before the
        // reason.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/dir/none.input: no such input file");
    }
}

}  // namespace
}  // namespace engine
