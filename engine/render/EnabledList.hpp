#pragma once
// The components of one class that are enabled and active, for the
// renderer's per-frame walks (no scan of every object). Members record
// their slot, so adding and removing are O(1); the order is not kept.

#include <cstddef>
#include <vector>

namespace engine::detail {

template <typename T>
class EnabledList {
public:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    void Add(T* item, std::size_t& slot) {
        if (slot != NONE) return;
        slot = _items.size();
        _items.push_back(item);
        _slots.push_back(&slot);
    }
    void Remove(std::size_t& slot) {
        if (slot == NONE || slot >= _items.size()) return;
        std::size_t last = _items.size() - 1;
        _items[slot] = _items[last];
        _slots[slot] = _slots[last];
        *_slots[slot] = slot;
        _items.pop_back();
        _slots.pop_back();
        slot = NONE;
    }
    const std::vector<T*>& items() const { return _items; }

private:
    std::vector<T*> _items;
    std::vector<std::size_t*> _slots;
};

}  // namespace engine::detail
