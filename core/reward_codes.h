// The numbers of the rewarded unlocks, in one table: what a watch-ad button passes to the garage
// (scene data: these numbers are stored in the scene files and must not change), and the unlock
// code a ticket carries to the reward dispatch (the garage's rewardAmount). tools/gen_garage.py
// reads the button numbers from this file.
#pragma once

#include "core/game_table.h"

namespace vorn::rewards {

// Body-paint and rim families: one per vehicle (the game table's shop families).
inline constexpr int kBodyFamilies = game::kBodyFamilies;
inline constexpr int kRimFamilies = game::kRimFamilies;

// What a watch-ad button passes (Garage_Vorn_Kx::RewardedInterstitialAd).
namespace button {
inline constexpr int Flag = 0;
inline constexpr int RimFirst = 1;  // rim set 1; set n is RimFirst + n - 1
inline constexpr int Horn = 5;
inline constexpr int Coins500 = 6;
inline constexpr int Coins1000 = 7;
inline constexpr int Coins1500 = 8;
inline constexpr int Vehicle = 9;
inline constexpr int BodyFirst = 10;  // vehicle 1's paints; vehicle n's is BodyFirst + n - 1
inline constexpr int Count = BodyFirst + kBodyFamilies;
}  // namespace button

// The unlock code a ticket carries (Garage_Vorn_Kx::rewardAmount, when it is not a coin pack).
namespace unlock {
inline constexpr int Vehicle = 1;
inline constexpr int BodyFirst = 2;  // vehicle n's paints: BodyFirst + n - 1
inline constexpr int Flag = BodyFirst + kBodyFamilies;
inline constexpr int RimFirst = Flag + 1;  // rim set n: RimFirst + n - 1
inline constexpr int Horn = RimFirst + kRimFamilies;
}  // namespace unlock

// The level's double-reward button and the ticket it leaves (GamePlay_Vorn_Kx::check).
namespace level {
inline constexpr int DoubleRewardButton = button::Count;
inline constexpr int DoubleRewardTicket = 2;
}  // namespace level

// Every range of codes apart from the next: a fifth vehicle moves the later codes instead of
// overlapping them (and then the scene files' numbers must move with them).
static_assert(button::RimFirst + kRimFamilies == button::Horn, "rim buttons run into the horn");
static_assert(button::Vehicle < button::BodyFirst, "the vehicle button sits inside the paints");
static_assert(unlock::Flag == 6 && unlock::Horn == 11, "stored unlock codes moved");
static_assert(button::Count == 14 && level::DoubleRewardButton == 14,
              "the scene files pass button numbers 0 to 13 to the garage, 14 to the level");

}  // namespace vorn::rewards
