// The pictures the screens name are pictures the game ships: every texture the hub and the level
// scenes define from a file names a PNG under the assets folder (a typo would only show as a
// fallback colour in the window, and never in a headless run), and every nine-sliced image has a
// picture to slice.
#include <gtest/gtest.h>

#include <fstream>

#include "app/game_session.h"
#include "app/game_types.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

bool isPng(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  char sig[8] = {};
  in.read(sig, sizeof sig);
  return in.gcount() == 8 && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
}

TEST(UiPicturesTest, EveryPictureTheScreensNameIsAShippedPngAndEverySlicedImageHasOne) {
  resetClassWideState();
  TempDir data;
  SessionOptions o;
  o.dataDir = data.path();
  o.ads.latency = 0;
  const std::filesystem::path assets = GameSession::builtInAssets();
  for (const char* scene : {"MainMenuVorn1", "GamePlayVorn1"}) {
    SCOPED_TRACE(scene);
    GameSession session(o);
    ASSERT_TRUE(session.start(scene)) << session.fatalError();
    session.frame();
    size_t fromFiles = 0;
    for (const auto& [name, t] : session.runtime().assets().textures()) {
      if (t->file.empty()) continue;
      ++fromFiles;
      EXPECT_TRUE(isPng(assets / t->file)) << name << ": " << t->file;
    }
    EXPECT_GT(fromFiles, 0u);
    for (Scene* s : session.runtime().scenes())
      s->forEachObject([](SceneObject& obj) {
        const Image* image = obj.getComponent<Image>();
        if (image && image->border > 0) {
          EXPECT_NE(image->texture, nullptr) << obj.path() << " slices no picture";
        }
      });
  }
  resetClassWideState();
}

}  // namespace
}  // namespace vorn::testing
