/*
 * Converts a scene event's persistent listeners to and from {"listeners": [{"component": id,
 * "method": name}]}. Reading resolves each id through the context and looks the method up in the
 * table registered for the target's class. The same path serves two purposes: with a live
 * component the listener is bound, with only a recorded class the entry is merely checked. Writing
 * goes the other way, asking its context for the id of each live target.
 */
#include "engine/assets/SceneEventCodec.hpp"

#include "engine/assets/FieldCodec.hpp"

namespace engine::detail {

namespace {

// A member written as null still gives a non-null pointer, to a null value; only a missing member
// gives nullptr. The pointer refers into the object.
const JSON* Member(const JSON& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// The method table of the listener's class: the live component's when
/// instantiating, the recorded class's while checking a file.
const MethodList* MethodsOfTarget(const RefTarget& target) {
    // typeid of the dereferenced component yields its dynamic class, so methods are looked up for
    // the actual class and not for Component.
    if (target.component) return MethodRegistry::Find(std::type_index(typeid(*target.component)));
    if (target.type) return MethodRegistry::Find(target.type->type);
    return nullptr;
}

std::string TargetClass(const RefTarget& target) {
    if (target.component) return target.component->className();
    return target.type ? target.type->name : std::string("the component");
}

}  // namespace

void ReadSceneEvent(SceneEvent& out, const JSON& in, ReadContext& ctx, const JSONPath& at) {
    // Listeners are gathered here and handed over at the end, so a failure part way leaves the
    // event's former listeners in place.
    std::vector<PersistentListener> listeners;
    if (in.is_null()) {
        out.SetPersistentListeners(std::move(listeners));
        return;
    }
    // The code after this and the later checks uses what was tested, so it relies on Fail not
    // returning.
    if (!in.is_object()) ctx.Fail(at, "expected a scene event {\"listeners\": [...]}, found " + Describe(in));
    ctx.RejectUnknownMembers(in, {"listeners"}, at, "a scene event");
    if (const JSON* list = Member(in, "listeners")) {
        JSONPath listAt = at.Key("listeners");
        if (!list->is_array()) ctx.Fail(listAt, "expected an array of listeners, found " + Describe(*list));
        listeners.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            const JSON& entry = (*list)[i];
            JSONPath entryAt = listAt.Index(i);
            if (!entry.is_object())
                ctx.Fail(entryAt,
                         "expected a listener {\"component\": id, \"method\": name}, found " + Describe(entry));
            ctx.RejectUnknownMembers(entry, {"component", "method"}, entryAt, "a listener");
            const JSON* component = Member(entry, "component");
            if (!component) ctx.Fail(entryAt, "a listener needs a \"component\"");
            const JSON* method = Member(entry, "method");
            if (!method) ctx.Fail(entryAt, "a listener needs a \"method\"");

            JSONPath componentAt = entryAt.Key("component");
            std::int64_t id = 0;
            ReadInteger(id, *component, ctx, componentAt);
            const RefTarget target = ctx.ResolveComponent(id, componentAt);

            JSONPath methodAt = entryAt.Key("method");
            if (!method->is_string()) ctx.Fail(methodAt, "expected a method name, found " + Describe(*method));
            // The name's type is checked before the test for a missing target, so a malformed
            // entry is reported even when its target is gone.
            const std::string& name = method->get_ref<const std::string&>();
            if (!target.component && !target.type) continue;  // the target is gone (a copy of a live object)
            const MethodList* methods = MethodsOfTarget(target);
            const MethodInfo* info = methods ? methods->Find(name) : nullptr;
            if (!info) {
                // A class without a table and one with an empty name list both end up as "it
                // registers none".
                const std::string names = methods ? methods->Names() : std::string{};
                ctx.Fail(methodAt, TargetClass(target) + " has no method \"" + name + "\" (" +
                                       (names.empty() ? std::string("it registers none") : "it has " + names) + ")");
            }
            // With only a class known there is nothing to bind, so checking a file yields an empty
            // list.
            if (target.component) listeners.push_back({Handle<Component>(target.component), info});
        }
    }
    out.SetPersistentListeners(std::move(listeners));
}

void WriteSceneEvent(const SceneEvent& value, JSON& out, WriteContext& ctx) {
    JSON list = JSON::array();
    for (const PersistentListener& l : value.persistentListeners()) {
        const Component* target = l.target.Get();
        // Listeners whose target no longer exists, or that have no method, are left out, as they
        // could not be written as a valid entry.
        if (!target || !l.method) continue;
        JSON entry = JSON::object();
        entry["component"] = ctx.IdFor(*target);
        entry["method"] = l.method->name;
        list.push_back(std::move(entry));
    }
    out = JSON::object();
    // The member is written even when the list is empty, giving {"listeners": []}, which reads
    // back as an event without persistent listeners.
    out["listeners"] = std::move(list);
}

}  // namespace engine::detail
