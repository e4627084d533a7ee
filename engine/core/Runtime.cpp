/*
 * Owns the scenes, systems and routine scheduler, and drives them through a fixed sequence of
 * phases in Frame. Components enter through OnComponentAdded or, when built under construction or
 * inactive, through OnObjectActivated; both run OnCreated, then OnEnabled, which queues OnStart
 * for the next RunPendingStarts. Destruction and scene loads are queued and applied near the end
 * of the frame. Hooks may create or destroy objects at nearly any point, so loops go by index,
 * lists get null slots instead of erasures, and handles are checked again after hooks.
 */
#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/Log.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/TimeState.hpp"

namespace engine {

namespace {

/// Runs one hook; an exception is logged and ends only that call.
template <typename F>
void SafeCall(const char* hook, Component& c, F&& f) {
    // The description is built only when a hook throws, so an ordinary call does no string work.
    try {
        f();
    } catch (...) {
        std::string where = c.className() + "." + hook + " on " + c.name();
        detail::LogHandlerException(where.c_str());
    }
}

}  // namespace

// ---------------------------------------------------------------- lifetime

Runtime::Runtime(RuntimeSettings settings) : _settings(settings), _routines(std::make_unique<RoutineScheduler>()) {
    // Tested before _current is set: a throw here leaves the existing runtime registered.
    if (_current) throw std::logic_error("engine::Runtime: only one runtime may exist at a time");
    _current = this;
    // The time state lives outside the runtime, so values left by an earlier one must be dropped.
    detail::g_time = {};
    detail::g_time.fixedDeltaTime = settings.fixedDeltaTime;
    detail::g_time.maximumDeltaTime = settings.maximumDeltaTime;
    // The persistent scene must stay at index 0: ApplySceneLoads unloads from the back and stops
    // at index 1.
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", 0));
    _persistent = _scenes.back().get();
    _activeScene = &NewScene("Untitled");
}

Runtime::~Runtime() {
    // Runs first, while scenes, routines and systems all still exist.
    NotifyQuit();
    _routines->Clear();
    // Objects first (their hooks may still talk to systems), persistent last.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) UnloadScene(**it);
    _scenes.clear();
    // Hooks run by the unload may have started routines again.
    _routines->Clear();
    // Systems go the last added first, whatever their frame order.
    while (!_systems.empty()) {
        auto last =
            std::max_element(_systemOrder.begin(), _systemOrder.end(),
                             [](const InstalledSystem& a, const InstalledSystem& b) { return a.added < b.added; });
        auto at = last - _systemOrder.begin();
        _systems[static_cast<std::size_t>(at)].reset();
        _systems.erase(_systems.begin() + at);
        _systemOrder.erase(last);
    }
    _systemIndex.clear();
    // Cleared last, so that Get still works in hooks and system destructors during the teardown.
    _current = nullptr;
}

void Runtime::InsertSystem(std::unique_ptr<RuntimeSystem> system) {
    const int order = static_cast<int>(system->order());
    // After every system of the same or an earlier order: stable.
    auto at = std::upper_bound(_systemOrder.begin(), _systemOrder.end(), order,
                               [](int value, const InstalledSystem& s) { return value < s.order; });
    // _systems and _systemOrder are parallel: both must change at the same index. With orders 0,
    // 10, 10, 20, a new system of order 10 goes to index 3. The added number keeps the insertion
    // sequence that the destructor unwinds.
    auto index = at - _systemOrder.begin();
    _systemOrder.insert(at, InstalledSystem{order, _systemsAdded++});
    _systems.insert(_systems.begin() + index, std::move(system));
}

template <typename F>
void Runtime::WalkSystems(F&& visit) {
    // The buffer is a member so that its capacity is reused from walk to walk. It is refilled
    // here, so a visit must not start another walk.
    _systemWalk.clear();
    for (const auto& system : _systems) _systemWalk.push_back(system.get());
    // By index: the snapshot is only refilled by the next walk.
    for (std::size_t i = 0, n = _systemWalk.size(); i < n; ++i) visit(*_systemWalk[i]);
}

// Returned in frame order; the runtime keeps ownership.
std::vector<RuntimeSystem*> Runtime::systems() const {
    std::vector<RuntimeSystem*> out;
    out.reserve(_systems.size());
    for (const auto& s : _systems) out.push_back(s.get());
    return out;
}

Runtime& Runtime::Get() {
    if (!_current) throw std::logic_error("engine::Runtime: no runtime exists");
    return *_current;
}

void Runtime::NotifyQuit() {
    // Runs once per runtime, however often quitting is announced. The loop below rereads the size,
    // so behaviours added by a hook are reached too, and null slots left by Unregister are
    // skipped.
    if (_quitting) return;
    _quitting = true;
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->isCreated()) SafeCall("OnApplicationQuit", *b, [&] { b->OnApplicationQuit(); });
    }
}

