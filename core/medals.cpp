/*
 * Medals are saved as their enum numbers, one key per level, so those numbers are both the save
 * format and the ranking that recordMedal compares. It reads the old value through bestMedal, so a
 * value outside the medals counts as none and the next medal won replaces it.
 */
#include "core/medals.h"

#include "core/best_time.h"
#include "core/save_keys.h"
#include "engine/store/pref_store.h"

namespace vorn {

Medal medalFor(int ms, const MedalTimes& times, bool perfect) {
  if (ms <= 0) return Medal::None;
  // Both limits include the time itself. With silver at 52000 and gold at 45000, a finish in 44000
  // without every pickup falls through to silver.
  if (times.goldMs > 0 && ms <= times.goldMs && perfect) return Medal::Gold;
  if (times.silverMs > 0 && ms <= times.silverMs) return Medal::Silver;
  return Medal::Bronze;
}

Medal bestMedal(const PrefStore& store, int level) {
  if (level < 0) return Medal::None;
  const int v = store.getInt(compositeKey(keys::MedalBase, level));
  // An outside edit may leave anything here: only the three medals count.
  return v >= 1 && v <= 3 ? static_cast<Medal>(v) : Medal::None;
}

bool recordMedal(PrefStore& store, int level, Medal medal) {
  if (level < 0 || medal == Medal::None || medal <= bestMedal(store, level)) return false;
  store.setInt(compositeKey(keys::MedalBase, level), static_cast<int>(medal));
  return true;
}

const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Bronze:
      return "Bronze";
    case Medal::Silver:
      return "Silver";
    case Medal::Gold:
      return "Gold";
    case Medal::None:
      break;
  }
  return "";
}

Color medalColor(Medal medal) {
  switch (medal) {
    case Medal::Bronze:
      return {0.85f, 0.55f, 0.28f, 1};
    case Medal::Silver:
      return {0.82f, 0.85f, 0.9f, 1};
    case Medal::Gold:
      return {1.0f, 0.82f, 0.2f, 1};
    case Medal::None:
      break;
  }
  return {1, 1, 1, 1};
}

std::string nextMedalHint(Medal best, const MedalTimes& times) {
  if (times.silverMs <= 0 && times.goldMs <= 0) return "";
  if (best == Medal::Gold) return "Gold won: the best medal of the level";
  if (best < Medal::Silver && times.silverMs > 0)
    return "Silver: finish under " + formatRunTime(times.silverMs);
  // Also reached with no medal or bronze when the level has no silver time. With silver won and no
  // gold time, the hint is empty.
  if (times.goldMs > 0)
    return "Gold: finish under " + formatRunTime(times.goldMs) + " with every coin and box";
  return "";
}

}  // namespace vorn
