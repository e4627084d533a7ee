/*
 * Keeps windows in a vector whose last element is the top, and moves focus and sorting orders
 * along as they come and go. Entries pair a raw pointer with an engine handle, because a window's
 * object may be destroyed elsewhere; dead entries are skipped or pruned. Open reuses a stacked
 * window or asks the provider, whose answer may arrive during the call or after it. Focus handlers
 * and callbacks can re-enter the stage, so the top and the focus flag are read again before focus
 * is passed on.
 */
#include "framework/UI/Stage.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace Tavelic::UI {

namespace {

// The cast goes sideways from the window interface to the engine object behind it. A null window,
// or one that is no engine object, gives an empty handle.
engine::Handle<engine::Object> HandleOf(Windows::IWindow* window) {
    return engine::Handle<engine::Object>(window ? dynamic_cast<engine::Object*>(window) : nullptr);
}

bool IsAlive(Windows::IWindow* window) { return window && static_cast<bool>(HandleOf(window)); }

}  // namespace

Stage::Stage(engine::Transform& container, std::shared_ptr<Providers::IWindowsProvider> windowsProvider,
             int startSortingOrder)
    : _container(&container), _windowsProvider(std::move(windowsProvider)), _currentSortingOrder(startSortingOrder) {}

Stage::Entry Stage::MakeEntry(Windows::IWindow& window) { return Entry{&window, HandleOf(&window)}; }

void Stage::SetWindowsProvider(std::shared_ptr<Providers::IWindowsProvider> windowsProvider) {
    if (!_windowsProvider) _windowsProvider = std::move(windowsProvider);
}

std::vector<Windows::IWindow*> Stage::windows() const {
    std::vector<Windows::IWindow*> out;
    out.reserve(_windows.size());
    for (const Entry& e : _windows)
        if (e.alive()) out.push_back(e.window);
    return out;
}

Windows::IWindow* Stage::top() const {
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
        if (it->alive()) return it->window;
    return nullptr;
}

void Stage::Prune() {
    std::erase_if(_windows, [](const Entry& e) { return !e.alive(); });
}

// Positions count from the bottom, starting at 0. The alive check stops a stale entry from
// matching a new object that happens to have the same address.
int Stage::IndexOf(const Windows::IWindow* window) const {
    for (std::size_t i = 0; i < _windows.size(); ++i)
        if (_windows[i].window == window && _windows[i].alive()) return static_cast<int>(i);
    return -1;
}

bool Stage::Contains(const Windows::IWindow* window) const { return window && IndexOf(window) >= 0; }

// Derived classes match too, so a stage can return several windows: after opening a base class and
// then a class derived from it, asking for the base gives both.
std::vector<Windows::IWindow*> Stage::Get(const WindowClass& windowClass) const {
    std::vector<Windows::IWindow*> out;
    for (const Entry& e : _windows)
        if (e.alive() && windowClass.Matches(*e.window)) out.push_back(e.window);
    return out;
}

// Makes the window the container's last child as well as giving it the order, so hierarchy and
// stack agree on the top. The entry in _windows is left to the caller.
void Stage::Place(Windows::IWindow& window, int sortingOrder) {
    engine::Transform& t = window.transform();
    engine::Transform* container = _container.Get();
    if (t.parent() != container) t.SetParent(container, false);
    t.SetAsLastSibling();
    window.SetSortingOrder(sortingOrder);
}

