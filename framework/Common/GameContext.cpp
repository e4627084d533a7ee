#include "framework/Common/GameContext.hpp"

#include <unordered_map>
#include <utility>

namespace Tavelic {

namespace {
using Bindings = std::unordered_map<std::type_index, std::shared_ptr<void>>;

// Created on first use and never replaced or destroyed: services stay bound
// until the process ends, so nothing is torn down in static-destruction order
// after the engine objects they may refer to are gone.
Bindings& GetBindings() {
    static Bindings* bindings = new Bindings;
    return *bindings;
}
}  // namespace

// A replaced or removed service is released only after the map is consistent
// again, so a destructor that calls back into the registry sees a sound map.

void GameContext::Store(std::type_index key, std::shared_ptr<void> service) {
    auto& bindings = GetBindings();
    auto it = bindings.find(key);
    if (it == bindings.end()) {
        bindings.emplace(key, std::move(service));
        return;
    }
    std::shared_ptr<void> replaced = std::exchange(it->second, std::move(service));
}

void* GameContext::Find(std::type_index key) {
    auto& bindings = GetBindings();
    auto it = bindings.find(key);
    return it == bindings.end() ? nullptr : it->second.get();
}

void GameContext::Remove(std::type_index key) {
    auto& bindings = GetBindings();
    auto it = bindings.find(key);
    if (it == bindings.end()) return;
    std::shared_ptr<void> removed = std::move(it->second);
    bindings.erase(it);
}

void GameContext::UnbindAll() {
    Bindings removed;
    removed.swap(GetBindings());
}

}  // namespace Tavelic
