#pragma once
// Multicast events. Handlers run in subscription order over a snapshot taken
// when the raise starts; a handler removed during a raise is not called later
// in that raise, and one added during a raise waits for the next. A handler
// that throws is logged and the remaining handlers still run.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void LogHandlerException(const char* where) noexcept;
}

/// Identifies one subscription; 0 is never issued.
using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler; an empty function is ignored and gives token 0.
    EventToken Subscribe(Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>(Entry{++_nextToken, std::move(handler), true});
        _entries.push_back(entry);
        return entry->token;
    }

    /// Removes one subscription; unknown tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->live = false;
                _entries.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& e : _entries) e->live = false;
        _entries.clear();
    }

    bool hasSubscribers() const { return !_entries.empty(); }
    std::size_t subscriberCount() const { return _entries.size(); }

    /// Calls every handler subscribed when the raise starts. Arguments are
    /// passed as lvalues so that each handler sees the same values.
    void Raise(Args... args) const {
        if (_entries.empty()) return;
        auto snapshot = _entries;  // shared entries: removal marks them dead
        for (auto& e : snapshot) {
            if (!e->live) continue;
            try {
                e->handler(args...);
            } catch (...) {
                detail::LogHandlerException("event handler");
            }
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _nextToken = 0;
};

/// Unsubscribes when it goes out of scope. Must not outlive its event.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <typename... Args>
    ScopedConnection(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : _disconnect([&event, token = event.Subscribe(std::move(handler))] { event.Unsubscribe(token); }) {}
    ScopedConnection(ScopedConnection&& o) noexcept : _disconnect(std::exchange(o._disconnect, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            _disconnect = std::exchange(o._disconnect, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (_disconnect) std::exchange(_disconnect, {})();
    }
    bool connected() const { return static_cast<bool>(_disconnect); }

private:
    std::function<void()> _disconnect;
};

}  // namespace engine