// ------------------------------------------------------------------- frame

// The per-frame loops test `_enabledNotified`: it is true exactly while the
// behaviour is enabled on an object active in the hierarchy, and reading it
// spares a visit to the object.
// Systems are walked over a snapshot of the frame order: a hook may add a
// system (the physics world is made by its first component), which joins
// from the next phase on.
void Runtime::Frame(float unscaledDelta) {
    auto& t = detail::g_time;
    // Counted before anything else runs: waits recorded from here on carry this number, and
    // ResumeFrameWaits skips those stamped with the current frame.
    ++t.frameCount;

    WalkSystems([&](RuntimeSystem& s) { s.BeginFrame(); });

    // Negative, infinite and NaN deltas count as 0. The cap applies to unscaled time as well: with
    // a maximum of 0.1 and a time scale of 0.5, a 2 second stall adds 0.1 to unscaledTime and 0.05
    // to time.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    float dt = std::min(unscaledDelta, t.maximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;

    // Must come before the hook loops, which skip behaviours that have not started. A behaviour
    // enabled later in the frame gets OnStart in the next one.
    RunPendingStarts();

    // Fixed steps. Time scale 0 feeds nothing, so physics pauses.
    _fixedAccumulator += t.deltaTime;
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the
    // next frame.
    while (_fixedAccumulator >= t.fixedDeltaTime && steps < _settings.maxFixedStepsPerFrame) {
        _fixedAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunHook(FIXED_UPDATE_LIST, Behaviour::HOOK_FIXED_UPDATE, "OnFixedUpdate",
                [](Behaviour& b) { b.OnFixedUpdate(); });
        WalkSystems([&](RuntimeSystem& s) { s.FixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
    }
    // Drop what the cap left over instead of spiralling.
    if (steps == _settings.maxFixedStepsPerFrame) _fixedAccumulator = std::min(_fixedAccumulator, t.fixedDeltaTime);

    RunHook(UPDATE_LIST, Behaviour::HOOK_UPDATE, "OnUpdate", [](Behaviour& b) { b.OnUpdate(); });
    _routines->ResumeFrameWaits(t.frameCount, t.time, t.unscaledTime);
    WalkSystems([&](RuntimeSystem& s) { s.AfterUpdate(); });

    RunHook(LATE_UPDATE_LIST, Behaviour::HOOK_LATE_UPDATE, "OnLateUpdate", [](Behaviour& b) { b.OnLateUpdate(); });
    WalkSystems([&](RuntimeSystem& s) { s.AfterLateUpdate(); });

    WalkSystems([&](RuntimeSystem& s) { s.Render(); });

    _routines->ResumeEndOfFrame();
    // Destruction follows the end-of-frame routines, so objects they destroy go in this frame.
    // Compaction comes after both destruction and scene loads, since those leave the null slots
    // and no hook loop is using the indices by then.
    RunDestroyQueue();
    ApplySceneLoads();
    CompactBehaviours();
    WalkSystems([&](RuntimeSystem& s) { s.EndFrame(); });
}

void Runtime::RunPendingStarts() {
    // OnStart may create objects whose OnStart is due this frame too.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i].Get();
        if (!b) continue;
        // Cleared even when the start is skipped, so that a behaviour disabled before its start
        // can be queued again when it is next enabled.
        b->_startQueued = false;
        if (b->_started || !b->isActiveAndEnabled()) continue;
        // Set before the hook: disabling and enabling the behaviour inside OnStart must not queue
        // a second start.
        b->_started = true;
        SafeCall("OnStart", *b, [b] { b->OnStart(); });
    }
    _pendingStart.clear();
}

template <typename F>
void Runtime::RunHook(std::size_t list, std::uint8_t hook, const char* name, F&& call) {
    // By index over the entries there at the start: behaviours made by a
    // hook join from the next loop, and a list that grows may move.
    std::vector<Behaviour*>& entries = _hookLists[list];
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = entries[i];
        // A null slot was unregistered or dropped from this list. A behaviour enabled after this
        // frame's RunPendingStarts is not started yet and waits for the next frame.
        if (!b || !b->_started || !(b->_hooks & hook) || !b->_enabledNotified) continue;
        SafeCall(name, *b, [&] { call(*b); });
        // The class has no such hook (its default ran): it leaves the list.
        // Checked through the list first: the behaviour may be gone.
        if (entries[i] == b && !(b->_hooks & hook)) {
            entries[i] = nullptr;
            _hookListsDirty = true;
        }
    }
}

