// The player is told, on screen, when the game's saves stop reaching the disk (a full disk, a
// file made read-only while playing): a line over every scene that their progress is not being
// kept, and why. It stays until the end of the run, under the ads' banners and the top bar.
#pragma once

namespace vorn {

class PrefStore;
class Runtime;

// Watches `store` every frame and shows the notice (object "SaveNotice", which survives scene
// loads) after the first failed write.
void watchSaveFailures(Runtime& rt, const PrefStore& store);

}  // namespace vorn
