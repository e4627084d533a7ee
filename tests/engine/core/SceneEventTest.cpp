/*
 * Checks scene events, whose listeners are named in asset files by component id and method name
 * and are bound to live components on loading. The tests write small templates or scenes into a
 * temporary folder, load them through Assets, raise the event and compare what the listeners
 * recorded in Calls. Further tests copy live objects, destroy a target, and load faulty wiring to
 * check that the error points to the bad value. Component classes must be registered and the asset
 * root set before anything is loaded, which the fixture does.
 */
#include "engine/core/SceneEvent.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EngineComponents.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/ComponentRegistry.hpp"
#include "engine/assets/FieldTable.hpp"
#include "engine/assets/Instantiate.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/io/TempDir.hpp"

namespace engine::testing {
namespace {

/// What the listeners did, in order.
std::vector<std::string>& Calls() {
    // The loader creates the listeners, so a test cannot hand them a record of its own. They share
    // this one, which SetUp empties before each test.
    static std::vector<std::string> calls;
    return calls;
}

// Carries the event under test. The names given to the field table are the keys used under
// "fields" in the JSON texts below.
class EventEmitter : public Behaviour {
public:
    static void DescribeFields(FieldTable<EventEmitter>& fields) {
        fields.Add("fired", &EventEmitter::fired).Add("_label", &EventEmitter::_label);
    }
    SceneEvent fired;
    std::string _label;
};

// Records each call with its label, so that a trace tells which copy of a listener was reached.
// The names in the method table are those a listener entry may give as its "method", and their
// order is the order in which an error message lists them.
class EventListener : public Behaviour {
public:
    static void DescribeFields(FieldTable<EventListener>& fields) { fields.Add("_label", &EventListener::_label); }
    static void DescribeMethods(MethodTable<EventListener>& methods) {
        methods.Add("Ping", &EventListener::Ping).Add("Pong", &EventListener::Pong).Add("Fail", &EventListener::Fail);
    }
    void Ping() { Calls().push_back(_label + ".Ping"); }
    void Pong() { Calls().push_back(_label + ".Pong"); }
    // Leaves no record in Calls. The tests look for its message in the log instead.
    void Fail() { throw std::runtime_error("listener failed"); }
    std::string _label;
};

/// Inherits its base's methods without a table of its own.
class EventListenerInherits : public EventListener {};

/// Adds one method to its base's.
class EventListenerExtended : public EventListener {
public:
    static void DescribeMethods(MethodTable<EventListenerExtended>& methods) {
        // The base's methods are entered first, through the base view of this table, so the names
        // come out as Ping, Pong, Fail, Extra. A class with its own table has to do this itself,
        // or a template could not name the inherited methods.
        EventListener::DescribeMethods(methods.Base<EventListener>());
        methods.Add("Extra", &EventListenerExtended::Extra);
    }
    void Extra() { Calls().push_back(_label + ".Extra"); }
};

/// A component class without methods.
class EventMute : public Behaviour {};

/// An asset folder of its own, removed afterwards.
class Scratch : public TempDir {
public:
    Scratch() : TempDir("haulstead-events") {}
    const std::string& root() const { return path(); }
};

// Emitter (component 10) on the root; listeners "a" (20) and "b" (30) on
// two children. The event calls b.Pong, a.Ping, b.Ping in that order.
const char* const WIRED = R"({"objects": [
  {"id": 1, "name": "Root", "components": [
    {"type": "EventEmitter", "id": 10, "fields": {"fired": {"listeners": [
      {"component": 30, "method": "Pong"},
      {"component": 20, "method": "Ping"},
      {"component": 30, "method": "Ping"}]}}}]},
  {"id": 2, "name": "A", "parent": 1, "components": [
    {"type": "EventListener", "id": 20, "fields": {"_label": "a"}}]},
  {"id": 3, "name": "B", "parent": 1, "components": [
    {"type": "EventListenerExtended", "id": 30, "fields": {"_label": "b"}},
    {"type": "EventMute", "id": 31}]}
]})";