// Closes the null slots while keeping the order, and rewrites the stored indices that Unregister
// relies on: in [A, null, C], C moves from index 2 to 1. The dirty flags spare the pass in frames
// where nothing left a list.
void Runtime::CompactBehaviours() {
    if (_hookListsDirty) {
        _hookListsDirty = false;
        for (std::size_t k = 0; k < HOOK_LISTS; ++k) {
            std::vector<Behaviour*>& entries = _hookLists[k];
            std::size_t w = 0;
            for (Behaviour* b : entries)
                if (b) {
                    b->_hookIndex[k] = w;
                    entries[w++] = b;
                }
            entries.resize(w);
        }
    }
    if (!_behavioursDirty) return;
    _behavioursDirty = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < _behaviours.size(); ++r) {
        if (Behaviour* b = _behaviours[r]) {
            b->_runtimeIndex = w;
            _behaviours[w++] = b;
        }
    }
    _behaviours.resize(w);
}

// ------------------------------------------------------------------- hooks

void Runtime::OnComponentAdded(Component& c) {
    // The component must be fully constructed by now, or the cast to Behaviour fails. Each
    // behaviour joins every hook list; RunHook later drops it from those whose hook it lacks.
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->_runtimeIndex = _behaviours.size();
        _behaviours.push_back(b);
        for (std::size_t k = 0; k < HOOK_LISTS; ++k) {
            b->_hookIndex[k] = _hookLists[k].size();
            _hookLists[k].push_back(b);
        }
        ++_behaviourCount;
    }
    // Under construction or on an inactive object no hook runs now; OnObjectActivated makes up for
    // it later.
    if (_constructionDepth > 0) return;
    SceneObject& o = c.sceneObject();
    if (!o.activeInHierarchy()) return;
    Handle<Component> h(&c);
    c._created = true;
    SafeCall("OnCreated", c, [&] { c.OnCreated(); });
    // OnCreated may have destroyed the component, so the handle is tested before c is read. It may
    // also have caused the enabling already.
    if (h && c.isEnabledSelf() && o.activeInHierarchy() && !c._enabledNotified) EnableComponent(c);
}

// Slots are nulled, not erased, because a hook loop may be walking the list. Comparing the pointer
// guards against a stale index, such as that of a behaviour RunHook dropped, and makes a second
// call harmless.
void Runtime::Unregister(Behaviour& b) {
    if (b._runtimeIndex < _behaviours.size() && _behaviours[b._runtimeIndex] == &b) {
        _behaviours[b._runtimeIndex] = nullptr;
        --_behaviourCount;
        _behavioursDirty = true;
    }
    for (std::size_t k = 0; k < HOOK_LISTS; ++k) {
        std::vector<Behaviour*>& entries = _hookLists[k];
        if (b._hookIndex[k] < entries.size() && entries[b._hookIndex[k]] == &b) {
            entries[b._hookIndex[k]] = nullptr;
            _hookListsDirty = true;
        }
    }
}

