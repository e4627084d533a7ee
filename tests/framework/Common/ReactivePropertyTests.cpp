/*
 * Tests ReactiveProperty, a value that raises its changed event when SetValue is called and
 * remembers whether a value was set. Subscribers record or count what they receive, which lets the
 * tests check the number, order and arguments of the notifications.
 */
#include "framework/Common/ReactiveProperty.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tavelic::Common {
namespace {

class Counter : public ReactiveProperty<int> {
public:
    using ReactiveProperty::ReactiveProperty;
    // Reaches the inherited setter that stores v but neither raises changed nor makes hasValue
    // true.
    void SetQuietly(int v) { value(v); }
};

TEST(ReactivePropertyTest, HasValueOnlyOnceAValueWasSet) {
    ReactiveProperty<std::string> empty;
    EXPECT_FALSE(empty.hasValue());
    EXPECT_EQ(empty.value(), "");

    ReactiveProperty<std::string> initial("ready");
    EXPECT_TRUE(initial.hasValue());
    EXPECT_EQ(initial.value(), "ready");

    empty.SetValue("");
    EXPECT_TRUE(empty.hasValue());
}

TEST(ReactivePropertyTest, EverySetNotifiesEvenWithAnEqualValue) {
    ReactiveProperty<int> property;
    std::vector<int> seen;
    property.changed.Subscribe([&](int v) { seen.push_back(v); });
    property.SetValue(4);
    property.SetValue(4);
    EXPECT_EQ(seen, (std::vector<int>{4, 4}));
}

TEST(ReactivePropertyTest, LaterSubscribersGetTheArgumentEvenIfAnEarlierOneSetsAnother) {
    ReactiveProperty<int> property;
    std::vector<int> seen;
    property.changed.Subscribe([&](int v) {
        seen.push_back(v);
        // The condition ends the recursion, since the inner call delivers 2. The first subscriber
        // records 1, the inner raise adds 2 and 20, and the outer one then adds 10 * 1 = 10.
        if (v == 1) property.SetValue(2);
    });
    property.changed.Subscribe([&](int v) { seen.push_back(10 * v); });

    property.SetValue(1);
    // Inner set notifies both, then the outer raise goes on with its own argument.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
    EXPECT_EQ(property.value(), 2);
}

TEST(ReactivePropertyTest, ProtectedSetterStoresWithoutNotifying) {
    Counter fresh;
    int events = 0;
    fresh.changed.Subscribe([&](int) { ++events; });
    fresh.SetQuietly(9);
    EXPECT_EQ(fresh.value(), 9);
    EXPECT_FALSE(fresh.hasValue());
    EXPECT_EQ(events, 0);
}

}  // namespace
}  // namespace Tavelic::Common
