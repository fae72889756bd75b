// The level-complete panel's double-reward button. The ticket it issues is redeemed by the reward
// dispatch when the ad reports the earned reward.
#include "ads/ads_manager.h"
#include "core/reward_codes.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

namespace {
constexpr int kDoubleRewardButton = rewards::level::DoubleRewardButton;
constexpr int kDoubleRewardCoins = 1000;
constexpr int kDoubleRewardTicket = rewards::level::DoubleRewardTicket;
}  // namespace

void GamePlay_Vorn_Kx::Reward2X(int Reward) {
  if (Reward != kDoubleRewardButton) return;
  // A garage ticket left by an ad closed early must not ride on this ad's reward.
  Garage_Vorn_Kx::clearRewardTickets();
  AdsManager* ads = AdsManager::instance.get();
  rewardShow = ads ? ads->showRewardedInterstitial() : 0;
  unLock2XReward = true;
  rewardAmounts = kDoubleRewardCoins;
  check = kDoubleRewardTicket;
}

}  // namespace vorn