class SceneEventTest : public ::testing::Test {
protected:
    // Runs for every test, so the registrations are repeated with the same classes. They must come
    // before the first load, because the files name component types as text.
    void SetUp() override {
        RegisterEngineComponents();
        ComponentRegistry::Register<EventEmitter>();
        ComponentRegistry::Register<EventListener>();
        ComponentRegistry::Register<EventListenerInherits>();
        ComponentRegistry::Register<EventListenerExtended>();
        ComponentRegistry::Register<EventMute>();
        Assets::SetRoot(scratch.root());
        Calls().clear();
    }
    // The root is static and outlasts the fixture. It is put back so that later tests do not look
    // for assets in a folder that has been removed.
    void TearDown() override { Assets::SetRoot(std::string(Assets::DEFAULT_ROOT)); }

    /// The emitter of a fresh copy of the template at Templates/<name>.
    EventEmitter& Copy(const std::string& name) {
        // Takes the name without folder and extension: "Wired" loads
        // Templates/Wired.template.json. The root object must have an EventEmitter, since the
        // result is dereferenced without a check.
        SceneObject& root = Instantiate(*Assets::LoadTemplate("Templates/" + name));
        return *root.GetComponent<EventEmitter>();
    }
    static EventListener& ListenerOf(EventEmitter& emitter, int child) {
        // Asking for EventListener also finds derived classes: child 1 of the wired template has
        // an EventListenerExtended. The child must exist and have such a component.
        return *emitter.transform().GetChild(child)->sceneObject().GetComponent<EventListener>();
    }

    // Declared before runtime and so destroyed after it: the folder is still there while the
    // runtime and its objects are taken down.
    Scratch scratch;
    Runtime runtime;
};

TEST_F(SceneEventTest, ListenersAreCalledInTheirOrderThenRuntimeHandlers) {
    scratch.Write("Templates/Wired.template.json", WIRED);
    EventEmitter& emitter = Copy("Wired");
    ASSERT_EQ(emitter.fired.persistentListenerCount(), 3u);
    // Added in code after loading, and called after the three listeners from the file.
    emitter.fired.Subscribe([] { Calls().push_back("code"); });
    emitter.fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Pong", "a.Ping", "b.Ping", "code"}));
    Calls().clear();
    emitter.fired.Raise();
    EXPECT_EQ(Calls().size(), 4u);  // persistent listeners are not used up
}

TEST_F(SceneEventTest, EachTemplateCopyCallsItsOwnComponents) {
    scratch.Write("Templates/Wired.template.json", WIRED);
    EventEmitter& first = Copy("Wired");
    EventEmitter& second = Copy("Wired");
    // Both copies start with the labels a and b from the template. Renaming those of the second
    // copy makes a call that reaches the wrong copy visible in the trace.
    ListenerOf(second, 0)._label = "a2";
    ListenerOf(second, 1)._label = "b2";
    first.fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Pong", "a.Ping", "b.Ping"}));
    Calls().clear();
    second.fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b2.Pong", "a2.Ping", "b2.Ping"}));
}

TEST_F(SceneEventTest, CopyingALiveObjectRemapsInsideAndKeepsOutsideTargets) {
    // The emitter's copy calls the copy's listener, and still the outside one.
    scratch.Write("Templates/Outer.template.json", R"({"objects": [
      {"id": 1, "name": "Holder", "components": [{"type": "EventListener", "id": 5, "fields": {"_label": "out"}}]},
      {"id": 2, "name": "Emitter", "parent": 1, "components": [
        {"type": "EventEmitter", "id": 10, "fields": {"fired": {"listeners": [
          {"component": 20, "method": "Ping"}, {"component": 5, "method": "Pong"}]}}}]},
      {"id": 3, "name": "In", "parent": 2, "components": [
        {"type": "EventListener", "id": 20, "fields": {"_label": "in"}}]}
    ]})");
    SceneObject& holder = Instantiate(*Assets::LoadTemplate("Templates/Outer"));
    SceneObject& emitterObject = holder.transform().GetChild(0)->sceneObject();
    // Copies the emitter and its child, but not the holder above them. Component 20 lies inside
    // the copied part and component 5 outside, so the first listener must move to the new child
    // and the second must stay with the original holder.
    SceneObject& clone = Instantiate(emitterObject);
    // If the copied event still called the original child, the trace would show "in.Ping" instead.
    clone.transform().GetChild(0)->sceneObject().GetComponent<EventListener>()->_label = "in-copy";
    clone.GetComponent<EventEmitter>()->fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"in-copy.Ping", "out.Pong"}));
}

