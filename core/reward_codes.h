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
// The families of the first four vehicles have the codes below; those of later vehicles take
// codes past every code in use, a pair per vehicle (its rim set, then its paints), so that a
// vehicle added to the game table moves no code a scene file or a pending ticket holds.
inline constexpr int kFirstFamilies = 4;

// What a watch-ad button passes (Garage_Vorn_Kx::RewardedInterstitialAd).
namespace button {
inline constexpr int Flag = 0;
inline constexpr int RimFirst = 1;  // rim set 1; set n (up to 4) is RimFirst + n - 1
inline constexpr int Horn = 5;
inline constexpr int Coins500 = 6;
inline constexpr int Coins1000 = 7;
inline constexpr int Coins1500 = 8;
inline constexpr int Vehicle = 9;
inline constexpr int BodyFirst = 10;  // vehicle 1's paints; vehicle n's (up to 4) BodyFirst + n - 1
inline constexpr int Count = BodyFirst + kFirstFamilies;
inline constexpr int LaterFirst = 15;  // vehicle 5's rim set, its paints one above; then vehicle 6
}  // namespace button

// The unlock code a ticket carries (Garage_Vorn_Kx::rewardAmount, when it is not a coin pack).
namespace unlock {
inline constexpr int Vehicle = 1;
inline constexpr int BodyFirst = 2;  // vehicle n's paints (up to 4): BodyFirst + n - 1
inline constexpr int Flag = BodyFirst + kFirstFamilies;
inline constexpr int RimFirst = Flag + 1;  // rim set n (up to 4): RimFirst + n - 1
inline constexpr int Horn = RimFirst + kFirstFamilies;
inline constexpr int LaterFirst = Horn + 1;  // as button::LaterFirst
}  // namespace unlock

// The level's double-reward button and the ticket it leaves (GamePlay_Vorn_Kx::check).
namespace level {
inline constexpr int DoubleRewardButton = button::Count;
inline constexpr int DoubleRewardTicket = 2;
}  // namespace level

// The codes of rim set (paint family) `family`, from 1. The first four families have theirs from
// `firstCode` on; a vehicle past them has a pair from `laterFirst` on: `second` 0 for its rim
// set, 1 for its paints.
constexpr int familyCode(int family, int firstCode, int laterFirst, int second) {
  return family <= kFirstFamilies ? firstCode + family - 1
                                  : laterFirst + 2 * (family - kFirstFamilies - 1) + second;
}
constexpr int rimButton(int family) {
  return familyCode(family, button::RimFirst, button::LaterFirst, 0);
}
constexpr int bodyButton(int family) {
  return familyCode(family, button::BodyFirst, button::LaterFirst, 1);
}
constexpr int rimUnlock(int family) {
  return familyCode(family, unlock::RimFirst, unlock::LaterFirst, 0);
}
constexpr int bodyUnlock(int family) {
  return familyCode(family, unlock::BodyFirst, unlock::LaterFirst, 1);
}
// The family whose code `code` is under `codeOf` (one of the four above); 0 when none of the
// game table's families has it.
constexpr int familyOf(int (*codeOf)(int), int families, int code) {
  for (int family = 1; family <= families; ++family)
    if (codeOf(family) == code) return family;
  return 0;
}

// True when, with `families` vehicles, no two things share a button number or an unlock code.
constexpr bool codesApart(int families) {
  int buttons[7 + 2 * 16] = {
      button::Flag,      button::Horn,    button::Coins500,         button::Coins1000,
      button::Coins1500, button::Vehicle, level::DoubleRewardButton};
  int unlocks[3 + 2 * 16] = {unlock::Vehicle, unlock::Flag, unlock::Horn};
  int nb = 7, nu = 3;
  for (int k = 1; k <= families; ++k) {
    buttons[nb++] = rimButton(k);
    buttons[nb++] = bodyButton(k);
    unlocks[nu++] = rimUnlock(k);
    unlocks[nu++] = bodyUnlock(k);
  }
  for (int i = 0; i < nb; ++i)
    for (int j = i + 1; j < nb; ++j)
      if (buttons[i] == buttons[j]) return false;
  for (int i = 0; i < nu; ++i)
    for (int j = i + 1; j < nu; ++j)
      if (unlocks[i] == unlocks[j]) return false;
  return true;
}

// Every range of codes apart from the next, and the codes the scene files hold where they were.
static_assert(kBodyFamilies <= 16 && kRimFamilies <= 16 && codesApart(16),
              "a vehicle's shop families share a reward code with something else");
static_assert(button::RimFirst + kFirstFamilies == button::Horn, "rim buttons run into the horn");
static_assert(button::Vehicle < button::BodyFirst, "the vehicle button sits inside the paints");
static_assert(button::LaterFirst == level::DoubleRewardButton + 1,
              "later vehicles' buttons start past the level's");
static_assert(unlock::Flag == 6 && unlock::Horn == 11, "stored unlock codes moved");
static_assert(button::Count == 14 && level::DoubleRewardButton == 14,
              "the scene files pass button numbers 0 to 13 to the garage, 14 to the level");

}  // namespace vorn::rewards
