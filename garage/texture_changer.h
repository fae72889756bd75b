// The showroom texture cycler: steps the renderer on its own object through a list of textures
// and can remember the chosen entry in the store across visits.
#pragma once

#include <string_view>
#include <vector>

#include "core/save_keys.h"
#include "engine/scene/assets.h"
#include "engine/scene/component.h"

namespace vorn {

class TextureChanger : public Component {
 public:
  std::vector<Texture*> textures;

  void start() override;
  void ChangeTexture();
  void SaveTexture();

 private:
  void ApplyTexture();

  int currentTextureIndex = 0;
  static constexpr std::string_view textureIndexKey = keys::CurrentTextureIndex;
};

}  // namespace vorn
