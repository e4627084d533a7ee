#pragma once
// The engine's world and frame loop. One Runtime exists at a time; it owns
// the scenes (and through them every object), the behaviour lists, the
// routines and the subsystems (physics, input, tweens, rendering).
//
// One frame (Frame); the systems of each step run in their declared order
// (SystemOrder below):
//   1. systems' BeginFrame (input is polled, then the UI's pointer events)
//   2. time: unscaled delta (capped), scaled delta = unscaled * time scale
//   3. pending OnStart calls (all of them before any OnUpdate)
//   4. fixed steps from an accumulator fed by the scaled delta, at most
//      maxFixedStepsPerFrame: OnFixedUpdate, then systems' FixedStep
//   5. OnUpdate in creation order; routines waiting on the frame resume;
//      systems' AfterUpdate (tweens)
//   6. OnLateUpdate; systems' AfterLateUpdate (follow camera)
//   7. systems' Render
//   8. end-of-frame routines; deferred destruction; requested scene loads;
//      systems' EndFrame

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

class RoutineScheduler;

/// Where a subsystem runs within each phase of the frame. In every phase
/// (BeginFrame, FixedStep, AfterUpdate, AfterLateUpdate, Render, EndFrame)
/// the installed systems run by ascending order value; systems of equal
/// value run in the order they were added. So the frame's order never
/// depends on the order of the install calls. Values between the named
/// ones are allowed.
enum class SystemOrder : int {
    /// Devices and scripted input are polled into the frame's state.
    Input = 100,
    /// SDK callbacks are delivered (after the behaviours' updates).
    Sdk = 200,
    /// Fixed steps; the interpolation factor after the updates.
    Physics = 300,
    Tweens = 400,
    /// Canvases, layout and pointer events: after Input, so the event
    /// system sees this frame's input.
    UI = 500,
    /// Systems that declare no order: after the UI, before the camera.
    Default = 600,
    /// Follow cameras (late phase) and drawing, which shows the frame.
    Render = 700,
    /// Voices advance by the real frame time at the frame's end.
    Audio = 800,
};

/// A subsystem driven by the frame loop. Each hook is optional.
class RuntimeSystem {
public:
    virtual ~RuntimeSystem() = default;
    /// Its place in each phase of the frame; read once, when it is added.
    virtual SystemOrder order() const { return SystemOrder::Default; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
};

enum class LoadSceneMode { Single, Additive };

/// Fills a new scene with its content, or returns false with a message.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
/// Looks a scene up by name (the assets layer installs one).
using SceneLoader = std::function<bool(std::string_view name, Scene& scene, std::string& error)>;

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime in use; throws std::logic_error when there is none.
    static Runtime& Get();
    static Runtime* current() { return _current; }

    /// Runs one frame that advances real time by unscaledDelta seconds.
    void Frame(float unscaledDelta);