TEST_F(SceneEventTest, DestroyedTargetsAreSkippedAndAThrowingListenerDoesNotStopTheRest) {
    scratch.Write("Templates/Faulty.template.json", R"({"objects": [
      {"id": 1, "name": "Root", "components": [
        {"type": "EventEmitter", "id": 10, "fields": {"fired": {"listeners": [
          {"component": 20, "method": "Ping"}, {"component": 30, "method": "Fail"},
          {"component": 30, "method": "Pong"}]}}}]},
      {"id": 2, "name": "A", "parent": 1, "components": [{"type": "EventListener", "id": 20, "fields": {"_label": "a"}}]},
      {"id": 3, "name": "B", "parent": 1, "components": [{"type": "EventListener", "id": 30, "fields": {"_label": "b"}}]}
    ]})");
    EventEmitter& emitter = Copy("Faulty");
    LogCapture log;
    emitter.fired.Raise();
    // Fail stands between these two calls, so the presence of b.Pong shows that the raise went on
    // after the exception.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Ping", "b.Pong"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "listener failed"), 1u);

    // Object A goes away at once, while the event still has an entry for its component. The next
    // raise must pass over that entry and reach b again.
    DestroyImmediate(emitter.transform().GetChild(0)->sceneObject());
    Calls().clear();
    emitter.fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"b.Pong"}));
}

TEST_F(SceneEventTest, DerivedClassesCallInheritedAndAddedMethods) {
    scratch.Write("Templates/Derived.template.json", R"({"objects": [
      {"id": 1, "name": "Root", "components": [
        {"type": "EventEmitter", "id": 10, "fields": {"fired": {"listeners": [
          {"component": 20, "method": "Pong"}, {"component": 30, "method": "Extra"},
          {"component": 30, "method": "Ping"}]}}},
        {"type": "EventListenerInherits", "id": 20, "fields": {"_label": "i"}},
        {"type": "EventListenerExtended", "id": 30, "fields": {"_label": "e"}}]}
    ]})");
    // All three components sit on one object, so the targets are told apart by their component ids
    // and not by their object. Component 20 has a class without its own method table and must
    // still answer to Pong.
    Copy("Derived").fired.Raise();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"i.Pong", "e.Extra", "e.Ping"}));
    EXPECT_EQ(MethodRegistry::MethodsOf<EventListenerExtended>().Names(), "Ping, Pong, Fail, Extra");
}

TEST_F(SceneEventTest, AnEmptyOrAbsentEventLoadsAndRaisesNothing) {
    // The root's event has no list of listeners, and the child's is null. Both must load without
    // an error, and the root's is then raised.
    scratch.Write("Templates/Empty.template.json", R"({"objects": [
      {"id": 1, "name": "Root", "components": [
        {"type": "EventEmitter", "fields": {"fired": {}}}]},
      {"id": 2, "name": "Null", "parent": 1, "components": [
        {"type": "EventEmitter", "fields": {"fired": null}}]}
    ]})");
    EventEmitter& emitter = Copy("Empty");
    EXPECT_EQ(emitter.fired.persistentListenerCount(), 0u);
    emitter.fired.Raise();
    EXPECT_TRUE(Calls().empty());
}

// One faulty value for the event, with the place and the message that the load error must report.
// The message is matched in part, so its wording around that text may change.
struct BadListener {
    const char* name;
    const char* listeners;  // the value of "fired"
    const char* pointer;    // of the bad value
    const char* says;       // part of the message
};

// Every case sits in the first object's only component.
const BadListener BAD_LISTENERS[] = {
    {"unknown id", R"({"listeners": [{"component": 20, "method": "Ping"}, {"component": 99, "method": "Ping"}]})",
     "/objects/0/components/0/fields/fired/listeners/1/component", "no object or component has the id 99"},
    {"an object, not a component", R"({"listeners": [{"component": 2, "method": "Ping"}]})",
     "/objects/0/components/0/fields/fired/listeners/0/component", "the id 2 is an object"},
    {"unknown method", R"({"listeners": [{"component": 20, "method": "Pang"}]})",
     "/objects/0/components/0/fields/fired/listeners/0/method",
     "EventListener has no method \"Pang\" (it has Ping, Pong, Fail)"},
    {"class without methods", R"({"listeners": [{"component": 21, "method": "Ping"}]})",
     "/objects/0/components/0/fields/fired/listeners/0/method", "EventMute has no method \"Ping\" (it registers none)"},
    {"method not a string", R"({"listeners": [{"component": 20, "method": 3}]})",
     "/objects/0/components/0/fields/fired/listeners/0/method", "expected a method name"},
    {"missing method", R"({"listeners": [{"component": 20}]})", "/objects/0/components/0/fields/fired/listeners/0",
     "needs a \"method\""},
    {"unknown member", R"({"listeners": [{"component": 20, "method": "Ping", "args": 1}]})",
     "/objects/0/components/0/fields/fired/listeners/0/args", "unknown member \"args\""},
    {"listeners not a list", R"({"listeners": {"component": 20}})", "/objects/0/components/0/fields/fired/listeners",
     "expected an array of listeners"},
    {"not an event", R"([1])", "/objects/0/components/0/fields/fired", "expected a scene event"},
};

