/*
 * Names the five states a rewarded advertisement can report and lists them for generic enum code.
 * Rewarded sits between Opened and Closed, which shifts the later numbers against
 * InterstitialState, so the two must not be converted through int.
 */
#pragma once

#include <array>
#include <string_view>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Advertisement {

enum class RewardedState {
    Loading = 0,
    Opened = 1,
    Rewarded = 2,
    Closed = 3,
    Failed = 4,
};

/// The member's name ("Rewarded"), for logs.
constexpr std::string_view ToString(RewardedState state) {
    switch (state) {
        case RewardedState::Loading:
            return "Loading";
        case RewardedState::Opened:
            return "Opened";
        case RewardedState::Rewarded:
            return "Rewarded";
        case RewardedState::Closed:
            return "Closed";
        case RewardedState::Failed:
            return "Failed";
    }
    // Reached only by a value cast from outside the members.
    return "Unknown";
}

}  // namespace Tavelic::Advertisement

template <>
struct Tavelic::EnumMembers<Tavelic::Advertisement::RewardedState> {
    using S = Tavelic::Advertisement::RewardedState;
    static constexpr std::array values{S::Loading, S::Opened, S::Rewarded, S::Closed, S::Failed};
};
