/*
 * Turns stored indices into textures on shared materials. Both the scene start and an on-demand
 * call go through Apply, which reads each index and hands it to put, the one place that checks a
 * list's bounds and writes a material.
 */
#include "garage/stored_look.h"

#include <cassert>
#include <string>

#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/base/log.h"

namespace vorn {

StoredLook::Look& StoredLook::body(int family) {
  assert(family >= 1 && family <= game::kBodyFamilies && "StoredLook::body: families count from 1");
  // Families count from 1 and the array from 0, so family 1 is entry 0.
  return bodies_[static_cast<size_t>(family - 1)];
}

StoredLook::Look& StoredLook::rim(int family) {
  assert(family >= 1 && family <= game::kRimFamilies && "StoredLook::rim: families count from 1");
  return rims_[static_cast<size_t>(family - 1)];
}

void StoredLook::start() {
  Apply();
}

void StoredLook::Apply() {
  PrefStore& p = prefs();
  for (int k = 1; k <= game::kBodyFamilies; ++k) {
    const std::string key = truckTextureKey(k);
    put(body(k).material, body(k).textures, key, p.getInt(key));
  }
  const int rim = p.getInt(keys::RimTexture);
  // One index meets lists that may differ in length: with 3 stored, a five-entry list gives its
  // fourth texture, while a three-entry list warns and keeps its material.
  for (Look& r : rims_) put(r.material, r.textures, keys::RimTexture, rim);
  put(FlagMat, FlagTexture, keys::FlagTexture, p.getInt(keys::FlagTexture));
}

void StoredLook::put(Material* material, const std::vector<Texture*>& list, std::string_view key,
                     int index) {
  // An unwired look is skipped before the range check, so it is never reported as a bad index.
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