void Runtime::EnableComponent(Component& c) {
    // This flag pairs the hooks: OnEnabled and OnDisabled alternate, and a repeated call does
    // nothing. It changes before the hook runs, so a nested call returns here.
    if (c._enabledNotified) return;
    c._enabledNotified = true;
    SafeCall("OnEnabled", c, [&] { c.OnEnabled(); });
    if (auto* b = dynamic_cast<Behaviour*>(&c)) QueueStart(*b);
}

// A start still queued is left in place; RunPendingStarts checks again whether the behaviour is
// active and enabled.
void Runtime::DisableComponent(Component& c) {
    if (!c._enabledNotified) return;
    c._enabledNotified = false;
    SafeCall("OnDisabled", c, [&] { c.OnDisabled(); });
}

void Runtime::QueueStart(Behaviour& b) {
    if (b._started || b._startQueued) return;
    b._startQueued = true;
    _pendingStart.emplace_back(&b);
}

// Each component is created and enabled before the next one is looked at. If a hook deactivates
// the object the loop ends, and components not reached keep _created false, so the next activation
// creates them.
void Runtime::OnObjectActivated(SceneObject& o) {
    if (_constructionDepth > 0) return;
    Handle<SceneObject> self(&o);
    // Index loop: a hook may add components to this object.
    for (std::size_t i = 0; i < o._components.size() && self && o._activeInHierarchy; ++i) {
        Component& c = *o._components[i];
        Handle<Component> h(&c);
        if (!c._created) {
            c._created = true;
            SafeCall("OnCreated", c, [&] { c.OnCreated(); });
        }
        if (h && self && o._activeInHierarchy && c.isEnabledSelf()) EnableComponent(c);
    }
}

void Runtime::OnObjectDeactivated(SceneObject& o) {
    if (_constructionDepth > 0) return;
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        // Deactivation ends the routines for good: a later activation does not restart them.
        // DisableComponent does not touch routines itself.
        if (auto* b = dynamic_cast<Behaviour*>(&c)) _routines->StopAll(*b);
        DisableComponent(c);
    }
}

// Walks parent before children. The children are copied as handles because hooks may destroy or
// move them during the walk; inactive ones return at once with their subtrees.
void Runtime::Awaken(SceneObject& root) {
    Handle<SceneObject> h(&root);
    if (!root._activeInHierarchy) return;
    OnObjectActivated(root);
    if (!h) return;
    std::vector<Handle<Transform>> children(root.transform().children().begin(), root.transform().children().end());
    for (auto& c : children)
        if (c) Awaken(c->sceneObject());
}

// ----------------------------------------------------------------- objects

SceneObject& Runtime::CreateObject(std::string name, Transform* parent) {
    // A child goes into its parent's scene; an object without a parent goes into the active one.
    Scene& scene = parent ? parent->sceneObject().scene() : *_activeScene;
    SceneObject& o = scene.Adopt(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), &scene)));
    o.transform().AttachTo(parent, -1);
    bool parentActive = !parent || parent->sceneObject().activeInHierarchy();
    o._activeInHierarchy = o._activeSelf && parentActive;
    if (o._activeInHierarchy && _constructionDepth == 0) o._hasBeenActive = true;
    // The transform is flagged as created and enabled without calling its hooks. Under
    // construction the flags stay unset.
    if (_constructionDepth == 0 && o._activeInHierarchy) {
        Component& t = o.transform();
        t._created = true;
        t._enabledNotified = true;
    }
    return o;
}

// Destroying a transform means destroying its whole object. Other requests are queued once, a
// repeated one being ignored, and the object stays usable until RunDestroyQueue.
void Runtime::Destroy(Object& object) {
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        Destroy(t->sceneObject());
        return;
    }
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    _destroyQueue.emplace_back(&object);
}

