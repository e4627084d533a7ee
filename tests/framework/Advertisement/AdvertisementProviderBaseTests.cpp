#include "framework/Advertisement/Providers/AdvertisementProviderBase.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "framework/Advertisement/Providers/MockAdvertisementProvider.hpp"

namespace Tavelic::Advertisement {
namespace {

using I = InterstitialState;
using R = RewardedState;

// The shared bookkeeping, seen through the provider without a network: a
// subscriber reading the state inside its handler must see the state it is
// told about, in the order the provider reports them.
TEST(AdvertisementProviderBaseTest, EachStateIsStoredBeforeItsEventIsRaised) {
    Providers::MockAdvertisementProvider provider;
    EXPECT_EQ(provider.interstitialState(), I::Closed);
    EXPECT_EQ(provider.rewardedState(), R::Closed);

    std::vector<I> told, read;
    provider.interstitialStateChanged().Subscribe([&](I state) {
        told.push_back(state);
        read.push_back(provider.interstitialState());
    });
    std::vector<R> toldR, readR;
    provider.rewardedStateChanged().Subscribe([&](R state) {
        toldR.push_back(state);
        readR.push_back(provider.rewardedState());
    });

    provider.ShowInterstitial();
    provider.ShowRewarded();
    EXPECT_EQ(told, (std::vector<I>{I::Opened, I::Closed}));
    EXPECT_EQ(read, told);
    EXPECT_EQ(toldR, (std::vector<R>{R::Opened, R::Rewarded, R::Closed}));
    EXPECT_EQ(readR, toldR);
}

}  // namespace
}  // namespace Tavelic::Advertisement
