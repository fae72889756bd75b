/*
 * Reads each stored index and sets the matching texture on a shared material. Apply does the
 * reading and put does the checking, so one bad value leaves its own material alone and the rest
 * still get theirs.
 */
#include "garage/stored_look.h"

#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"

namespace vorn {

void StoredLook::start() {
  Apply();
}

void StoredLook::Apply() {
  PrefStore& p = prefs();
  put(Truck1Mat, Truck1Texture, keys::Truck1Texture, p.getInt(keys::Truck1Texture));
  put(Truck2Mat, Truck2Texture, keys::Truck2Texture, p.getInt(keys::Truck2Texture));
  put(Truck3Mat, Truck3Texture, keys::Truck3Texture, p.getInt(keys::Truck3Texture));
  put(Truck4Mat, Truck4Texture, keys::Truck4Texture, p.getInt(keys::Truck4Texture));
  // One index serves four lists, each checked separately: 3 fits a list of 5 but is skipped for a
  // list of 3.
  const int rim = p.getInt(keys::RimTexture);
  put(Rim1Mat, LockRim1Texture, keys::RimTexture, rim);
  put(Rim2Mat, LockRim2Texture, keys::RimTexture, rim);
  put(Rim3Mat, LockRim3Texture, keys::RimTexture, rim);
  put(Rim4Mat, LockRim4Texture, keys::RimTexture, rim);
  put(FlagMat, FlagTexture, keys::FlagTexture, p.getInt(keys::FlagTexture));
}

void StoredLook::put(Material* material, const std::vector<Texture*>& list, std::string_view key,
                     int index) {
  if (!material || list.empty()) return;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    // Every scene starts one of these: a bad value is reported once a run, not once a scene.
    if (reported_.insert(std::string(key) + " " + std::to_string(index)).second)
      Log::warning("StoredLook: stored " + std::string(key) + " " + std::to_string(index) +
                   " is outside the list of " + std::to_string(list.size()) + " for " +
                   material->name + "; left as it is");
    return;
  }
  material->mainTexture = list[static_cast<size_t>(index)];
}

}  // namespace vorn
