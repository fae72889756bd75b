/*
 * Goes through a save's keys once, logs a warning for a value of the wrong kind or out of bounds,
 * and returns the count. The helpers sort keys by their text into those that must hold an integer
 * and, among these, the coin balances. A key that none of the tests knows passes silently.
 */
#include "core/save_check.h"

#include <cctype>
#include <string>
#include <string_view>

#include "core/game_table.h"
#include "core/save_keys.h"
#include "engine/base/log.h"

namespace vorn {
namespace {

// Twenty typed characters of at most four bytes each.
constexpr size_t kLongestName = 80;

// At least one digit must follow the stem: with "Level", "Level3" matches, but "Level" and
// "LevelCash" do not.
bool isNumbered(std::string_view key, std::string_view base) {
  if (key.size() <= base.size() || key.substr(0, base.size()) != base) return false;
  for (char c : key.substr(base.size()))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool isIntKey(std::string_view key) {
  for (std::string_view k :
       {keys::TotalCash, keys::LevelCash, keys::RewardCoins, keys::StartButtonOnce,
        keys::UnlockAllCars, keys::FlagTexture, keys::RimTexture, keys::BuyHorn,
        keys::CurrentTextureIndex, keys::MobileControl})
    if (key == k) return true;
  // These keys have their number in the middle, so isNumbered cannot match them and each is formed
  // and compared whole.
  for (int family = 1; family <= game::kBodyFamilies; ++family)
    if (key == truckTextureKey(family)) return true;
  for (std::string_view base : {keys::LevelBase, keys::VehicleBase, keys::FlagTextureBase,
                                keys::RimTextureBase, keys::BuyHornBase})
    if (isNumbered(key, base)) return true;
  return false;
}

bool isCoinKey(std::string_view key) {
  return key == keys::TotalCash || key == keys::LevelCash;
}

}  // namespace

int warnAboutEditedSave(const PrefStore& store) {
  int warnings = 0;
  auto warn = [&](const std::string& line) {
    Log::warning("save: " + line);
    ++warnings;
  };
  // A fallback that comes back unchanged means the key holds no text. It is not empty, so a stored
  // empty text still counts as text.
  const std::string noText("\x01");
  for (const std::string& key : store.keys()) {
    const bool holdsText = store.getString(key, noText) != noText;
    // The first match wins, so a key gets at most one warning. Coin keys are integer keys too, so
    // one holding text stops here and the balance test below sees only numbers.
    if (isIntKey(key) && holdsText) {
      warn("'" + key + "' holds text where the game keeps a number; it reads as 0");
    } else if ((key == keys::name || key == keys::pic) && !holdsText) {
      warn("'" + key + "' holds a number where the game keeps text; it reads as empty");
    } else if (isCoinKey(key) && store.getInt(key) < 0) {
      warn("'" + key + "' is " + std::to_string(store.getInt(key)) +
           " coins; kept as it is, so nothing can be bought until it is earned back");
    } else if (key == keys::name && store.getString(key).size() > kLongestName) {
      warn("the player name is " + std::to_string(store.getString(key).size()) +
           " bytes long, more than the profile lets anyone type");
    }
  }
  return warnings;
}

}  // namespace vorn
