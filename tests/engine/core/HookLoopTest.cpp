// The per-frame loops visit only behaviours whose class has the hook, in
// creation order, and cope with behaviours made and destroyed by hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"

namespace engine {
namespace {

using Log = std::vector<std::string>;

class Quiet : public Behaviour {};  // no per-frame hooks

class Ticker : public Behaviour {
public:
    Log* log = nullptr;
    std::string label;
    std::function<void()> onUpdate;

protected:
    void OnUpdate() override {
        log->push_back(label + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override { log->push_back(label + ".Late"); }
};

TEST(HookLoopTest, BehavioursWithoutTheHookLeaveTheLoopAndOrderHolds) {
    Runtime runtime;
    Log log;
    auto ticker = [&](const std::string& label) {
        auto* t = runtime.CreateObject(label).AddComponent<Ticker>();
        t->log = &log;
        t->label = label;
        return t;
    };
    ticker("a");
    for (int i = 0; i < 50; ++i) runtime.CreateObject("Quiet").AddComponent<Quiet>();
    Ticker* b = ticker("b");
    Ticker* c = ticker("c");
    EXPECT_EQ(runtime.updateListSize(), 53u);
    runtime.Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
    EXPECT_EQ(runtime.updateListSize(), 3u) << "the quiet ones were dropped after their first call";

    // b makes a new ticker and destroys c at once: c is not called after
    // its destruction, d joins from the next frame, after the others.
    Ticker* d = nullptr;
    b->onUpdate = [&] {
        if (d) return;
        d = ticker("d");
        runtime.DestroyImmediate(c->sceneObject());
    };
    log.clear();
    runtime.Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "a.Late", "b.Late"}));
    log.clear();
    runtime.Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "d.Update", "a.Late", "b.Late", "d.Late"}));

    // Disabled: skipped but kept; enabled again: back in its place.
    b->SetEnabled(false);
    log.clear();
    runtime.Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "d.Update", "a.Late", "d.Late"}));
    b->SetEnabled(true);
    log.clear();
    runtime.Frame(0.01f);
    EXPECT_EQ(log, (Log{"a.Update", "b.Update", "d.Update", "a.Late", "b.Late", "d.Late"}));
    EXPECT_EQ(runtime.updateListSize(), 3u);
}

}  // namespace
}  // namespace engine
