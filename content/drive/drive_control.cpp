#include "content/drive/drive_control.h"

#include <sys/stat.h>

#include <cmath>
#include <vector>

#include "content/drive/build_id.h"
#include "content/drive/ghost.h"
#include "content/drive/replay_file.h"
#include "engine/base/log.h"
#include "engine/physics/box_trigger.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle.h"
#include "engine/scene/runtime.h"
#include "engine/store/pref_store.h"
#include "engine/time/clock.h"
#include "gameplay/autopilot.h"
#include "gameplay/flip_reset.h"
#include "gameplay/gameplay_vorn_kx.h"
#include "gameplay/level_medals.h"
#include "gameplay/level_route.h"
#include "gameplay/run_hud.h"
#include "garage/garage_vorn_kx.h"
#include "menus/levels_vorn_kx.h"

namespace vorn {

namespace {

// On its wheels: the roof at least this share of straight up.
constexpr float kUprightUp = 0.5f;
// The route's target speeds are set for a vehicle of this top speed (m/s) and tyre grip; a faster
// or grippier one is driven up to this much faster, a less grippy one down to this much slower.
constexpr float kPlannedTopSpeed = 22.0f;
constexpr float kPlannedGrip = 1.6f;
constexpr float kMostPace = 1.45f;
constexpr float kLeastGrip = 0.7f;
// The autopilot drives through every coin and coin box lying no further than this off its route.
constexpr float kPickupReach = 13.0f;

template <class Fn>
void forEachBelow(SceneObject& o, const Fn& fn) {
  fn(o);
  for (size_t i = 0; i < o.childCount(); ++i) forEachBelow(*o.child(i), fn);
}

template <class T>
T* entry(const std::vector<T*>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

double RunResult::finishSeconds() const {
  return finishStep * Clock::kFixedStep;
}

std::string lastRunFileName(int level) {
  return "level-" + std::to_string(level + 1) + ".replay";
}

struct DriveControl::Run {
  Scene* scene = nullptr;
  GamePlay_Vorn_Kx* game = nullptr;
  bool bound = false;
  Vehicle* vehicle = nullptr;
  BoxTrigger* finish = nullptr;
  SceneObject* failPanel = nullptr;
  std::vector<SceneObject*> pickups;
  std::optional<Autopilot> pilot;
  FlipReset* flip = nullptr;  // the Reset button's handler, which the autopilot presses too
  RunHud* hud = nullptr;      // its timer and the medal of the finish
  int resetsSeen = 0;         // the handler's count of resets when the last step was recorded
  DriverLimits limits;
  RunRecord record;
  RunResult result;
  int64_t lastFrame = -1;
  Vec2 replayLook;
  bool touchesSet = false;
  SceneObject* ghost = nullptr;
  std::vector<PoseSample> ghostTrack;
  bool bestKept = false;  // this run is the level's best, written at its finish
};

// Binds the run to the level on its first step: by then the level controller has shown the level
// and the vehicle, and the level's script has put the vehicle on its start pose.
static void bind(DriveControl::Run& run) {
  run.bound = true;
  // Room for a run of a few minutes up front: the record grows by a step each step, and a
  // steady frame makes no heap allocation. A longer run grows it as it goes.
  constexpr size_t kStepsReserved = static_cast<size_t>(5 * 60 / Clock::kFixedStep);
  run.record.steps.reserve(kStepsReserved);
  run.record.poses.reserve(kStepsReserved);
  run.record.track.reserve(kStepsReserved);
  GamePlay_Vorn_Kx* game = run.game;
  run.result.level = run.record.level = Levels_Vorn_Kx::LevelNo;
  run.result.vehicle = run.record.vehicle = Garage_Vorn_Kx::_index;
  if (SceneObject* v = entry(game->Players, Garage_Vorn_Kx::_index))
    run.vehicle = v->getComponent<Vehicle>();
  if (run.vehicle) {
    Vehicle& v = *run.vehicle;
    run.limits.steerAngle = v.steerAngle;
    run.limits.highSpeedSteer = v.highSpeedSteer;
    run.limits.topSpeed = v.topSpeed;
    run.limits.pace = std::clamp(v.topSpeed / kPlannedTopSpeed, 1.0f, kMostPace);
    run.limits.grip = std::clamp(v.frictionSlip / kPlannedGrip, kLeastGrip, kMostPace);
    if (v.wheels.size() >= 3 && v.wheels[0] && v.wheels[2]) {
      Quat inv = v.object().rotation().conjugate();
      Vec3 front = inv * (v.wheels[0]->position() - v.object().position());
      Vec3 rear = inv * (v.wheels[2]->position() - v.object().position());
      if (std::fabs(front.z - rear.z) > 0.5f) run.limits.wheelBase = std::fabs(front.z - rear.z);
    }
  }
  run.failPanel = entry(game->Panels, 2);
  if (run.scene) run.flip = run.scene->findComponent<FlipReset>();
  if (run.scene) run.hud = run.scene->findComponent<RunHud>();
  if (SceneObject* level = entry(game->Levels, Levels_Vorn_Kx::LevelNo)) {
    if (auto* route = level->getComponent<LevelRoute>()) {
      run.pilot.emplace(*route);
      run.result.routeLength = route->length();
    }
    if (auto* medals = level->getComponent<LevelMedals>()) run.result.medalTimes = medals->times();
    forEachBelow(*level, [&](SceneObject& o) {
      if (!run.finish && o.compareTag("Finish")) run.finish = o.getComponent<BoxTrigger>();
      if (o.compareTag("coin") || o.compareTag("coinbox")) run.pickups.push_back(&o);
    });
  }
  // A finish placed outside the level's own objects: the one on show is the level's.
  if (!run.finish && run.scene)
    if (SceneObject* f = run.scene->findActiveWithTag("Finish"))
      run.finish = f->getComponent<BoxTrigger>();
  run.result.pickupsPlaced = static_cast<int>(run.pickups.size());
  if (run.pilot) {
    std::vector<Vec3> spots;
    for (SceneObject* p : run.pickups) spots.push_back(p->position());
    run.pilot->passThrough(spots, kPickupReach);
  }
}

class DriveStepBefore : public SceneSystem {
 public:
  DriveStepBefore(DriveControl& dc, std::unique_ptr<DriveControl::Run> run)
      : dc_(dc), run_(std::move(run)) {
    dc_.run_ = run_.get();
  }
  ~DriveStepBefore() override {
    if (dc_.run_ == run_.get()) dc_.run_ = nullptr;
    dc_.endRun(*run_);
  }

  void fixedStep(double dt) override {
    DriveControl::Run& run = *run_;
    if (!run.bound) {
      bind(run);
      if (run.pilot) run.pilot->setFullThrottle(dc_.fullThrottle_);
      if (dc_.ghost_) dc_.summonGhost(run);
    }
    Runtime& rt = dc_.runtime_;
    Input& in = rt.input();
    size_t k = run.record.steps.size();
    StepInput s;
    switch (dc_.mode_) {
      case DriveControl::Mode::Replay:
        if (dc_.replay_ && k < dc_.replay_->steps.size()) s = dc_.replay_->steps[k];
        // The reset the run pressed, done again at the same step. Whether it is offered hangs on
        // frame times, which a recording made in a window does not share with its playback.
        if (s.reset && run.flip) run.flip->putBack();
        break;
      case DriveControl::Mode::Autopilot: {
        bool reset = false;
        s = quantize(autopilot(run, static_cast<float>(dt), reset));
        s.reset = reset;
        break;
      }
      case DriveControl::Mode::Player:
        s = quantize(in.vehicle());
        break;
    }
    // A reset pressed since the last step (the player's R, the Reset button, a script's press,
    // or the autopilot just now) belongs to this one: it moved the vehicle before this step's
    // physics, which is where a replay does it again.
    if (run.flip) {
      if (dc_.mode_ != DriveControl::Mode::Replay && run.flip->resets() != run.resetsSeen)
        s.reset = true;
      run.resetsSeen = run.flip->resets();
    }
    in.setVehicle(controlsOf(s));

    // Touch look belongs to the frame: the first step of a frame carries it.
    bool firstOfFrame = rt.clock().frameCount() != run.lastFrame;
    run.lastFrame = rt.clock().frameCount();
    if (dc_.mode_ == DriveControl::Mode::Replay) {
      // Fed as one drag for the frame, after the frame's own input.
      run.replayLook = firstOfFrame ? s.look : run.replayLook + s.look;
      if (run.replayLook.x != 0 || run.replayLook.y != 0) {
        Touch t;
        t.phase = TouchPhase::Moved;
        t.deltaPosition = run.replayLook;
        in.setTouches({t});
        run.touchesSet = true;
      }
    } else {
      s.look = {};
      if (firstOfFrame && in.touchCount() > 0 && in.getTouch(0).phase == TouchPhase::Moved)
        s.look = in.getTouch(0).deltaPosition;
    }
    run.record.steps.push_back(s);
  }

  void frameEnd() override {
    if (run_->touchesSet) {
      dc_.runtime_.input().setTouches({});
      run_->touchesSet = false;
    }
  }

 private:
  VehicleControls autopilot(DriveControl::Run& run, float dt, bool& reset) {
    // Done once the level is: the finish's drag stops the vehicle, a fall ends the run.
    if (!run.vehicle || !run.pilot || run.result.finished() || run.result.failStep >= 0) return {};
    // The start's countdown holds the vehicle: wait for Go, as a player does, rather than count
    // the held start as being stuck.
    if (dc_.runtime_.input().drivingHeld()) return {};
    Vehicle& v = *run.vehicle;
    RigidBody* body = v.body();
    DriverView view{v.object().position(), v.object().forward(), v.object().up(),
                    body ? body->velocity() : Vec3{}};
    VehicleControls c = run.pilot->step(view, run.limits, dt);
    run.result.recoveries = run.pilot->recoveries();
    run.result.flipped = run.pilot->state() == Autopilot::State::Flipped;
    // On its roof or side: press Reset as soon as it is offered, as a player would. The handler
    // puts the vehicle back on the route; the autopilot drives on from there.
    if (run.result.flipped && run.flip && run.flip->offered()) {
      run.flip->Reset();
      reset = !run.flip->offered();
      if (reset) {
        ++run.result.resets;
        return {};
      }
    }
    return c;
  }

  DriveControl& dc_;
  std::unique_ptr<DriveControl::Run> run_;
};

class DriveStepAfter : public SceneSystem {
 public:
  DriveStepAfter(DriveControl& dc, DriveControl::Run* run) : dc_(dc), run_(run) {}

  void fixedStep(double) override {
    DriveControl::Run& run = *run_;
    RunResult& r = run.result;
    int k = static_cast<int>(run.record.steps.size());
    r.steps = k;
    uint32_t hash = 0;
    PoseSample pose;
    if (run.vehicle) {
      const SceneObject& o = run.vehicle->object();
      pose = {o.position(), o.rotation()};
      hash = poseHash(pose.position, pose.rotation);
      r.upright = o.up().y >= kUprightUp;
    }
    run.record.poses.push_back(hash);
    run.record.track.push_back(pose);
    if (run.ghost) {
      // The best run's pose after the same step; gone once that run has stopped.
      bool on = static_cast<size_t>(k) <= run.ghostTrack.size();
      run.ghost->setActive(on);
      if (on)
        run.ghost->setWorldPoseSilently(run.ghostTrack[static_cast<size_t>(k - 1)].position,
                                        run.ghostTrack[static_cast<size_t>(k - 1)].rotation);
    }
    if (dc_.mode_ == DriveControl::Mode::Replay && dc_.replay_ && r.mismatchStep < 0) {
      const auto& want = dc_.replay_->poses;
      if (static_cast<size_t>(k) <= want.size() && want[static_cast<size_t>(k - 1)] != hash)
        r.mismatchStep = k;
    }
    if (!r.finished()) {
      int taken = 0;
      for (SceneObject* p : run.pickups) taken += p->activeSelf() ? 0 : 1;
      r.pickups = taken;
      if (run.finish && !run.finish->enabled()) {
        r.finishStep = run.record.finishStep = k;
        dc_.keepRecord(run);
      }
    }
    // The HUD takes the finish in its next step.
    if (r.finished() && r.medal == 0 && run.hud && run.hud->finished()) {
      r.runMs = run.hud->runMs();
      r.medal = static_cast<int>(run.hud->medal());
    }
    if (r.failStep < 0 && run.failPanel && run.failPanel->activeSelf()) r.failStep = k;
  }

 private:
  DriveControl& dc_;
  DriveControl::Run* run_;
};

DriveControl::DriveControl(Runtime& runtime, PrefStore& store) : runtime_(runtime), store_(store) {}

DriveControl::~DriveControl() = default;

SceneSystemFactory DriveControl::beforePhysics() {
  return [this](Scene& scene) -> std::unique_ptr<SceneSystem> {
    auto* game = scene.findComponent<GamePlay_Vorn_Kx>();
    if (!game) return nullptr;
    auto run = std::make_unique<Run>();
    run->scene = &scene;
    run->game = game;
    // The save as the run begins: the scene has loaded, nothing of it has run yet.
    RunRecord& rec = run->record;
    rec.version = gameVersion();
    rec.build = buildId();
    rec.seed = seed_;
    rec.level = Levels_Vorn_Kx::LevelNo;
    rec.vehicle = Garage_Vorn_Kx::_index;
    for (const std::string& key : store_.keys()) {
      if (store_.getString(key, "\x01") == "\x01")
        rec.prefs.emplace_back(key, store_.getInt(key));
      else
        rec.prefs.emplace_back(key, store_.getString(key));
    }
    return std::make_unique<DriveStepBefore>(*this, std::move(run));
  };
}

SceneSystemFactory DriveControl::afterPhysics() {
  return [this](Scene& scene) -> std::unique_ptr<SceneSystem> {
    if (!run_ || run_->scene != &scene) return nullptr;
    return std::make_unique<DriveStepAfter>(*this, run_);
  };
}

void DriveControl::setMode(Mode mode) {
  if (mode_ != Mode::Player && mode == Mode::Player) runtime_.input().setVehicle({});
  mode_ = mode;
}

void DriveControl::setReplay(RunRecord record) {
  replay_ = std::move(record);
}

void DriveControl::summonGhost(Run& run) {
  if (lastRunFolder_.empty() || !run.game || !run.scene) return;
  std::string why;
  std::optional<RunRecord> best =
      readReplay((lastRunFolder_ / bestRunFileName(run.record.level)).string(), &why);
  // Only a run of this level by this build drives the way it was recorded. It looks like the
  // vehicle that drove it.
  if (!best || best->build != buildId() || best->level != run.record.level || best->track.empty())
    return;
  SceneObject* look = entry(run.game->Players, best->vehicle);
  if (!look) return;
  run.ghostTrack = std::move(best->track);
  run.ghost = makeGhost(*run.scene, *look, 0.35f);
}

const RunResult* DriveControl::current() const {
  return run_ ? &run_->result : nullptr;
}

const RunRecord* DriveControl::currentRecord() const {
  return run_ ? &run_->record : nullptr;
}

void DriveControl::endRun(Run& run) {
  if (run.record.steps.empty()) return;  // left before it began
  keepRecord(run);
}

// At the finish and again when the scene is left (with the roll-out after the finish): a run
// killed on the level-complete panel keeps its ghost with its best time. The finish's step writes
// the best run before the next step's HUD stores the best time, so a cut between the two keeps the
// replay without the time, never the time without its replay.
void DriveControl::keepRecord(Run& run) {
  auto write = [&](const std::string& path) {
    std::string error;
    if (!writeReplay(path, run.record, &error)) {
      Log::warning("the run was not recorded: " + error);
      if (onWriteError_) onWriteError_(error);
    }
  };
  if (!recordFile_.empty()) write(recordFile_);
  if (lastRunFolder_.empty() || mode_ == Mode::Replay) return;
  std::error_code ec;
  if (std::filesystem::create_directories(lastRunFolder_, ec))
    ::chmod(lastRunFolder_.c_str(), 0700);
  write((lastRunFolder_ / lastRunFileName(run.record.level)).string());
  // The fastest finish of the level is kept too (what the ghost drives); one from another build
  // no longer counts.
  if (!run.result.finished()) return;
  std::string best = (lastRunFolder_ / bestRunFileName(run.record.level)).string(), why;
  if (!run.bestKept) {
    std::optional<RunRecord> old = readReplay(best, &why);
    run.bestKept = !old || old->build != run.record.build || old->finishStep < 0 ||
                   old->finishStep > run.record.finishStep;
  }
  if (run.bestKept) write(best);
}

}  // namespace vorn
