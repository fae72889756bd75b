// The SDK's clock and schedule: requests come due on advance(), their state changes are made on
// the host's thread in due order, and their callbacks are handed to the worker in that order.
#include "engine/adsdk/sdk_core.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace vorn::adsdk::detail {
namespace {

// Frame times summed in floating point miss round figures by a few ulps; without the slack a
// 0.5 s load would land one frame late or early depending on the frame rate.
constexpr double slack = 1e-9;

AdSdkSettings sanitized(AdSdkSettings s) {
  if (!(s.latency >= 0) || !std::isfinite(s.latency)) {
    Log::warning("adsdk: latency must be a finite number of seconds >= 0; using 0");
    s.latency = 0;
  }
  if (!(s.rewardedWatchSeconds >= 0) || !std::isfinite(s.rewardedWatchSeconds)) {
    Log::warning("adsdk: rewarded watch time must be a finite number of seconds >= 0; using 0");
    s.rewardedWatchSeconds = 0;
  }
  return s;
}

}  // namespace

Core::Core(const AdSdkSettings& settings) : settings_(sanitized(settings)), rng_(settings.seed) {}

Core::~Core() {
  shutdown();
}

void Core::shutdown() {
  // Pending work may hold client callbacks; they are freed here, outside the lock.
  std::vector<Pending> dropped;
  std::optional<OnShow> shown;
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    dropped.swap(pending_);
    shown.swap(shown_);
    banners_.clear();
  }
  worker_.stop();
}

double Core::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

void Core::advance(double seconds) {
  std::vector<Pending> due;
  std::vector<Delivery> batch;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    if (seconds > 0) {
      now_ += seconds;
    } else if (!(seconds == 0)) {
      Log::warning("adsdk: advance by a negative or undefined time; the clock stays");
    }
    watchLocked();
    const auto firstDue = std::stable_partition(
        pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now_ + slack; });
    due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(pending_.end()));
    pending_.erase(firstDue, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Work scheduled by these fires (or by the callbacks below) waits for the next advance.
    for (auto& p : due) {
      if (Delivery delivery = p.fire()) batch.push_back(std::move(delivery));
    }
  }
  worker_.run(std::move(batch));
}

void Core::initialize(std::function<void(InitializationStatus)> onComplete) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  // Initialisation happens once; a later call is answered when (or, if done, as soon as) the
  // first one completes.
  if (!initDueAt_) initDueAt_ = now_ + settings_.latency;
  if (!onComplete) return;
  scheduleLocked(std::max(0.0, *initDueAt_ - now_), [cb = std::move(onComplete)]() -> Delivery {
    return [cb] { cb(InitializationStatus{true, "simulated ad network ready"}); };
  });
}

void Core::scheduleLocked(double delay, Fire fire) {
  pending_.push_back(Pending{now_ + delay, ++lastOrder_, std::move(fire)});
}

std::optional<AdError> Core::drawLoadLocked() {
  switch (settings_.fill) {
    case FillMode::Fill:
      return std::nullopt;
    case FillMode::None:
      return AdError{AdErrorCode::noFill, "No ad to show."};
    case FillMode::Flaky:
      break;
  }
  const auto roll = rng_() % 100;
  if (roll < 60) return std::nullopt;
  if (roll < 85) return AdError{AdErrorCode::noFill, "No ad to show."};
  return AdError{AdErrorCode::networkError, "Network error."};
}

Core::ShowDraw Core::drawShowLocked() {
  if (settings_.fill != FillMode::Flaky) return {};
  // Both draws are always made, so one outcome never shifts the other's sequence.
  ShowDraw draw;
  draw.fail = rng_() % 100 < 20;
  draw.repeat = rng_() % 100 < 25;
  return draw;
}

}  // namespace vorn::adsdk::detail
