#include "gameplay/run_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/best_time.h"
#include "core/prefs.h"
#include "core/save_keys.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/components/renderer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene_object.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/level_medals.h"
#include "gameplay/level_route.h"
#include "gameplay/route_progress.h"
#include "gameplay/start_countdown.h"

namespace vorn {
namespace {

constexpr double kPopSeconds = 0.9;
constexpr double kFlashSeconds = 0.45;
// The gate flashes twice as the vehicle passes through it.
constexpr double kGateFlashSeconds = 1.0;
constexpr int kGatePulses = 2;
constexpr float kPopRise = 60;  // reference pixels

void setText(TextLabel* t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

}  // namespace

int RunHud::picked(const std::vector<SceneObject*>& list) {
  return static_cast<int>(
      std::count_if(list.begin(), list.end(), [](SceneObject* o) { return !o->activeSelf(); }));
}

void RunHud::start() {
  run_ = currentRun(game);
  coins_ = taggedBelow(run_.level, "coin");
  boxes_ = taggedBelow(run_.level, "coinbox");
  const auto finishes = taggedBelow(run_.level, "Finish");
  finish_ = finishes.empty() ? nullptr : finishes.front();
  // Counted from here: a pickup hidden in the scene as authored is not one of this run's.
  coins_.erase(
      std::remove_if(coins_.begin(), coins_.end(), [](SceneObject* o) { return !o->activeSelf(); }),
      coins_.end());
  boxes_.erase(
      std::remove_if(boxes_.begin(), boxes_.end(), [](SceneObject* o) { return !o->activeSelf(); }),
      boxes_.end());
  if (Pop) Pop->object().setActive(false);
  if (Flash) Flash->setEnabled(false);
  if (CompleteTimes) CompleteTimes->setActive(false);
  if (NewBest) NewBest->setActive(false);
  if (Perfect) Perfect->setActive(false);
  update();
}

int RunHud::runMs() const {
  // Whole steps of 20 ms: exact, and the same on every machine.
  return steps_ * static_cast<int>(Clock::kFixedStep * 1000 + 0.5);
}

void RunHud::fixedUpdate() {
  if (finished_) return;
  if (finish_) {
    // The finish switches its own volume off when the vehicle enters it.
    const auto* volume = finish_->getComponent<BoxTrigger>();
    if (volume && !volume->enabled()) {
      onFinish();
      return;
    }
  }
  if (!countdown || countdown->released()) ++steps_;
}

void RunHud::onFinish() {
  finished_ = true;
  progress_ = 1;
  // The gate's posts and banner light up, each in its own copy of its material so that no other
  // level's gate (they share the materials) lights with it.
  gate_.clear();
  if (finish_)
    for (size_t i = 0; i < finish_->childCount(); ++i)
      if (auto* r = finish_->child(i)->getComponent<Renderer>())
        for (size_t k = 0; k < r->slotCount(); ++k)
          if (Material* m = r->ownMaterial(k)) gate_.push_back({m, m->color});
  gateAge_ = 0;
  const int ms = runMs();
  const bool improved = hasPrefs() && recordBestTime(prefs(), run_.levelNo, ms);
  setText(RunTime, formatRunTime(ms));
  setText(BestTime, formatRunTime(hasPrefs() ? bestTimeMs(prefs(), run_.levelNo) : 0));
  if (NewBest) NewBest->setActive(improved);
  showMedal(ms);
}

void RunHud::showMedal(int ms) {
  perfect_ = picked(coins_) == coinsTotal() && picked(boxes_) == boxesTotal();
  const LevelMedals* medals = run_.level ? run_.level->getComponent<LevelMedals>() : nullptr;
  const MedalTimes times = medals ? medals->times() : MedalTimes{};
  medal_ = medalFor(ms, times, perfect_);
  if (hasPrefs()) recordMedal(prefs(), run_.levelNo, medal_);
  if (MedalText) {
    MedalText->text = medal_ == Medal::None ? "" : std::string(medalName(medal_)) + " medal";
    MedalText->color = medalColor(medal_);
  }
  // The next step up from the best kept, which this run may just have raised.
  const Medal best = hasPrefs() ? bestMedal(prefs(), run_.levelNo) : medal_;
  setText(NextMedal, nextMedalHint(std::max(best, medal_), times));
  if (Perfect) Perfect->setActive(perfect_);
}

void RunHud::countPickups() {
  const int coins = picked(coins_), boxes = picked(boxes_);
  const int gained = (coins - coinsPicked_) + (boxes - boxesPicked_);
  if (gained > 0 && Pop) {
    // Formatted, not concatenated: GCC 12 warns falsely (-Wrestrict) on the string operations.
    char pop[16];
    std::snprintf(pop, sizeof pop, "+%d", gained);
    Pop->text = pop;
    popAge_ = 0;
  }
  if (boxes > boxesPicked_) {
    flashColor_ = {1, 0.8f, 0.2f, 0.45f};
    flashAge_ = 0;
  }
  coinsPicked_ = coins;
  boxesPicked_ = boxes;
  setText(Coins, std::to_string(coins) + "/" + std::to_string(coins_.size()));
  setText(Boxes, std::to_string(boxes) + "/" + std::to_string(boxes_.size()));
}

float RunHud::gateGlow() const {
  if (gateAge_ >= kGateFlashSeconds) return 0;
  const double s = std::sin(kPi * kGatePulses * gateAge_ / kGateFlashSeconds);
  return static_cast<float>(s * s);
}

void RunHud::flashGate() {
  const float glow = gateGlow();
  // Brighter than its own colour (the shader takes colours past 1) and warmer, toward gold.
  for (const GatePiece& p : gate_)
    p.material->color = {p.color.r * (1 + 1.6f * glow), p.color.g * (1 + 1.4f * glow),
                         p.color.b * (1 + 0.6f * glow), p.color.a};
}

void RunHud::feedback(double dt) {
  popAge_ += dt;
  flashAge_ += dt;
  if (!gate_.empty()) {
    gateAge_ += dt;
    flashGate();
    if (gateAge_ >= kGateFlashSeconds) gate_.clear();  // left in its own colours
  }
  if (Pop) {
    const bool on = popAge_ < kPopSeconds;
    Pop->object().setActive(on);
    if (on) {
      const float t = static_cast<float>(popAge_ / kPopSeconds);
      Pop->color.a = 1 - t * t;
      if (auto* rect = Pop->object().getComponent<RectLayout>(); rect && rect->offset.size() >= 2) {
        // The pop rises from where the scene put it.
        if (popBase_ < -1e8f) popBase_ = rect->offset[1];
        rect->offset[1] = popBase_ + kPopRise * t;
      }
    }
  }
  if (Flash) {
    const bool on = flashAge_ < kFlashSeconds;
    Flash->setEnabled(on);
    if (on) {
      Flash->color = flashColor_;
      Flash->color.a = flashColor_.a * static_cast<float>(1 - flashAge_ / kFlashSeconds);
    }
  }
}

void RunHud::showPedals() {
  const int scheme = hasPrefs() ? prefs().getInt(keys::ControlScheme) : 0;
  // The tilt scheme steers by the device's tilt; read every frame, so a change made from the
  // pause panel's settings applies as play resumes.
  if (Runtime* rt = Runtime::current()) rt->input().setSteerByTilt(scheme == 1);
  for (SceneObject* o : SteerPedals)
    if (o) o->setActive(scheme == 0);
  for (SceneObject* o : DrivePedals)
    if (o) o->setActive(scheme == 0 || scheme == 1);
  if (TiltButton) TiltButton->setActive(scheme != 1);
}

void RunHud::showPanels() {
  if (!game) return;
  auto shown = [](SceneObject* o) { return o && o->activeInHierarchy(); };
  bool anyPanel = shown(game->LoadingPanel);
  for (SceneObject* p : game->Panels) anyPanel = anyPanel || shown(p);
  if (Gauges) Gauges->setActive(!anyPanel);
  if (CompleteTimes && game->Panels.size() > 1)
    CompleteTimes->setActive(shown(game->Panels[1]) && !shown(game->LoadingPanel));
  const bool paused = !game->Panels.empty() && shown(game->Panels[0]);
  for (SceneObject* o : PauseExtras)
    if (o) o->setActive(paused);
  // Settings belong to the pause: resuming (or leaving) closes them.
  if (SettingsPanel && !paused) SettingsPanel->setActive(false);
  if (SettingsVolumes) SettingsVolumes->setActive(shown(SettingsPanel));
}

void RunHud::update() {
  Runtime* rt = Runtime::current();
  const double dt = rt ? rt->clock().deltaTime() : 0;
  countPickups();
  if (run_.drive)
    setText(Speed, std::to_string(static_cast<int>(std::lround(run_.drive->speed() * 3.6f))));
  if (!finished_ && run_.route && run_.vehicle)
    progress_ = std::clamp(placeOnRoute(run_.route->Points, run_.vehicle->position()).fraction(),
                           0.0f, 1.0f);
  if (ProgressFill && !ProgressFill->size.empty())
    ProgressFill->size[0] = progress_ * ProgressWidth;
  setText(ProgressText, std::to_string(static_cast<int>(progress_ * 100)) + "%");
  setText(Timer, runMs() > 0 ? formatRunTime(runMs()) : "0:00.00");
  feedback(dt);
  showPedals();
  showPanels();
}

void RunHud::onDestroy() {
  // Out of the level nothing steers: the menus keep no tilt steering switched on.
  if (Runtime* rt = Runtime::current()) rt->input().setSteerByTilt(false);
}

}  // namespace vorn