void Runtime::DestroyImmediate(Object& object) {
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        DestroyImmediate(t->sceneObject());
        return;
    }
    // An earlier Destroy does not block this: the object goes now, and its queue entry later finds
    // a null handle.
    object._destroyRequested = true;
    if (auto* o = dynamic_cast<SceneObject*>(&object))
        DestroyObjectNow(*o);
    else if (auto* c = dynamic_cast<Component*>(&object))
        DestroyComponentNow(*c);
}

void Runtime::RunDestroyQueue() {
    // OnDestroyed may destroy more; those go in this frame too.
    for (std::size_t i = 0; i < _destroyQueue.size(); ++i) {
        Object* o = _destroyQueue[i].Get();
        // Already gone, for example freed together with its parent.
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
    _destroyQueue.clear();
}

// Runs the hooks of a whole tree and frees nothing, so the objects are still allocated while hooks
// look at each other. Components A, B, C get OnDisabled in that order, then OnDestroyed as C, B,
// A; the children follow after their parent.
void Runtime::NotifyDestroyTree(SceneObject& o) {
    o._destroyRequested = true;
    for (std::size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (auto* b = dynamic_cast<Behaviour*>(&c)) _routines->StopAll(*b);
        DisableComponent(c);
    }
    for (std::size_t i = o._components.size(); i-- > 0;) {
        // A hook may have removed components: if the list shrinks from 4 to 2 at index 3, index 2
        // is skipped and index 1 is next.
        if (i >= o._components.size()) continue;
        Component& c = *o._components[i];
        // A component that never got OnCreated gets no OnDestroyed.
        if (c._created) {
            c._created = false;  // OnDestroyed at most once
            SafeCall("OnDestroyed", c, [&] { c.OnDestroyed(); });
        }
    }
    std::vector<Handle<Transform>> children(o.transform().children().begin(), o.transform().children().end());
    for (auto& c : children)
        if (c) NotifyDestroyTree(c->sceneObject());
}

void Runtime::FreeTree(SceneObject& o) { o.scene().FreeTree(o); }

void Runtime::DestroyObjectNow(SceneObject& o) {
    Handle<SceneObject> h(&o);
    NotifyDestroyTree(o);
    // A hook may already have freed the object, for instance through DestroyImmediate.
    if (h) FreeTree(o);
}

void Runtime::DestroyComponentNow(Component& c) {
    SceneObject& o = c.sceneObject();
    Handle<Component> h(&c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) _routines->StopAll(*b);
    DisableComponent(c);
    if (h && c._created) {
        c._created = false;
        SafeCall("OnDestroyed", c, [&] { c.OnDestroyed(); });
    }
    if (!h) return;
    auto& list = o._components;
    // Searched only now, since the hooks may have changed the list. Erasing the entry deletes the
    // component.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Moves the whole tree under the object's root, even when called on a child, because a tree lives
// in one scene. The tree is collected before any object changes scene, and the root is attached
// again only once all of them have moved.
void Runtime::DontDestroyOnLoad(SceneObject& object) {
    Transform& root = object.transform().root();
    SceneObject& ro = root.sceneObject();
    if (&ro.scene() == _persistent) return;
    Scene& from = ro.scene();
    root.Detach();
    std::vector<SceneObject*> tree;
    std::function<void(Transform&)> collect = [&](Transform& t) {
        tree.push_back(&t.sceneObject());
        for (Transform* c : t._children) collect(*c);
    };
    collect(root);
    for (SceneObject* o : tree) _persistent->Adopt(from.Release(*o));
    root.AttachTo(nullptr, -1);
}

// ------------------------------------------------------------------ scenes

std::vector<Scene*> Runtime::loadedScenes() const {
    // Includes the persistent scene, which comes first.
    std::vector<Scene*> out;
    out.reserve(_scenes.size());
    for (auto& s : _scenes) out.push_back(s.get());
    return out;
}

// With duplicate names the scene created first wins. The persistent scene is searched too.
Scene* Runtime::FindScene(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& Runtime::NewScene(std::string name) {
    // Scenes are held by pointer, so the returned reference survives growth of the list.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), _nextSceneHandle++));
    return *_scenes.back();
}

// Runs all hooks before freeing anything. The scene object stays in _scenes; the caller removes
// it.
void Runtime::UnloadScene(Scene& scene) {
    std::vector<Handle<SceneObject>> roots;
    for (Transform* t : scene.rootTransforms()) roots.emplace_back(&t->sceneObject());
    // Ids, not addresses, mark the roots done: an object made during the unload could reuse the
    // address of a freed one.
    std::unordered_set<std::uint64_t> notified;
    // Objects parented into this scene by hooks during the unload get their hooks too.
    while (!roots.empty()) {
        for (auto& r : roots)
            if (r && notified.insert(r->instanceId()).second) NotifyDestroyTree(*r);
        roots.clear();
        for (Transform* t : scene.rootTransforms())
            if (!notified.contains(t->sceneObject().instanceId())) roots.emplace_back(&t->sceneObject());
    }
    // All at once: one object at a time would search the lists once per object.
    scene.FreeAll();
    scene._loaded = false;
}

// Only queues the request; it is applied at the end of the frame or by FlushSceneLoads. The
// request shares ownership of the operation, so the caller may drop it.
std::shared_ptr<AsyncOperation> Runtime::LoadScene(std::string name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    _sceneRequests.push_back({std::move(name), mode, op});
    return op;
}

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    _sceneBuilders[std::move(name)] = std::move(builder);
}

// Applies queued loads without waiting for the end of the frame. A Single request unloads all but
// the persistent scene during this call, so references into the others do not outlive it.
void Runtime::FlushSceneLoads() { ApplySceneLoads(); }

void Runtime::ApplySceneLoads() {
    // Requests made while applying (by creation hooks) wait for the next frame.
    std::vector<SceneRequest> requests = std::move(_sceneRequests);
    _sceneRequests.clear();
    for (auto& req : requests) {
        if (req.mode == LoadSceneMode::Single) {
            // Goes backwards so that erasing does not shift scenes still to be visited, and stops
            // before the persistent scene at index 0.
            for (std::size_t i = _scenes.size(); i-- > 1;) {
                UnloadScene(*_scenes[i]);
                _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
            }
            _activeScene = nullptr;
        }
        Scene& scene = NewScene(req.name);
        // After a Single unload the new scene becomes active; an additive load leaves the active
        // scene as it was.
        if (!_activeScene) _activeScene = &scene;
        // New roots go to the active scene: while building, that is this one.
        Scene* previousActive = _activeScene;
        _activeScene = &scene;
        std::string error;
        bool ok = false;
        {
            ConstructionScope scope(*this);
            try {
                // A registered builder takes precedence over the general loader.
                if (auto it = _sceneBuilders.find(req.name); it != _sceneBuilders.end())
                    ok = it->second(scene, error);
                else if (_sceneLoader)
                    ok = _sceneLoader(req.name, scene, error);
                else
                    error = "no scene named \"" + req.name + "\"";
            } catch (const std::exception& e) {
                error = e.what();
                ok = false;
            }
        }
        // Restored before the hooks run, so root objects they create go to the scene that was
        // active before an additive load, not to the new one.
        _activeScene = previousActive;
        if (!ok) {
            // The operation gets an empty string on success, so a failure must carry some text.
            if (error.empty()) error = "scene \"" + req.name + "\" failed to load";
            Log::Error("LoadScene: " + error);
        }
        // A failed load keeps its scene: whatever was built is still awakened, and the operation
        // completes with the error.
        std::vector<Handle<SceneObject>> roots;
        for (Transform* t : scene.rootTransforms()) roots.emplace_back(&t->sceneObject());
        for (auto& r : roots)
            if (r) Awaken(*r);
        // Completed last, so whoever sees the operation done finds OnCreated and OnEnabled already
        // run. OnStart follows in the next RunPendingStarts.
        req.operation->Complete(ok ? std::string{} : error);
    }
}

}  // namespace engine
