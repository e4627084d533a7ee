/*
 * Names the four states an interstitial can report and lists them for generic enum code. The
 * numbers are this enum's own: Closed is 2 here but 3 in RewardedState.
 */
#pragma once

#include <array>
#include <string_view>

#include "framework/Helpers/EnumHelper.hpp"

namespace Tavelic::Advertisement {

enum class InterstitialState {
    Loading = 0,
    Opened = 1,
    Closed = 2,
    Failed = 3,
};

/// The member's name ("Opened"), for logs.
constexpr std::string_view ToString(InterstitialState state) {
    switch (state) {
        case InterstitialState::Loading:
            return "Loading";
        case InterstitialState::Opened:
            return "Opened";
        case InterstitialState::Closed:
            return "Closed";
        case InterstitialState::Failed:
            return "Failed";
    }
    // Reached only by a value cast from outside the four members.
    return "Unknown";
}

}  // namespace Tavelic::Advertisement

template <>
struct Tavelic::EnumMembers<Tavelic::Advertisement::InterstitialState> {
    using S = Tavelic::Advertisement::InterstitialState;
    // Kept by hand, so a new member must be added here too.
    static constexpr std::array values{S::Loading, S::Opened, S::Closed, S::Failed};
};
