// The earned-reward dispatch: redeems the pending reward ticket (the level's double reward, a
// garage unlock or a garage coin pack) when the ad service reports an earned reward. It sits
// above the level and the garage, which only issue tickets.
#pragma once

namespace vorn {

// AdsManager::userEarnedRewardCallback's body; runs on the frame thread, once per earned reward.
void dispatchEarnedReward();

// Installs dispatchEarnedReward as AdsManager::rewardDispatch, and lets the garage clear the
// level's ticket when it issues its own.
void installRewardDispatch();

}  // namespace vorn
