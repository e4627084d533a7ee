/*
 * Holds the one random state behind the picks and shuffles and draws each index from it, using an
 * installed source if there is one and the generator otherwise.
 */
#include "framework/Extensions/CollectionExtensions.hpp"

#include <random>
#include <string>

namespace Tavelic::Extensions {

namespace {
struct RandomState {
    std::mt19937 generator{std::random_device{}()};
    CollectionExtensions::DrawSource source;
};
// Created when first used: no fixed seed, so sequences differ between runs.
RandomState& State() {
    static RandomState state;
    return state;
}
}  // namespace

// Leaves an installed source in place, so the seed has no visible effect until that source is
// cleared.
void CollectionExtensions::Reseed(std::uint32_t seed) { State().generator.seed(seed); }

void CollectionExtensions::SetDrawSource(DrawSource source) { State().source = std::move(source); }

std::size_t CollectionExtensions::Draw(std::size_t count) {
    RandomState& state = State();
    if (state.source) {
        const std::size_t index = state.source(count);
        if (index >= count)
            throw std::out_of_range("CollectionExtensions: draw " + std::to_string(index) + " not below " +
                                    std::to_string(count));
        return index;
    }
    // Both bounds are inclusive, hence count - 1. A count of 0 would wrap round to the largest
    // size_t, so callers must rule out empty collections first.
    std::uniform_int_distribution<std::size_t> below(0, count - 1);
    return below(state.generator);
}

}  // namespace Tavelic::Extensions