    // Subsystems. They run by their declared order (SystemOrder), equal
    // orders in the order added, whatever the order of the install calls;
    // they are destroyed after every object, the last added first.
    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        _systemIndex[typeid(T)] = raw;
        InsertSystem(std::move(system));
        return raw;
    }
    /// The installed systems in frame order.
    std::vector<RuntimeSystem*> systems() const;
    template <typename T>
    T* GetSystem() const {
        auto it = _systemIndex.find(typeid(T));
        return it == _systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects.
    /// A new active object at the root of the active scene, or under parent
    /// (keeping a local pose of identity).
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Destroys at the end of the frame. Destroying a transform destroys its
    /// object. Twice is harmless.
    void Destroy(Object& object);
    /// Destroys now. Not for an object whose hook is running.
    void DestroyImmediate(Object& object);
    /// Moves the object's root to the persistent scene.
    void DontDestroyOnLoad(SceneObject& object);

    // Scenes.
    Scene& activeScene() const { return *_activeScene; }
    Scene& persistentScene() const { return *_persistent; }
    /// Loaded scenes, persistent scene first.
    std::vector<Scene*> loadedScenes() const;
    Scene* FindScene(std::string_view name) const;
    /// Requests a load by name; it is applied at the end of this frame (a
    /// single load first destroys every scene but the persistent one). The
    /// returned operation completes then, with an error if the scene was
    /// not found or failed to build (the old scenes are gone either way).
    std::shared_ptr<AsyncOperation> LoadScene(std::string name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Scenes built by code, looked up before the loader.
    void RegisterScene(std::string name, SceneBuilder builder);
    /// Applies requested loads now instead of at the end of the frame (the
    /// player builds its first scene before the first frame). Not from a hook.
    void FlushSceneLoads();
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }

    // Queries over every loaded scene, in scene then creation order.
    /// First component of the type on an active object (components that
    /// are disabled count).
    template <typename T>
    T* FindFirstObjectByType() const {
        for (Scene* s : loadedScenes())
            for (std::size_t i = 0; i < s->objectCount(); ++i) {
                SceneObject& o = s->objectAt(i);
                if (!o.activeInHierarchy() || o.isDestroyRequested()) continue;
                if (auto* c = o.GetComponent<T>()) return c;
            }
        return nullptr;
    }
    /// Every component of the type, inactive objects included unless asked.
    template <typename T>
    std::vector<T*> FindObjectsByType(bool includeInactive = true) const {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (std::size_t i = 0; i < s->objectCount(); ++i) {
                SceneObject& o = s->objectAt(i);
                if ((!includeInactive && !o.activeInHierarchy()) || o.isDestroyRequested()) continue;
                for (const auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            }
        return out;
    }

    /// While a scope lives, new objects and components get no hooks; the
    /// loader applies fields, then calls Awaken on each new root.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Runtime& r) : _r(r) { ++_r._constructionDepth; }
        ~ConstructionScope() { --_r._constructionDepth; }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Runtime& _r;
    };
    bool isConstructing() const { return _constructionDepth > 0; }
    /// Runs the creation and enable hooks that are due on an object and
    /// everything below it (objects that are inactive wait).
    void Awaken(SceneObject& root);

    /// Ends the run: OnApplicationQuit on every behaviour, once.
    void NotifyQuit();
    bool isQuitting() const { return _quitting; }

    RoutineScheduler& routines() { return *_routines; }
    const RuntimeSettings& settings() const { return _settings; }
    /// Behaviours alive (diagnostics and benchmarks).
    std::size_t behaviourCount() const { return _behaviourCount; }
    /// Behaviours the OnUpdate loop still visits: a class without OnUpdate
    /// leaves it after its first call (the same holds for the fixed and
    /// late loops). Diagnostics and tests.
    std::size_t updateListSize() const { return _hookLists[UPDATE_LIST].size(); }

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;
    friend class Component;

    // Hooks wiring (called by SceneObject and Behaviour).
    void OnComponentAdded(Component& c);
    void OnObjectActivated(SceneObject& o);
    void OnObjectDeactivated(SceneObject& o);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Behaviour& b);
    void Unregister(Behaviour& b);

    void InsertSystem(std::unique_ptr<RuntimeSystem> system);
    template <typename F>
    void WalkSystems(F&& visit);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void NotifyDestroyTree(SceneObject& o);
    void FreeTree(SceneObject& o);
    void RunPendingStarts();
    void RunDestroyQueue();
    void ApplySceneLoads();
    void CompactBehaviours();
    template <typename F>
    void RunHook(std::size_t list, std::uint8_t hook, const char* name, F&& call);
    Scene& NewScene(std::string name);
    void UnloadScene(Scene& scene);

    static inline Runtime* _current = nullptr;

    RuntimeSettings _settings;
    struct InstalledSystem {
        int order;
        std::uint64_t added;
    };
    std::vector<std::unique_ptr<RuntimeSystem>> _systems;  // frame order
    std::vector<InstalledSystem> _systemOrder;             // parallel to _systems
    std::uint64_t _systemsAdded = 0;
    std::vector<RuntimeSystem*> _systemWalk;
    std::unordered_map<std::type_index, RuntimeSystem*> _systemIndex;

    std::vector<std::unique_ptr<Scene>> _scenes;  // [0] is the persistent scene
    Scene* _persistent = nullptr;
    Scene* _activeScene = nullptr;
    int _nextSceneHandle = 1;
    std::unordered_map<std::string, SceneBuilder> _sceneBuilders;
    SceneLoader _sceneLoader;
    struct SceneRequest {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    std::vector<SceneRequest> _sceneRequests;

    std::vector<Behaviour*> _behaviours;  // creation order; null where removed
    std::size_t _behaviourCount = 0;
    bool _behavioursDirty = false;
    // Per-frame hook loops, creation order; a behaviour whose class lacks
    // the hook is dropped after its first call (null until compacted).
    static constexpr std::size_t UPDATE_LIST = 0, FIXED_UPDATE_LIST = 1, LATE_UPDATE_LIST = 2, HOOK_LISTS = 3;
    std::vector<Behaviour*> _hookLists[HOOK_LISTS];
    bool _hookListsDirty = false;
    std::vector<Handle<Behaviour>> _pendingStart;
    std::vector<Handle<Object>> _destroyQueue;
    std::unique_ptr<RoutineScheduler> _routines;
    float _fixedAccumulator = 0;
    int _constructionDepth = 0;
    bool _quitting = false;
};

// Short forms over the current runtime.
inline SceneObject& CreateSceneObject(std::string name, Transform* parent = nullptr) {
    return Runtime::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(Object& object) { Runtime::Get().Destroy(object); }
inline void Destroy(Object* object) {
    if (object) Runtime::Get().Destroy(*object);
}
inline void DestroyImmediate(Object& object) { Runtime::Get().DestroyImmediate(object); }
inline void DontDestroyOnLoad(SceneObject& object) { Runtime::Get().DontDestroyOnLoad(object); }
template <typename T>
T* FindFirstObjectByType() {
    return Runtime::Get().FindFirstObjectByType<T>();
}
template <typename T>
std::vector<T*> FindObjectsByType(bool includeInactive = true) {
    return Runtime::Get().FindObjectsByType<T>(includeInactive);
}

}  // namespace engine
