/*
 * Exercises random picks, random selections and shuffling over lists and maps. The fixture swaps
 * the random source for a script, so each expected result can be worked out by hand, and the
 * recorded draws show how large a range each step asked for. The script is consumed from the front
 * while the draws pile up, so tests with several steps refill the one and clear the other. The
 * final test leaves the script out and runs on the seeded generator.
 */
#include "framework/Extensions/CollectionExtensions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tavelic::Extensions {
namespace {

// Replaces the shared generator with a scripted list of answers and records
// every draw as (count, answer).
class CollectionExtensionsTest : public ::testing::Test {
protected:
    // The count is the size of the range asked for, so a valid answer lies in 0 to count - 1. The
    // defaulted equality lets a test compare the whole record of draws at once.
    struct DrawCall {
        std::size_t count;
        std::size_t answer;
        bool operator==(const DrawCall&) const = default;
    };
    // Answers leave from the front, one per draw. Once the script runs out every draw answers 0,
    // so a test that must notice extra draws has to check the record as well.
    std::deque<std::size_t> script;
    std::vector<DrawCall> draws;

    void SetUp() override {
        // The lambda holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone.
        CollectionExtensions::SetDrawSource([this](std::size_t count) {
            std::size_t answer = 0;
            if (!script.empty()) {
                answer = script.front();
                script.pop_front();
            }
            draws.push_back({count, answer});
            return answer;
        });
    }
    // An empty function takes the scripted source out again. Without this the static class would
    // keep calling into a destroyed fixture, and the seeded test at the end would not reach the
    // real generator.
    void TearDown() override { CollectionExtensions::SetDrawSource({}); }
};

TEST_F(CollectionExtensionsTest, SinglePickUsesOneDrawOverTheWholeCollection) {
    const std::vector<std::string> items{"a", "b", "c"};
    script = {2};
    EXPECT_EQ(CollectionExtensions::GetRandom(items), "c");

    const std::map<int, std::string> dictionary{{5, "five"}, {1, "one"}, {3, "three"}};
    script = {1};
    const auto& entry = CollectionExtensions::GetRandom(dictionary);
    // Iteration order of a std::map is key order: 1, 3, 5.
    EXPECT_EQ(entry.first, 3);
    EXPECT_EQ(entry.second, "three");

    EXPECT_EQ(draws, (std::vector<DrawCall>{{3, 2}, {3, 1}}));
}

TEST_F(CollectionExtensionsTest, SinglePickFromEmptyCollectionThrows) {
    // The emptiness check has to come before the draw, since a range of zero has no valid answer;
    // the empty record below proves that order.
    EXPECT_THROW(CollectionExtensions::GetRandom(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(CollectionExtensions::GetRandom(std::unordered_map<int, int>{}), std::out_of_range);
    EXPECT_TRUE(draws.empty());
}

TEST_F(CollectionExtensionsTest, ListSelectionDrawsFromAShrinkingPoolThenRepeats) {
    const std::vector<int> items{10, 20, 30, 40, 50};
    struct Case {
        std::int32_t size;
        std::deque<std::size_t> script;
        std::vector<int> expected;
        // The range sizes expected for each draw, which tell a shrinking pool from repeated draws
        // over the full list.
        std::vector<std::size_t> drawCounts;
    };
    // For size 2 the first draw, 4 of 5, takes 50 and leaves 10, 20, 30, 40; the second, 0 of 4,
    // takes 10. For size 7 the pool is empty after five draws, so the last two range over all 5
    // items again and answer 4 gives 50 both times.
    const Case cases[] = {
        {0, {}, {}, {}},
        {2, {4, 0}, {50, 10}, {5, 4}},
        // Size equal to the count: a permutation.
        {5, {1, 1, 1, 1, 0}, {20, 30, 40, 50, 10}, {5, 4, 3, 2, 1}},
        // Two more than the count: every element once, then draws over the whole list.
        {7, {0, 0, 0, 0, 0, 4, 4}, {10, 20, 30, 40, 50, 50, 50}, {5, 4, 3, 2, 1, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        script = c.script;
        // The record is shared by the whole test, so draws of the previous case would otherwise be
        // counted here.
        draws.clear();
        EXPECT_EQ(CollectionExtensions::GetRandom(items, c.size), c.expected);
        std::vector<std::size_t> counts;
        for (const DrawCall& d : draws) counts.push_back(d.count);
        EXPECT_EQ(counts, c.drawCounts);
    }
}

TEST_F(CollectionExtensionsTest, ListSelectionRemovesTheFirstEqualElementFromThePool) {
    // Picking the second 1 removes the first: the pool becomes {2, 1}, so the
    // next draw at 0 gives 2, not 1.
    script = {2, 0};
    EXPECT_EQ(CollectionExtensions::GetRandom(std::vector<int>{1, 2, 1}, 2), (std::vector<int>{1, 2}));
}

TEST_F(CollectionExtensionsTest, ListSelectionEndsForValuesUnequalToThemselves) {
    const float nan = std::nanf("");
    // Draw 1 of 2 takes 2.0 and leaves only the NaN, which draw 0 then takes. NaN equals nothing,
    // itself included, so a removal that searches by equality cannot find it; the selection must
    // still stop after two draws.
    script = {1, 0};
    const std::vector<float> picked = CollectionExtensions::GetRandom(std::vector<float>{nan, 2.0f}, 2);
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0], 2.0f);
    EXPECT_TRUE(std::isnan(picked[1]));
    EXPECT_EQ(draws.size(), 2u);
}

TEST_F(CollectionExtensionsTest, EmptyListGivesEmptySelectionWithoutDraws) {
    EXPECT_TRUE(CollectionExtensions::GetRandom(std::vector<int>{}, 3).empty());
    EXPECT_TRUE(draws.empty());
}

TEST_F(CollectionExtensionsTest, NegativeSizeThrows) {
    // A negative size is refused for lists and maps alike, before the random source is touched.
    EXPECT_THROW(CollectionExtensions::GetRandom(std::vector<int>{1}, -1), std::invalid_argument);
    EXPECT_THROW(CollectionExtensions::GetRandom(std::map<int, int>{{1, 1}}, -1), std::invalid_argument);
    EXPECT_TRUE(draws.empty());
}

TEST_F(CollectionExtensionsTest, DictionarySelectionNeverRepeatsOrExceedsTheEntryCount) {
    const std::map<std::string, int> items{{"a", 1}, {"b", 2}, {"c", 3}};
    script = {2, 0, 0};
    // Ten are asked for but only three exist, so the selection stops at three. Draw 2 of a, b, c
    // takes c, draw 0 of a, b takes a, and the last draw takes b; the ranges 3, 2, 1 show that a
    // taken entry never returns to the pool.
    EXPECT_EQ(CollectionExtensions::GetRandom(items, 10), (std::map<std::string, int>{{"c", 3}, {"a", 1}, {"b", 2}}));
    EXPECT_EQ(draws, (std::vector<DrawCall>{{3, 2}, {2, 0}, {1, 0}}));

    draws.clear();
    script = {1};
    EXPECT_EQ(CollectionExtensions::GetRandom(items, 1), (std::map<std::string, int>{{"b", 2}}));
    EXPECT_EQ(draws.size(), 1u);
}

TEST_F(CollectionExtensionsTest, DictionarySelectionFollowsTheMapsOwnIterationOrder) {
    std::unordered_map<int, int> items;
    for (int i = 0; i < 20; ++i) items.emplace(i, i * i);
    // The order of an unordered_map is unspecified, so it is read from the very map under test
    // instead of being written out. Answer 7 must then pick the eighth key met.
    std::vector<int> order;
    for (const auto& [key, value] : items) order.push_back(key);

    script = {7};
    const auto picked = CollectionExtensions::GetRandom(items, 1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked.begin()->first, order[7]);
}

TEST_F(CollectionExtensionsTest, ShuffleSwapsFromTheEnd) {
    std::vector<char> items{'a', 'b', 'c', 'd'};
    script = {0, 1, 1};
    CollectionExtensions::Shuffle(items);
    // n=4: swap 0,3 -> d b c a; n=3: swap 1,2 -> d c b a; n=2: swap 1,1.
    EXPECT_EQ(items, (std::vector<char>{'d', 'c', 'b', 'a'}));
    EXPECT_EQ(draws, (std::vector<DrawCall>{{4, 0}, {3, 1}, {2, 1}}));

    draws.clear();
    // The last swap is drawn at n=2, so a list of one or no items needs no draw at all.
    std::vector<char> one{'x'}, none;
    CollectionExtensions::Shuffle(one);
    CollectionExtensions::Shuffle(none);
    EXPECT_EQ(one, std::vector<char>{'x'});
    EXPECT_TRUE(draws.empty());
}

TEST_F(CollectionExtensionsTest, DrawSourceAnsweringOutOfRangeIsCaught) {
    // For three items the valid answers are 0 to 2, so 3 is the first one past the end. It must
    // raise an error, not read beyond the list.
    script = {3};
    EXPECT_THROW(CollectionExtensions::GetRandom(std::vector<int>{1, 2, 3}), std::out_of_range);
}

// Uses TEST rather than the fixture so that no scripted source is installed and Reseed governs the
// draws.
TEST(CollectionExtensionsGeneratorTest, SameSeedGivesSameSequenceAndPicksStayInRange) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[static_cast<std::size_t>(i)] = i;

    CollectionExtensions::Reseed(1234);
    std::vector<int> first = items;
    CollectionExtensions::Shuffle(first);
    CollectionExtensions::Reseed(1234);
    std::vector<int> second = items;
    CollectionExtensions::Shuffle(second);
    EXPECT_EQ(first, second);
    // Guards against a shuffle that does nothing, which would pass both the equality and the
    // permutation check.
    EXPECT_NE(first, items);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), items.begin()));

    // A size equal to the item count uses up the pool exactly, so whatever the generator answers
    // the result holds each item once.
    const std::vector<int> picked = CollectionExtensions::GetRandom(items, 50);
    EXPECT_TRUE(std::is_permutation(picked.begin(), picked.end(), items.begin()));
}

}  // namespace
}  // namespace Tavelic::Extensions
