#pragma once
// Random picks and shuffles over lists (std::vector) and dictionaries
// (std::map, std::unordered_map and the like). Every operation draws from one
// shared generator, one uniform draw per picked element or per swap, in the
// order documented below. Main thread only: the generator is not locked.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tavelic::Extensions {

template <typename M>
concept Dictionary = requires(const M& m) {
    typename M::key_type;
    typename M::mapped_type;
    typename M::value_type;
    m.begin();
    m.end();
    m.size();
}
&&std::same_as<typename M::value_type, std::pair<const typename M::key_type, typename M::mapped_type>>;

class CollectionExtensions {
public:
    CollectionExtensions() = delete;

    /// A draw source returns an index below its argument (which is at least 1).
    using DrawSource = std::function<std::size_t(std::size_t count)>;

    /// One element at a uniform draw below the element count.
    /// Throws std::out_of_range for an empty list.
    template <typename T>
    static typename std::vector<T>::const_reference GetRandom(const std::vector<T>& items) {
        if (items.empty()) throw std::out_of_range("CollectionExtensions::GetRandom: empty list");
        return items[Draw(items.size())];
    }

    /// Up to the element count: that many distinct picks in random order.
    /// Beyond it: every element once in random order, then random repeats.
    /// An empty list gives an empty result. Throws std::invalid_argument for
    /// a negative size.
    template <typename T>
    static std::vector<T> GetRandom(const std::vector<T>& items, std::int32_t size) {
        CheckSize(size);
        const auto wanted = static_cast<std::size_t>(size);
        std::vector<T> result;
        result.reserve(items.empty() ? 0 : wanted);

        std::vector<T> pool = items;
        while (!pool.empty() && result.size() < wanted) {
            const std::size_t index = Draw(pool.size());
            const auto picked = pool.begin() + static_cast<std::ptrdiff_t>(index);
            result.push_back(*picked);
            // The first equal element leaves the pool, which differs from the
            // drawn one when the list holds duplicates. A value unequal to itself
            // (NaN) matches nothing before it, so the drawn one goes instead.
            auto removed = picked;
            if constexpr (std::equality_comparable<T>) removed = std::find(pool.begin(), picked, *picked);
            pool.erase(removed);
        }
        if (result.size() == wanted) return result;

        while (!items.empty() && result.size() < wanted) result.push_back(items[Draw(items.size())]);
        return result;
    }

    /// One entry, at a uniform draw below the entry count, in the
    /// dictionary's own iteration order. Throws std::out_of_range when empty.
    template <Dictionary M>
    static const typename M::value_type& GetRandom(const M& items) {
        if (items.size() == 0) throw std::out_of_range("CollectionExtensions::GetRandom: empty dictionary");
        auto it = items.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(Draw(items.size())));
        return *it;
    }

    /// min(size, entry count) distinct entries, never repeats. Throws
    /// std::invalid_argument for a negative size.
    template <Dictionary M>
    static M GetRandom(const M& items, std::int32_t size) {
        CheckSize(size);
        const auto wanted = static_cast<std::size_t>(size);
        M result;
        if constexpr (requires(M & m, std::size_t n) { m.reserve(n); })
            result.reserve(std::min(wanted, static_cast<std::size_t>(items.size())));

        std::vector<const typename M::value_type*> pool;
        pool.reserve(items.size());
        for (const auto& entry : items) pool.push_back(&entry);
        // Keys are unique, so the drawn entry is the first one equal to it.
        while (!pool.empty() && static_cast<std::size_t>(result.size()) < wanted) {
            const std::size_t index = Draw(pool.size());
            const auto& entry = *pool[index];
            result.emplace(entry.first, entry.second);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return result;
    }

    /// Fisher-Yates from the end: one draw per swap, none for fewer than two elements.
    template <typename T>
    static void Shuffle(std::vector<T>& items) {
        std::size_t n = items.size();
        while (n > 1) {
            const std::size_t k = Draw(n);
            --n;
            std::iter_swap(items.begin() + static_cast<std::ptrdiff_t>(k),
                           items.begin() + static_cast<std::ptrdiff_t>(n));
        }
    }

    /// Test hooks. Reseed restarts the shared generator from a fixed seed;
    /// SetDrawSource replaces it with the given source (an empty one brings the
    /// generator back). A source that answers out of range throws std::out_of_range.
    static void Reseed(std::uint32_t seed);
    static void SetDrawSource(DrawSource source);

private:
    /// A uniform draw below count (count >= 1).
    static std::size_t Draw(std::size_t count);
    static void CheckSize(std::int32_t size) {
        if (size < 0) throw std::invalid_argument("CollectionExtensions::GetRandom: negative size");
    }
};

}  // namespace Tavelic::Extensions
