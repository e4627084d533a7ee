/*
 * Calls component methods that were registered by name. Each class's methods sit in a list, and a
 * registry maps the exact type to that list. Raising an event runs its persistent listeners
 * through these entries, then the run-time handlers.
 */
#include "engine/core/SceneEvent.hpp"

#include <unordered_map>

namespace engine {

const MethodInfo* MethodList::Find(std::string_view name) const {
    for (const MethodInfo& m : _methods)
        if (m.name == name) return &m;
    return nullptr;
}

std::string MethodList::Names() const {
    std::string out;
    for (const MethodInfo& m : _methods) out += (out.empty() ? "" : ", ") + m.name;
    return out;
}

void MethodList::Add(MethodInfo info) {
    for (MethodInfo& m : _methods) {
        if (m.name == info.name) {
            // Only the call is swapped, so the entry keeps its position and its address.
            m.invoke = std::move(info.invoke);
            return;
        }
    }
    // Growth may move the entries, so a pointer from Find stays valid only while no new name is
    // added.
    _methods.push_back(std::move(info));
}

namespace {
std::unordered_map<std::type_index, const MethodList*>& Registry() {
    static std::unordered_map<std::type_index, const MethodList*> registry;
    return registry;
}
}  // namespace

// Only the address is stored, so the list must outlive its entry.
void MethodRegistry::Add(std::type_index type, const MethodList& list) { Registry()[type] = &list; }

const MethodList* MethodRegistry::Find(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second;
}

void SceneEvent::Raise() const {
    // A listener may change the event (or destroy its owner's siblings):
    // call over a copy.
    const std::vector<PersistentListener> listeners = _persistent;
    for (const PersistentListener& l : listeners) {
        Component* target = l.target.Get();
        if (!target || !l.method) continue;
        try {
            l.method->invoke(*target);
        } catch (...) {
            detail::LogHandlerException("scene event listener");
        }
    }
    _runtime.Raise();
}

}  // namespace engine
