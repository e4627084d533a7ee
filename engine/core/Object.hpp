#pragma once
// Engine objects and weak handles to them.
//
// Every SceneObject and Component is an Object with a slot in one registry.
// A Handle<T> remembers the slot and its generation; once the object is
// destroyed the generation moves on and every handle to it tests false,
// even if nobody cleared it.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

namespace detail {
/// A handle to U may stand for a handle to To.
template <typename U, typename To>
concept PointerConvertibleTo = std::is_convertible_v<U*, To*>;
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
/// Main-thread registry of live objects.
class ObjectRegistry {
public:
    static std::uint32_t Add(Object* object, std::uint32_t& generation);
    static void Remove(std::uint32_t slot);
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation) {
        if (slot >= _slots.size()) return nullptr;
        const ObjectSlot& s = _slots[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    static std::size_t liveCount() { return _slots.size() - _free.size(); }

private:
    static inline std::vector<ObjectSlot> _slots;
    static inline std::vector<std::uint32_t> _free;
};
std::string DemangledName(const std::type_info& type);
}  // namespace detail

/// Short class name of a type: the C++ name without namespaces (and without
/// template arguments). A type whose registered name must differ specialises
/// this trait; a static member would be inherited by every subclass.
template <typename T>
struct ClassNameOf {
    static std::string Get() {
        std::string full = detail::DemangledName(typeid(T));
        auto template_pos = full.find('<');
        auto scope = full.rfind("::", template_pos);
        return scope == std::string::npos ? full : full.substr(scope + 2);
    }
};
template <typename T>
std::string ShortClassName() {
    return ClassNameOf<T>::Get();
}

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Unique for the run, never reused.
    std::uint64_t instanceId() const { return _instanceId; }
    /// Short class name of the dynamic type.
    std::string className() const;
    /// True once Destroy was requested (the object still exists until the
    /// end of the frame).
    bool isDestroyRequested() const { return _destroyRequested; }

protected:
    Object();

private:
    template <typename T>
    friend class Handle;
    friend class Runtime;
    std::uint32_t _slot;
    std::uint32_t _generation;
    std::uint64_t _instanceId;
    bool _destroyRequested = false;
};

/// A weak reference to an engine object.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT
    Handle(T* object) {        // NOLINT: implicit, like a pointer
        if (object) {
            const Object* o = object;
            _slot = o->_slot;
            _generation = o->_generation;
        }
    }
    Handle(T& object) : Handle(&object) {}  // NOLINT
    template <detail::PointerConvertibleTo<T> U>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT

    /// The object, or nullptr once it has been destroyed.
    T* Get() const {
        if (_generation == 0) return nullptr;
        return static_cast<T*>(detail::ObjectRegistry::Lookup(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Same object (or both empty). A destroyed object still compares by
    /// identity; use the bool test for presence.
    template <typename U>
    bool operator==(const Handle<U>& o) const {
        return _slot == o._slot && _generation == o._generation;
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* o) const { return Get() == o; }

    template <typename U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(Get()));
    }
    void Reset() { _slot = 0, _generation = 0; }

private:
    template <typename U>
    friend class Handle;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;  // 0: empty handle
};

template <typename T>
Handle(T*) -> Handle<T>;

/// True when the handle or pointer names a live object.
template <typename T>
bool IsAlive(const Handle<T>& h) {
    return static_cast<bool>(h);
}

}  // namespace engine