TEST_F(SceneEventTest, BadListenersAreLoadErrorsNamingTheFileAndPointer) {
    for (const BadListener& c : BAD_LISTENERS) {
        SCOPED_TRACE(c.name);
        // All cases use the same template path, so loaded assets are dropped first. Otherwise a
        // case could meet the result of an earlier file instead of the one written next.
        Assets::Clear();
        // The ids here are what the table refers to: 2 is an object, 20 a listener with methods,
        // 21 a component without any, and 99 does not exist. Changing one of them means changing
        // the cases too.
        scratch.Write("Templates/Bad.template.json", std::string(R"({"objects": [
          {"id": 1, "name": "Root", "components": [{"type": "EventEmitter", "id": 10, "fields": {"fired": )") +
                                                         c.listeners + R"(}}]},
          {"id": 2, "name": "A", "parent": 1, "components": [
            {"type": "EventListener", "id": 20}, {"type": "EventMute", "id": 21}]}
        ]})");
        try {
            (void)Assets::LoadTemplate("Templates/Bad");
            // Reached when the load does not throw, which would let a faulty case pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const AssetError& e) {
            // The file is reported relative to the asset root, so the expected text does not
            // depend on where the temporary folder lies.
            EXPECT_EQ(e.file(), "Templates/Bad.template.json");
            EXPECT_EQ(e.pointer(), c.pointer);
            EXPECT_NE(e.detail().find(c.says), std::string::npos) << e.detail();
        }
    }
}

TEST_F(SceneEventTest, ABadListenerInASceneFailsTheSceneLoadWithItsPointer) {
    // Lets the runtime find scenes by name: "Wiring" stands for Scenes/Wiring.scene.json under the
    // asset root.
    Assets::InstallSceneLoader(runtime);
    scratch.Write("Scenes/Wiring.scene.json", R"({"objects": [
      {"id": 1, "name": "Button", "components": [{"type": "EventEmitter", "fields": {"fired": {"listeners": [
        {"component": 7, "method": "Ping"}]}}}]},
      {"id": 2, "name": "Zone", "components": [{"type": "EventListener", "id": 7}]}
    ]})");
    scratch.Write("Scenes/Miswired.scene.json", R"({"objects": [
      {"id": 1, "name": "Button", "components": [{"type": "EventEmitter", "fields": {"fired": {"listeners": [
        {"component": 7, "method": "StartLoading"}]}}}]},
      {"id": 2, "name": "Zone", "components": [{"type": "EventListener", "id": 7}]}
    ]})");
    LogCapture log;
    auto good = runtime.LoadScene("Wiring");
    // The load is done within this frame, so its result can be read directly afterwards.
    runtime.Frame(0.02f);
    ASSERT_TRUE(good->succeeded()) << good->error();
    auto* emitter = FindFirstObjectByType<EventEmitter>();
    ASSERT_NE(emitter, nullptr);
    emitter->fired.Raise();
    // The Zone listener is given no label in its file, so nothing stands before the dot.
    EXPECT_EQ(Calls(), (std::vector<std::string>{".Ping"}));

    // A scene that cannot be loaded does not throw here. The operation still counts as done, and
    // its error text must hold both the file and the pointer to the unknown method name.
    auto bad = runtime.LoadScene("Miswired");
    runtime.Frame(0.02f);
    ASSERT_TRUE(bad->isDone());
    EXPECT_NE(bad->error().find("Scenes/Miswired.scene.json"), std::string::npos) << bad->error();
    EXPECT_NE(bad->error().find("/objects/0/components/0/fields/fired/listeners/0/method"), std::string::npos)
        << bad->error();
}

}  // namespace
}  // namespace engine::testing
