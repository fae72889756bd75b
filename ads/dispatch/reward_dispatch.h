// The earned-reward dispatch: redeems the pending reward ticket (the level's double reward, a
// garage unlock or a garage coin pack) when the ad service reports an earned reward. It sits
// above the level and the garage, which only issue tickets.
#pragma once

#include <cstdint>

namespace vorn {

// AdsManager::userEarnedRewardCallback's body; runs on the frame thread, once per earned reward.
// Only a ticket issued with `show` is redeemed: a reward earned on an ad shown any other way, or
// on a show whose ticket was replaced, grants nothing.
void dispatchEarnedReward(uint64_t show);

// Installs dispatchEarnedReward as AdsManager::rewardDispatch, and lets the garage clear the
// level's ticket when it issues its own.
void installRewardDispatch();

}  // namespace vorn
