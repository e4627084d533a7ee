// The order canvases draw and take hits in: sorting order, then scene, then
// place in the hierarchy; nested canvases draw with their root unless they
// override sorting, and become roots when the canvas above goes away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphics/Canvas.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace engine::testing {
namespace {

class UISystemOrderTest : public UITest {
protected:
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (Canvas* c : ui->SortedCanvases()) names.push_back(c->name());
        return names;
    }
    Canvas& Nested(const std::string& name, Canvas& parent) {
        SceneObject& o = runtime.CreateObject(name, &parent.transform());
        o.ReplaceTransform<RectTransform>();
        return *o.AddComponent<Canvas>();
    }
};

TEST_F(UISystemOrderTest, EqualSortingOrdersFollowTheHierarchy) {
    Canvas& c = MakeCanvas("c", 0);
    Canvas& top = MakeCanvas("top", 5);
    Canvas& a = MakeCanvas("a", 0);
    Canvas& b = MakeCanvas("b", -2);
    (void)top;
    (void)b;
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "c", "a", "top"}));

    a.transform().SetSiblingIndex(0);  // a now comes before c
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "a", "c", "top"}));
    c.SetSortingOrder(-2);  // ties with b, which is later in the hierarchy
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "b", "a", "top"}));
}

TEST_F(UISystemOrderTest, NestedCanvasesDrawOnTheirOwnOnlyWhenTheyOverrideOrLoseTheirRoot) {
    Canvas& root = MakeCanvas("root", 1);
    Canvas& inner = Nested("inner", root);
    Canvas& deep = Nested("deep", inner);
    EXPECT_EQ(Order(), (std::vector<std::string>{"root"}));
    EXPECT_TRUE(root.isRootCanvas());
    EXPECT_FALSE(deep.isRootCanvas());
    EXPECT_EQ(deep.rootCanvas(), &root);

    deep.SetOverrideSorting(true);
    deep.SetSortingOrder(0);
    EXPECT_EQ(Order(), (std::vector<std::string>{"deep", "root"}));

    root.SetEnabled(false);  // inner is the root now; deep still overrides
    EXPECT_TRUE(inner.isRootCanvas());
    EXPECT_EQ(deep.rootCanvas(), &inner);
    // Both at order 0: the one above in the hierarchy first.
    EXPECT_EQ(Order(), (std::vector<std::string>{"inner", "deep"}));
    inner.sceneObject().SetActive(false);
    EXPECT_EQ(Order(), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace engine::testing
