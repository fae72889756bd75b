#include "garage/texture_changer.h"

#include <string>

#include "core/prefs.h"
#include "engine/base/log.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/scene_object.h"

namespace vorn {

void TextureChanger::start() {
  // Presence, not value, decides: a stored 0 is honoured like any other index.
  if (prefs().hasKey(textureIndexKey)) currentTextureIndex = prefs().getInt(textureIndexKey);
  ApplyTexture();
}

void TextureChanger::ApplyTexture() {
  if (textures.empty()) return;
  if (currentTextureIndex < 0 || static_cast<size_t>(currentTextureIndex) >= textures.size()) {
    Log::warning("TextureChanger: texture index " + std::to_string(currentTextureIndex) +
                 " is outside its list (" + std::to_string(textures.size()) +
                 " entries); nothing shown");
    return;
  }
  Renderer* r = object().getComponent<Renderer>();
  Material* m = r ? r->ownMaterial(0) : nullptr;
  if (!m) {
    Log::warning("TextureChanger: " + object().path() + " has no renderer with a material");
    return;
  }
  m->mainTexture = textures[static_cast<size_t>(currentTextureIndex)];
}

void TextureChanger::ChangeTexture() {
  if (textures.empty()) return;  // no entry to step to, and no remainder by 0
  // In 64 bits: a stored index from an edited save may be the largest int. The remainder is
  // taken so that it is never negative, so a negative stored index steps into the list too.
  const long long n = static_cast<long long>(textures.size());
  const long long next = ((static_cast<long long>(currentTextureIndex) + 1) % n + n) % n;
  currentTextureIndex = static_cast<int>(next);
  ApplyTexture();
}

void TextureChanger::SaveTexture() {
  prefs().setInt(textureIndexKey, currentTextureIndex);
}

}  // namespace vorn