bool Stage::Open(const WindowClass& windowClass, WindowCallback onComplete, WindowCallback onLateAnswer) {
    Prune();
    Windows::IWindow* previousTop = top();
    if (previousTop && windowClass.Matches(*previousTop)) {
        if (onComplete) onComplete(*previousTop);
        return true;
    }

    // A window of the class lower in the stack is brought to the top.
    for (std::size_t i = 0; i < _windows.size(); ++i) {
        Windows::IWindow* window = _windows[i].window;
        if (!windowClass.Matches(*window)) continue;
        // Copied by value, because the erase would invalidate a reference into the vector.
        Entry entry = _windows[i];
        _windows.erase(_windows.begin() + static_cast<std::ptrdiff_t>(i));
        _windows.push_back(entry);
        // With A, B and C at 101, 102 and 103, opening A leaves the stack as B, C, A and gives A
        // 104; the others keep their numbers.
        Place(*window, ++_currentSortingOrder);
        if (_isFocused) {
            if (IsAlive(previousTop)) previousTop->OnLostFocus();
            // The old top's handler may have opened or closed windows or taken focus from the
            // stage, so both conditions are tested again.
            if (_isFocused && top() == window) window->OnFocused();
        }
        if (onComplete && entry.alive()) onComplete(*window);
        return true;
    }

    if (!_windowsProvider) {
        engine::Log::Error("Stage.Open: no windows provider to create " + windowClass.name);
        return false;
    }

    // Shared between this call and the provider's callback, which can outlive it. The returned
    // flag separates a late answer from one given during Instantiate, and delivered lets only the
    // first answer count.
    struct Pending {
        bool returned = false;
        bool delivered = false;
    };
    auto pending = std::make_shared<Pending>();
    const engine::Handle<engine::Object> previousTopHandle = HandleOf(previousTop);
    const bool focusTaken = previousTop && _isFocused;
    if (focusTaken) previousTop->OnLostFocus();
    const int reserved = ++_currentSortingOrder;
    // Keeps isOpening true while the provider works, so the module does not remove a stage that
    // holds no window yet.
    ++_openingCount;

    auto provider = _windowsProvider;
    // The weak reference lets the stage go while an answer is outstanding; the captured provider
    // can still destroy the window then. This needs a stage owned by a shared_ptr, otherwise the
    // lock fails and new windows are destroyed on arrival.
    std::weak_ptr<Stage> weakSelf = weak_from_this();
    auto deliver = [weakSelf, provider, pending, reserved, previousTopHandle, focusTaken, windowClass,
                    onComplete = std::move(onComplete),
                    onLateAnswer = std::move(onLateAnswer)](Windows::IWindow& window) {
        if (pending->delivered) return;
        pending->delivered = true;
        std::shared_ptr<Stage> self = weakSelf.lock();
        if (pending->returned) {
            // A late answer: the open already gave everything back, so the
            // window now arrives like a fresh open would.
            if (onLateAnswer)
                onLateAnswer(window);
            else if (self)
                self->Adopt(windowClass, window, onComplete);
            else
                provider->Destroy(&window);
            return;
        }
        if (!self) {
            // The stage went away while its window was being made.
            provider->Destroy(&window);
            return;
        }
        Stage& stage = *self;
        --stage._openingCount;
        stage.Prune();

        // Whatever is on top now goes below the new window. Normally that
        // is the window that already lost focus above; a re-entrant open
        // may have put another one there.
        Windows::IWindow* covered = stage.top();
        // The previous top was already told before the provider ran. Another window put on top by
        // a nested open was not, so it is told here.
        const bool coveredNeedsLostFocus =
            covered && stage._isFocused && !(focusTaken && HandleOf(covered) == previousTopHandle);
        // If 103 was reserved and a nested open raised the counter to 104, this window takes 105
        // so that it still draws above the nested one.
        const int order = stage._currentSortingOrder == reserved ? reserved : ++stage._currentSortingOrder;
        stage.Place(window, order);
        stage._windows.push_back(MakeEntry(window));

        if (coveredNeedsLostFocus) covered->OnLostFocus();
        if (stage._isFocused && stage.top() == &window) window.OnFocused();
        if (onComplete && IsAlive(&window)) onComplete(window);
    };

    auto afterInstantiate = [&]() {
        pending->returned = true;
        if (pending->delivered) return;
        // Nothing yet (a failure, or an answer still to come): give back
        // the order and the focus. A late window is placed afresh.
        --_openingCount;
        // Lowered only when nobody raised it since: with 103 reserved and a nested open at 104,
        // the counter stays at 104, the number that window is using.
        if (_currentSortingOrder == reserved) --_currentSortingOrder;
        if (focusTaken && _isFocused) {
            Windows::IWindow* t = top();
            if (t && HandleOf(t) == previousTopHandle) t->OnFocused();
        }
    };
    try {
        provider->Instantiate(windowClass, deliver);
    } catch (...) {
        // Without this, an exception would leave the opening count raised and isOpening true for
        // good.
        afterInstantiate();
        throw;
    }
    afterInstantiate();
    return pending->delivered;
}

