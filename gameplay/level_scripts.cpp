// The ten level scripts. Each puts the driven vehicle on its level's start pose inside the scene
// start (before any banner request or drawn frame), then waits; they differ only in the start
// point, the wait and the sixth level's two log lines.
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "gameplay/checked_entry.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "garage/garage_vorn_kx.h"

namespace vorn {

TimedSequence GamePlay_Vorn_Kx::levelScript(int level, double waitSeconds,
                                            std::string_view logBefore, std::string_view logAfter) {
  if (!logBefore.empty()) Log::info(logBefore);
  const int vehicle = Garage_Vorn_Kx::_index;
  // A missing vehicle was already reported by the scene start.
  SceneObject* player = vehicle >= 0 && static_cast<size_t>(vehicle) < Players.size()
                            ? Players[static_cast<size_t>(vehicle)]
                            : nullptr;
  SceneObject* pose = checkedEntry(Player_Positions, level, "Player_Positions");
  if (player && pose) {
    // Position first, then orientation; nothing else of the vehicle changes.
    player->setPosition(pose->position());
    player->setRotation(pose->rotation());
  }
  co_await wait(waitSeconds);
  if (!logAfter.empty()) Log::info(logAfter);
}

// clang-format off
TimedSequence GamePlay_Vorn_Kx::Level1() { return levelScript(0, 3, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level2() { return levelScript(1, 2, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level3() { return levelScript(2, 2, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level4() { return levelScript(3, 2, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level5() { return levelScript(4, 2, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level6() { return levelScript(5, 3, "Level6B", "Level6A"); }
TimedSequence GamePlay_Vorn_Kx::Level7() { return levelScript(6, 3, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level8() { return levelScript(7, 3, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level9() { return levelScript(8, 3, {}, {}); }
TimedSequence GamePlay_Vorn_Kx::Level10() { return levelScript(9, 3, {}, {}); }

void GamePlay_Vorn_Kx::startLevelScript(int levelNo) {
  switch (levelNo) {
    case 0: startSequence(Level1()); break;
    case 1: startSequence(Level2()); break;
    case 2: startSequence(Level3()); break;
    case 3: startSequence(Level4()); break;
    case 4: startSequence(Level5()); break;
    case 5: startSequence(Level6()); break;
    case 6: startSequence(Level7()); break;
    case 7: startSequence(Level8()); break;
    case 8: startSequence(Level9()); break;
    case 9: startSequence(Level10()); break;
    default: break;  // no level of that number: no script
  }
}
// clang-format on

}  // namespace vorn
