#pragma once
// Scene events: an event field whose listeners are authored in scene and
// template files. Each persistent listener names a component and one of the
// methods its class registers by name (no arguments); Raise() calls them in
// the order written, then the handlers that code subscribed at run time.
//
// Classes list their callable methods beside their fields:
//
//     class LoadZone : public engine::Behaviour {
//     public:
//         static void DescribeMethods(engine::MethodTable<LoadZone>& methods) {
//             methods.Add("StartLoading", &LoadZone::StartLoading);
//         }
//         void StartLoading();
//     };
//
// A derived class puts its base's methods first with
// `Base::DescribeMethods(methods.Base<Base>())`; a class that declares none
// inherits its base's. The component registry records the table when the
// class is registered.
//
// In files (the field codec is in engine/assets/SceneEventCodec.hpp):
//
//     "pushed": {"listeners": [{"component": 12, "method": "StartLoading"},
//                              {"component": 14, "method": "Open"}]}
//
// "listeners" is optional (an empty event is {} or null). "component" is the
// id of a component in the same file; inside a template copy it refers to
// the copy's component, like every other reference. A listener whose id
// names nothing, names an object instead of a component, or whose method
// the component's class does not register is an AssetError naming the file
// and the JSON pointer of the bad value. A listener whose component has
// been destroyed is skipped when the event is raised.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Object.hpp"

namespace engine {

/// One callable method of a class: its name in files and how to call it.
struct MethodInfo {
    std::string name;
    /// Calls the method on a component of the class (or a derived one).
    std::function<void(Component&)> invoke;
};

/// The callable methods of one class, base-class methods first.
class MethodList {
public:
    explicit MethodList(std::string className) : _className(std::move(className)) {}
    MethodList(const MethodList&) = delete;
    MethodList& operator=(const MethodList&) = delete;

    const std::string& className() const { return _className; }
    const std::vector<MethodInfo>& methods() const { return _methods; }
    const MethodInfo* Find(std::string_view name) const;
    /// "A, B, C", for messages.
    std::string Names() const;

    /// Adds a method; a name already listed is replaced (a derived class
    /// may list a method of its base again).
    void Add(MethodInfo info);

private:
    std::string _className;
    std::vector<MethodInfo> _methods;
};

/// What a class fills in its `static void DescribeMethods(MethodTable<C>&)`.
template <typename T>
class MethodTable {
public:
    explicit MethodTable(MethodList& list)
        : _list(list), _ownedViews(std::make_unique<std::vector<std::shared_ptr<void>>>()), _views(_ownedViews.get()) {}
    MethodTable(MethodList& list, std::vector<std::shared_ptr<void>>* views) : _list(list), _views(views) {}

    template <typename C>
    MethodTable& Add(std::string_view name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the described class or a base of it");
        _list.Add({std::string(name), [method](Component& component) {
                       if (T* self = dynamic_cast<T*>(&component)) (self->*method)();
                   }});
        return *this;
    }

    /// The table seen as a base class's table, for the base's DescribeMethods.
    template <typename B>
    MethodTable<B>& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
        auto view = std::make_shared<MethodTable<B>>(_list, _views);
        _views->push_back(view);
        return *view;
    }

private:
    MethodList& _list;
    // Base-class views live as long as the outermost table.
    std::unique_ptr<std::vector<std::shared_ptr<void>>> _ownedViews;
    std::vector<std::shared_ptr<void>>* _views;
};

namespace detail {
template <typename B>
std::type_identity<B> MethodClass(void (*)(MethodTable<B>&));
}  // namespace detail

/// Types with a method table (their own or a base's).
template <typename T>
concept HasMethods = requires {
    detail::MethodClass(&T::DescribeMethods);
};

/// The method tables of the registered component classes, by exact class.
class MethodRegistry {
public:
    /// Builds and records T's table (once); a class without methods gets an
    /// empty one.
    template <typename T>
    static const MethodList& Register() {
        const MethodList& list = MethodsOf<T>();
        Add(std::type_index(typeid(T)), list);
        return list;
    }
    /// nullptr when the class was never registered.
    static const MethodList* Find(std::type_index type);

    template <typename T>
    static const MethodList& MethodsOf() {
        static const std::unique_ptr<MethodList> list = Build<T>();
        return *list;
    }

private:
    static void Add(std::type_index type, const MethodList& list);

    template <typename T>
    static std::unique_ptr<MethodList> Build() {
        auto list = std::make_unique<MethodList>(ShortClassName<T>());
        if constexpr (HasMethods<T>) {
            using D = typename decltype(detail::MethodClass(&T::DescribeMethods))::type;
            MethodTable<D> table(*list);
            D::DescribeMethods(table);
        }
        return list;
    }
};

/// A listener written in a file: the component and the method to call.
struct PersistentListener {
    Handle<Component> target;
    const MethodInfo* method = nullptr;
};

/// An event without arguments whose listeners come from files and code.
class SceneEvent {
public:
    SceneEvent() = default;
    SceneEvent(const SceneEvent&) = delete;
    SceneEvent& operator=(const SceneEvent&) = delete;

    /// Calls the persistent listeners in order (destroyed targets are
    /// skipped), then the handlers subscribed at run time. A listener that
    /// throws is logged and the rest still run.
    void Raise() const;
    void operator()() const { Raise(); }

    /// Run-time handlers, called after the persistent listeners.
    EventToken Subscribe(std::function<void()> handler) { return _runtime.Subscribe(std::move(handler)); }
    void Unsubscribe(EventToken token) { _runtime.Unsubscribe(token); }

    const std::vector<PersistentListener>& persistentListeners() const { return _persistent; }
    std::size_t persistentListenerCount() const { return _persistent.size(); }
    /// Adds a persistent listener (the field codec does; code may too).
    void AddPersistentListener(Handle<Component> target, const MethodInfo* method) {
        _persistent.push_back({target, method});
    }
    void SetPersistentListeners(std::vector<PersistentListener> listeners) { _persistent = std::move(listeners); }
    std::size_t runtimeSubscriberCount() const { return _runtime.subscriberCount(); }

private:
    std::vector<PersistentListener> _persistent;
    Event<> _runtime;
};

}  // namespace engine
