/*
 * Checks how a text label is broken into lines and how it reports its size. A test builds a label
 * through MakeText, changes a property and reads the result straight away without running a frame,
 * so the label has to answer from its current text, rectangle and settings. Font::Default supplies
 * the measurements that the label's own results are held against.
 */
#include "engine/ui/graphics/Text.hpp"

#include <gtest/gtest.h>

#include "engine/ui/UITestSupport.hpp"

namespace engine::testing {
namespace {

class TextTest : public UITest {
protected:
    Text& MakeText(const std::string& text, Vector2 size, int fontSize = 20) {
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& r = MakeRect("Label", canvas.transform(), {0, 0}, size);
        auto* t = r.sceneObject().AddComponent<Text>();
        t->SetFontSize(fontSize);
        t->SetText(text);
        return *t;
    }
    static std::string Join(const std::vector<std::string>& lines, const char* with) {
        std::string out;
        for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? with : "") + lines[i];
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(TextTest, WrapsAKnownStringAtTheRectangleWidth) {
    Text& t = MakeText("The quick brown fox jumps over the lazy dog", {200, 100});
    EXPECT_EQ(t.lines(), (Lines{"The quick brown", "fox jumps over the", "lazy dog"}));
    t.rectTransform().SetSizeDelta({300, 100});
    EXPECT_EQ(t.lineCount(), 2);
    t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t.lineCount(), 1);
}

TEST_F(TextTest, BreaksAtNewlinesAndInsideWordsTooLongForALine) {
    Text& t = MakeText("a\nb\n\nc", {200, 100});
    EXPECT_EQ(t.lines(), (Lines{"a", "b", "", "c"}));

    std::shared_ptr<Font> font = Font::Default();
    const std::string word = "Donaudampfschifffahrtsgesellschaft";
    t.SetText(word);
    t.rectTransform().SetSizeDelta({60, 100});
    Lines lines = t.lines();
    EXPECT_GT(lines.size(), 3u);
    // Gluing the pieces together without a separator must give the word back, so a forced break
    // neither loses a character nor adds a hyphen.
    EXPECT_EQ(Join(lines, ""), word);
    for (const std::string& l : lines) EXPECT_LE(font->Width(l, 20), 60);
}

TEST_F(TextTest, CyrillicAndAccentedTextWrapBetweenWholeCharacters) {
    const std::string ru = "Съешь же ещё этих мягких французских булок, да выпей чаю";
    Text& t = MakeText(ru, {200, 200});
    EXPECT_EQ(t.lineCount(), 5);
    // The space at a line break belongs to neither line, so putting one space back per break
    // restores the sentence.
    EXPECT_EQ(Join(t.lines(), " "), ru);

    const std::string de = "Größenänderung übermäßig";
    t.SetText(de);
    t.rectTransform().SetSizeDelta({40, 200});  // narrower than either word
    std::string joined = Join(t.lines(), "");
    EXPECT_EQ(joined, "Größenänderungübermäßig");  // no split inside a UTF-8 sequence
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text& t = MakeText("The quick brown fox jumps over the lazy dog", {200, 60});
    t.SetResizeTextForBestFit(true);
    t.SetResizeTextMinSize(8);
    t.SetResizeTextMaxSize(40);
    int size = t.resolvedFontSize();
    EXPECT_GE(size, 8);
    // Staying below the maximum of 40 makes the later check of size + 1 meaningful: that size was
    // permitted and was refused for its height alone.
    EXPECT_LT(size, 40);
    std::shared_ptr<Font> font = Font::Default();
    // Repeats the sum independently of the label: lines wrapped at width 200, times the line
    // height at that size, against the height of 60.
    auto fits = [&](int s) {
        return static_cast<float>(font->Wrap(t.text(), s, 200).size() * font->LineSkip(s)) <= 60;
    };
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1));
}

TEST_F(TextTest, TruncationDropsLinesBelowTheRectangle) {
    Text& t = MakeText("The quick brown fox jumps over the lazy dog", {200, 50});  // two lines of 24
    // By default lines may run past the rectangle: three lines need 72 units of the 50 and are
    // still kept.
    EXPECT_EQ(t.lineCount(), 3);
    t.SetVerticalOverflow(VerticalWrapMode::Truncate);
    EXPECT_EQ(t.lines(), (Lines{"The quick brown", "fox jumps over the"}));
}

TEST_F(TextTest, OffersItsExtentToLayouts) {
    Text& t = MakeText("The quick brown fox", {100, 100});
    EXPECT_FLOAT_EQ(t.preferredWidth(), static_cast<float>(Font::Default()->Width("The quick brown fox", 20)));
    EXPECT_FLOAT_EQ(t.preferredHeight(), 2 * 24.0f);  // wrapped at 100 into two lines
    t.SetText("");
    EXPECT_EQ(t.preferredWidth(), 0);
    // Empty text has no lines at all, not one empty line.
    EXPECT_EQ(t.lineCount(), 0);
}

}  // namespace
}  // namespace engine::testing