void Stage::Adopt(const WindowClass& windowClass, Windows::IWindow& window, WindowCallback onComplete) {
    Prune();
    if (!Get(windowClass).empty()) {
        // Another open of the class finished first: a stage holds one
        // window per class, so that one is opened instead.
        if (_windowsProvider)
            _windowsProvider->Destroy(&window);
        else
            engine::Destroy(window.transform().sceneObject());
        Open(windowClass, std::move(onComplete));
        return;
    }
    Windows::IWindow* covered = top();
    // Takes a fresh number rather than the one reserved by the original open, since other windows
    // may have been opened in between.
    Place(window, ++_currentSortingOrder);
    _windows.push_back(MakeEntry(window));
    if (_isFocused && IsAlive(covered)) covered->OnLostFocus();
    if (_isFocused && top() == &window) window.OnFocused();
    if (onComplete && IsAlive(&window)) onComplete(window);
}

void Stage::DestroyWindow(Windows::IWindow* window) {
    if (!window) return;
    const int index = IndexOf(window);
    if (index < 0) return;
    // Both Close overloads prune first, so the last element is the live top and comparing
    // positions is enough.
    const bool wasTop = static_cast<std::size_t>(index) + 1 == _windows.size();
    // The entry goes before any handler runs, so a nested close of the same window finds nothing
    // to do.
    _windows.erase(_windows.begin() + index);

    auto destroy = [this](Windows::IWindow* w) {
        if (_windowsProvider)
            _windowsProvider->Destroy(w);
        else
            engine::Destroy(w->transform().sceneObject());
    };
    if (!wasTop) {
        destroy(window);
        return;
    }
    // With 101, 102 and 103 in use, closing 103 brings the counter to 102, while closing 102
    // leaves it at 103.
    --_currentSortingOrder;
    Windows::IWindow* newTop = top();
    const engine::Handle<engine::Object> newTopHandle = HandleOf(newTop);
    if (_isFocused) window->OnLostFocus();
    destroy(window);
    // Focus passes on only if the same window is still on top; one opened from the closing
    // window's handler has already received its own focus call.
    if (_isFocused && newTop && top() == newTop && HandleOf(newTop) == newTopHandle) newTop->OnFocused();
}

void Stage::Close(Windows::IWindow* window) {
    Prune();
    DestroyWindow(window);
}

void Stage::Close(const WindowClass& windowClass) {
    Prune();
    for (auto it = _windows.rbegin(); it != _windows.rend(); ++it)
        if (windowClass.Matches(*it->window)) {
            // The erase inside invalidates the iterator, so the loop must end here.
            DestroyWindow(it->window);
            return;
        }
}

void Stage::CloseAll() {
    // Moved out first, so a call back into the stage during destruction finds it empty. Each entry
    // is checked for life again, as destroying one window may take another with it.
    std::vector<Entry> closing = std::move(_windows);
    _windows.clear();
    for (const Entry& e : closing) {
        if (!e.alive()) continue;
        if (_windowsProvider)
            _windowsProvider->Destroy(e.window);
        else
            engine::Destroy(e.window->transform().sceneObject());
    }
}

void Stage::OnFocused() {
    // Repeated calls do nothing, so the module can refresh focus after every close without a
    // window being told twice. The flag changes before the window is told, so its handler sees the
    // new state.
    if (_isFocused) return;
    _isFocused = true;
    if (Windows::IWindow* t = top()) t->OnFocused();
}

void Stage::OnLostFocus() {
    if (!_isFocused) return;
    _isFocused = false;
    if (Windows::IWindow* t = top()) t->OnLostFocus();
}

}  // namespace Tavelic::UI
