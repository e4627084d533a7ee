/*
 * Checks a UTF-8 aware conversion that puts the first character in upper case and the rest in
 * lower case. One parameterized test runs over a table of named texts covering Latin, Cyrillic and
 * Greek letters, characters without case, and malformed bytes, which must come through unchanged.
 */
#include "framework/Extensions/StringExtensions.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Tavelic::Extensions {
namespace {

// The name becomes the suffix of the generated test name, so it must be unique and made of letters
// and digits only.
struct Case {
    const char* name;
    std::string in;
    std::string expected;
};

class ToFirstUpperCharTest : public ::testing::TestWithParam<Case> {};

TEST_P(ToFirstUpperCharTest, UpperCasesFirstAndLowerCasesRest) {
    EXPECT_EQ(StringExtensions::ToFirstUpperChar(GetParam().in), GetParam().expected);
}

// The signs × and ÷ sit among the Latin-1 letters, so a plain offset of 0x20 would wrongly turn
// one into the other. Capital Σ becomes σ even at the end of a word, while an existing ς stays. In
// the last cases the literals are split after each escape because a hex escape would otherwise
// swallow a following A, B or C as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToFirstUpperCharTest,
    ::testing::Values(Case{"Empty", "", ""}, Case{"OneLetter", "a", "A"},
                      Case{"AsciiMixed", "hELLO wORLD 42", "Hello world 42"}, Case{"NonLetterFirst", "1ABC", "1abc"},
                      Case{"LatinOneLetters", "éCOLE ÀÖØÞ", "École àöøþ"}, Case{"SharpSStays", "ßTRASSE", "ßtrasse"},
                      Case{"MultiplyAndDivideSignsAreNotLetters", "×÷", "×÷"},
                      Case{"YDiaeresisUpperIsInLatinExtendedA", "ÿŸ", "Ÿÿ"},
                      Case{"LatinExtendedA", "łÓDŹ ŒŠ", "Łódź œš"}, Case{"DottedAndDotlessI", "ıİ", "Ii"},
                      Case{"Cyrillic", "пРИВЕТ МИР", "Привет мир"}, Case{"CyrillicYo", "ёЛКА ЁЖ", "Ёлка ёж"},
                      Case{"CyrillicBeyondRussian", "їЇЄҐ", "Їїєґ"}, Case{"Greek", "αΘΗΝΑ", "Αθηνα"},
                      Case{"GreekTonosAndSigmas", "άΈΟΣ ς", "Άέοσ ς"}, Case{"FinalSigmaFirst", "ς", "Σ"},
                      Case{"OtherScriptsPassThrough", "日本 ĀB", "日本 āb"},
                      Case{"InvalidFirstByteCountsAsFirst",
                           "\xFF"
                           "ABC",
                           "\xFF"
                           "abc"},
                      Case{"InvalidBytesPassThrough",
                           "a\xC3"
                           "B\xE2\x82"
                           "C\xED\xA0\x80",
                           "A\xC3"
                           "b\xE2\x82"
                           "c\xED\xA0\x80"},
                      Case{"OverlongIsNotDecoded",
                           "\xC1\x81"
                           "A",
                           "\xC1\x81"
                           "a"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Tavelic::Extensions
