// Puts the player's stored cosmetic choices on the run's shared materials when its scene starts:
// the body paint of each vehicle ("Truck1Texture", "Truck2Texture" ...), the rims ("RimTexture",
// one index for every vehicle's list) and the flag ("FlagTexture"). It only reads the store. Every
// scene carries one, so a paint bought in an earlier run is on the vehicle from the first frame,
// and a level always shows what was paid for (never a preview left on a material).
#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_table.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class StoredLook : public Component {
 public:
  // A shared material and the textures a stored index picks from.
  struct Look {
    Material* material = nullptr;
    std::vector<Texture*> textures;
  };
  // Body-texture family K ("Truck<K>Mat", "Truck<K>Texture") and rim family K ("Rim<K>Mat",
  // "LockRim<K>Texture"), K from 1 to the game table's family counts.
  Look& body(int family);
  Look& rim(int family);
  const Look& body(int family) const { return const_cast<StoredLook*>(this)->body(family); }
  const Look& rim(int family) const { return const_cast<StoredLook*>(this)->rim(family); }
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

  std::array<Look, game::kBodyFamilies> bodies_;
  std::array<Look, game::kRimFamilies> rims_;
};

}  // namespace vorn
