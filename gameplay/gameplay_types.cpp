/*
 * Binds C++ component classes to the names scene data knows them by: each add gives a type its
 * name, and the chained calls attach member pointers as fields and methods as handlers. The one
 * public function takes the registry, adds the level controller and level parts, and hands the
 * same registry to a local helper for the run's HUD, reset and camera types. Each string repeats
 * its class or member name letter for letter, odd spellings and lower-case initials included, so a
 * rename has to consider both sides.
 */
#include "gameplay/gameplay_types.h"

#include "engine/audio/sound_source.h"
#include "engine/ui/widgets.h"
#include "gameplay/bridge_anim.h"
#include "gameplay/chase_camera.h"
#include "gameplay/draw_distance.h"
#include "gameplay/fall_zone.h"
#include "gameplay/flip_reset.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/horn_player.h"
#include "gameplay/level_medals.h"
#include "gameplay/level_route.h"
#include "gameplay/pickup_burst.h"
#include "gameplay/player_vorn_kx.h"
#include "gameplay/run_hud.h"
#include "gameplay/start_countdown.h"
#include "gameplay/touch_rotation.h"

namespace vorn {

namespace {

// The HUD of a run and what drives with it: countdown, flip reset, chase camera.
void registerRunTypes(TypeRegistry& r) {
  // FlipReset has a countdown field for one of these: until it is released the vehicle counts as
  // held, and no stuck time builds up.
  r.add<StartCountdown>("StartCountdown")
      .field("text", &StartCountdown::text)
      .field("stepSeconds", &StartCountdown::stepSeconds)
      .field("goSeconds", &StartCountdown::goSeconds);
  r.add<RunHud>("RunHud")
      .field("game", &RunHud::game)
      .field("countdown", &RunHud::countdown)
      .field("Speed", &RunHud::Speed)
      .field("Coins", &RunHud::Coins)
      .field("Boxes", &RunHud::Boxes)
      .field("ProgressFill", &RunHud::ProgressFill)
      .field("ProgressWidth", &RunHud::ProgressWidth)
      .field("ProgressText", &RunHud::ProgressText)
      .field("Timer", &RunHud::Timer)
      .field("CompleteTimes", &RunHud::CompleteTimes)
      .field("RunTime", &RunHud::RunTime)
      .field("BestTime", &RunHud::BestTime)
      .field("NewBest", &RunHud::NewBest)
      .field("MedalText", &RunHud::MedalText)
      .field("NextMedal", &RunHud::NextMedal)
      .field("Perfect", &RunHud::Perfect)
      .field("Pop", &RunHud::Pop)
      .field("Flash", &RunHud::Flash)
      .field("SteerPedals", &RunHud::SteerPedals)
      .field("DrivePedals", &RunHud::DrivePedals)
      .field("TiltButton", &RunHud::TiltButton)
      .field("PauseExtras", &RunHud::PauseExtras)
      .field("Gauges", &RunHud::Gauges)
      .field("SettingsPanel", &RunHud::SettingsPanel)
      .field("SettingsVolumes", &RunHud::SettingsVolumes);
  // Only the controller reference is an entry; the camera list and the applied quality are private
  // working state.
  r.add<DrawDistance>("DrawDistance").field("game", &DrawDistance::game);
  r.add<PickupBurst>("PickupBurst")
      .field("game", &PickupBurst::game)
      .field("CoinPop", &PickupBurst::CoinPop)
      .field("BoxPieces", &PickupBurst::BoxPieces)
      .field("popSeconds", &PickupBurst::popSeconds)
      .field("burstSeconds", &PickupBurst::burstSeconds);
  // Entries left unset keep the class defaults: 2 seconds on its side, 5 seconds stuck, 1 metre of
  // lift. The handler is Reset rather than putBack because Reset first checks that the reset is
  // offered, while putBack moves the vehicle regardless. finishClearance has no entry, so its 10
  // metres come from the class.
  r.add<FlipReset>("FlipReset")
      .field("game", &FlipReset::game)
      .field("countdown", &FlipReset::countdown)
      .field("ResetButton", &FlipReset::ResetButton)
      .field("flipSeconds", &FlipReset::flipSeconds)
      .field("stuckSeconds", &FlipReset::stuckSeconds)
      .field("lift", &FlipReset::lift)
      .handler("Reset", &FlipReset::Reset);
  using C = ChaseCamera;
  r.add<C>("ChaseCamera")
      .field("game", &C::game)
      .field("distance", &C::distance)
      .field("height", &C::height)
      .field("pivotHeight", &C::pivotHeight)
      .field("pullBack", &C::pullBack)
      .field("maxPullBack", &C::maxPullBack)
      .field("swing", &C::swing)
      .field("rotationSpeed", &C::rotationSpeed)
      .field("easeBackDelay", &C::easeBackDelay)
      .field("easeBack", &C::easeBack)
      .field("radius", &C::radius)
      .field("shakeMetres", &C::shakeMetres);
}

}  // namespace

void registerGameplayTypes(TypeRegistry& r) {
  using G = GamePlay_Vorn_Kx;
  // The lists are read by position, so their order matters: with LevelNo 2 the controller shows
  // Levels[2] and takes the start pose from Player_Positions[2], while Players follows the garage
  // index and Panels has fixed places (0 pause, 1 complete, 2 fail).
  r.add<G>("GamePlay_Vorn_Kx")
      .classWide([] {
        // These statics outlive any one controller, so they go back to the values their
        // declarations give; keep the two in step. The other three reward statics are registered
        // as static fields below instead.
        G::instance.reset();
        G::rewardShow = 0;
        G::HomeScene = "MainMenuVorn1";
        // Left true, Next would leave LevelNo as it is and load HomeScene.
        G::NextGoesHome = false;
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
      .field("DoubleRewardButton", &G::DoubleRewardButton)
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
  // FallZone looks for this component on a body to tell the player's vehicle from loose crates.
  r.add<Player_Vorn_Kx>("Player_Vorn_Kx").field("game", &Player_Vorn_Kx::game);
  r.add<BridgeAnim>("BridgeAnim");
  r.add<HornPlayer>("HornPlayer")
      .field("clips", &HornPlayer::clips)
      .field("source", &HornPlayer::source)
      .handler("Honk", &HornPlayer::Honk);
  // Bounds is a flat list x0, z0, x1, z1; with fewer than four numbers the route has no limits.
  r.add<LevelRoute>("LevelRoute")
      .field("Points", &LevelRoute::Points)
      .field("Speeds", &LevelRoute::Speeds)
      .field("Bounds", &LevelRoute::Bounds);
  // Run timer milliseconds: 90000 stands for a minute and a half.
  r.add<LevelMedals>("LevelMedals")
      .field("SilverMs", &LevelMedals::SilverMs)
      .field("GoldMs", &LevelMedals::GoldMs);
  // Without game set, the zone lets the vehicle fall through and fails nothing.
  r.add<FallZone>("FallZone").field("game", &FallZone::game);
  registerRunTypes(r);
  r.add<TouchRotation>("TouchRotation")
      .field("player", &TouchRotation::player)
      .field("rotationSpeed", &TouchRotation::rotationSpeed)
      .field("rotationSmoothing", &TouchRotation::rotationSmoothing)
      .field("verticalMaxAngle", &TouchRotation::verticalMaxAngle)
      .field("useShake", &TouchRotation::useShake);
}

}  // namespace vorn
