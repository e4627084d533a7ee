#pragma once
// The process-wide service registry. A service is filed under the type
// argument exactly as written at the call: Bind<IAudioModule>(audio) is found
// by Get<IAudioModule>() only, never by Get<AudioModule>().
//
// The registry either shares ownership of a service (Bind with a shared_ptr)
// or just points at it (Bind with a raw pointer) for services that are scene
// components and so belong to their scene objects. Main thread only.

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Tavelic {

class GameContext {
public:
    GameContext() = delete;

    /// Files a service the registry keeps alive; replaces any entry under T.
    template <typename T>
    static void Bind(std::shared_ptr<T> service) {
        // Stored as void but taken from a T*, so Get<T> casts back to the same address.
        void* raw = const_cast<void*>(static_cast<const volatile void*>(service.get()));
        Store(Key<T>(), std::shared_ptr<void>(std::move(service), raw));
    }

    /// Files a service owned elsewhere (a scene component); the caller keeps it
    /// alive while it is bound. A null pointer makes an entry that reads as null.
    template <typename T>
    static void Bind(T* service) {
        void* raw = const_cast<void*>(static_cast<const volatile void*>(service));
        Store(Key<T>(), std::shared_ptr<void>(std::shared_ptr<void>{}, raw));
    }

    /// The service filed under T, or nullptr when there is none or it is null.
    template <typename T>
        requires std::is_class_v<T>
    static T* Get() { return static_cast<T*>(Find(Key<T>())); }

    /// Removes the entry under T; absence is not an error.
    template <typename T>
    static void Unbind() {
        Remove(Key<T>());
    }

    static void UnbindAll();

private:
    // typeid drops const and volatile; the tag keeps them so the key is the
    // type argument exactly.
    template <typename T>
    struct Tag {};
    template <typename T>
    static std::type_index Key() {
        return std::type_index(typeid(Tag<T>));
    }

    static void Store(std::type_index key, std::shared_ptr<void> service);
    static void* Find(std::type_index key);
    static void Remove(std::type_index key);
};

}  // namespace Tavelic
