#pragma once
// One process-wide instance of a component class that survives scene loads
// and is created on demand:
//
//   class Music : public Tavelic::Common::Singleton<Music> { ... };
//   Music::instance()->Play();
//
// A second component of the class destroys its own object when created.
// After the application's quit notice `instance` stays absent.

#include <type_traits>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"

namespace Tavelic::Common {

template <typename T>
class Singleton : public engine::Behaviour {
public:
    static T* instance() {
        if (_isApplicationQuitting) return nullptr;
        if (!_instance) _instance = engine::FindFirstObjectByType<T>();
        if (!_instance) {
            // The creation hook of the new component registers it.
            T* created = engine::CreateSceneObject(engine::ShortClassName<T>()).template AddComponent<T>();
            if (!_instance) _instance = created;
        }
        return _instance.Get();
    }

protected:
    void OnCreated() override {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "Singleton<T>: T must derive from Singleton<T>");
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            engine::Destroy(sceneObject());
            return;
        }
        _instance = self;
        engine::DontDestroyOnLoad(sceneObject());
    }
    virtual void OnQuitting() { _isApplicationQuitting = true; }

private:
    void OnApplicationQuit() final { OnQuitting(); }

    static inline engine::Handle<T> _instance;
    static inline bool _isApplicationQuitting = false;
};

}  // namespace Tavelic::Common
