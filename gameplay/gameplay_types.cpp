#include "gameplay/gameplay_types.h"

#include "engine/audio/sound_source.h"
#include "engine/ui/widgets.h"
#include "gameplay/bridge_anim.h"
#include "gameplay/fall_zone.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/horn_player.h"
#include "gameplay/level_route.h"
#include "gameplay/player_vorn_kx.h"
#include "gameplay/touch_rotation.h"

namespace vorn {

void registerGameplayTypes(TypeRegistry& r) {
  using G = GamePlay_Vorn_Kx;
  r.add<G>("GamePlay_Vorn_Kx")
      .classWide([] {
        G::instance.reset();
        G::rewardShow = 0;
      })
      .field("Players", &G::Players)
      .field("Levels", &G::Levels)
      .field("Level_No_Text", &G::Level_No_Text)
      .field("Panels", &G::Panels)
      .field("Level_Instructoin_Text", &G::Level_Instructoin_Text)
      .field("Player_Positions", &G::Player_Positions)
      .field("EndingScene", &G::EndingScene)
      .field("LoadingPanel", &G::LoadingPanel)
      .field("coinbox", &G::coinbox)
      .field("coin", &G::coin)
      .field("TotalCoins", &G::TotalCoins)
      .field("FinishSounds", &G::FinishSounds)
      .field("FailSound", &G::FailSound)
      .field("LevelMusic", &G::LevelMusic)
      .staticField("rewardAmounts", &G::rewardAmounts)
      .staticField("check", &G::check)
      .staticField("unLock2XReward", &G::unLock2XReward)
      .handler("Tilt", &G::Tilt)
      .handler("pause", &G::pause)
      .handler("Resume", &G::Resume)
      .handler("fail", &G::fail)
      .handler("Completed", &G::Completed)
      .handler("Next", &G::Next)
      .handler("Restart", &G::Restart)
      .handler("Home", &G::Home)
      .handler("Reward2X", &G::Reward2X);
  r.add<Player_Vorn_Kx>("Player_Vorn_Kx").field("game", &Player_Vorn_Kx::game);
  r.add<BridgeAnim>("BridgeAnim");
  r.add<HornPlayer>("HornPlayer")
      .field("clips", &HornPlayer::clips)
      .field("source", &HornPlayer::source)
      .handler("Honk", &HornPlayer::Honk);
  r.add<LevelRoute>("LevelRoute")
      .field("Points", &LevelRoute::Points)
      .field("Speeds", &LevelRoute::Speeds);
  r.add<FallZone>("FallZone").field("game", &FallZone::game);
  r.add<TouchRotation>("TouchRotation")
      .field("player", &TouchRotation::player)
      .field("rotationSpeed", &TouchRotation::rotationSpeed)
      .field("rotationSmoothing", &TouchRotation::rotationSmoothing)
      .field("verticalMaxAngle", &TouchRotation::verticalMaxAngle)
      .field("useShake", &TouchRotation::useShake);
}

}  // namespace vorn
