// Puts the player's stored cosmetic choices on the run's shared materials when its scene starts:
// the body paint of each vehicle ("Truck1Texture".."Truck4Texture"), the rims ("RimTexture", one
// index for every vehicle's list) and the flag ("FlagTexture"). It only reads the store. Every
// scene carries one, so a paint bought in an earlier run is on the vehicle from the first frame,
// and a level always shows what was paid for (never a preview left on a material).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class StoredLook : public Component {
 public:
  Material* Truck1Mat = nullptr;
  Material* Truck2Mat = nullptr;
  Material* Truck3Mat = nullptr;
  Material* Truck4Mat = nullptr;
  std::vector<Texture*> Truck1Texture, Truck2Texture, Truck3Texture, Truck4Texture;
  Material* Rim1Mat = nullptr;
  Material* Rim2Mat = nullptr;
  Material* Rim3Mat = nullptr;
  Material* Rim4Mat = nullptr;
  std::vector<Texture*> LockRim1Texture, LockRim2Texture, LockRim3Texture, LockRim4Texture;
  Material* FlagMat = nullptr;
  std::vector<Texture*> FlagTexture;

  void start() override;
  // The same, on demand (a test, or a scene that wants the stored look back).
  void Apply();
  static void resetUnlistedClassWide() { reported_.clear(); }

 private:
  // Entry `index` of `list` on `material`; an index outside the list is one warning a run (for
  // that key and value), no change.
  static void put(Material* material, const std::vector<Texture*>& list, std::string_view key,
                  int index);
  // The stored values found outside their lists this run ("Truck3Texture 99"), each reported once.
  inline static std::set<std::string> reported_;
};

}  // namespace vorn
