// Loading, presenting, rewarding and closing the full-screen formats; at most one is on show.
#include <algorithm>

#include "engine/adsdk/sdk_core.h"

namespace vorn::adsdk::detail {
namespace {

// Takes a full-screen ad through Loading, Loaded, Shown and Used, with a failed load returning it
// to Idle. The core's mutex covers the single on-show slot and the phase changes made here, while
// callbacks are queued as deliveries instead of being run in place. Showing fills the slot, enough
// watch time or an explicit earn grants the reward, and closing marks the ad used and empties the
// slot.
constexpr double slack = 1e-9;  // see sdk_core.cpp
constexpr std::int64_t impressionValueMicros = 1000;

bool rewardedFormat(AdFormat format) {
  return adFormatInfo(format).rewarded;
}

AdError presentError(int code) {
  switch (code) {
    case AdErrorCode::adAlreadyUsed:
      return {code, "The ad has already been shown."};
    case AdErrorCode::adNotReady:
      return {code, "The ad is not ready."};
    case AdErrorCode::anotherAdShowing:
      return {code, "Another full-screen ad is showing."};
    default:
      return {AdErrorCode::presentationFailed, "The ad failed to present."};
  }
}

}  // namespace

void Core::loadFullScreen(const std::shared_ptr<FullScreenState>& ad, Answer answered) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  // Reloading an ad on screen would pull it from under the viewer.
  if (ad->phase == AdPhase::Shown) return;
  // Reloading a Loaded ad gives up its readiness until the new answer, and a Used ad becomes
  // showable again if the load fills.
  ad->phase = AdPhase::Loading;
  const std::uint64_t generation = ++ad->generation;
  const std::optional<AdError> error = drawLoadLocked();
  std::weak_ptr<FullScreenState> weak = ad;
  scheduleLocked(settings_.latency,
                 [weak, generation, error, answered = std::move(answered)]() -> Delivery {
                   const auto ad = weak.lock();
                   if (!ad || ad->generation != generation)
                     return {};  // dropped, or a newer load replaced it
                   ad->phase = error ? AdPhase::Idle : AdPhase::Loaded;
                   return [weak, error, answered] {
                     if (const auto ad = weak.lock()) {
                       if (error) {
                         ad->failedToLoad.raise(*error);
                       } else {
                         ad->loaded.raise();
                       }
                     }
                     // Outside the check above, so the requester gets its answer even if the ad
                     // state has gone by delivery time.
                     if (answered) answered(error);
                   };
                 });
}

void Core::showFullScreen(const std::shared_ptr<FullScreenState>& ad,
                          std::function<void(Reward)> onReward) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  std::weak_ptr<FullScreenState> weak = ad;
  // Failures are queued because mutex_ is held here and a handler may call back into the SDK.
  auto fail = [&](int code) {
    deliverNowLocked([weak, error = presentError(code)] {
      if (const auto ad = weak.lock()) ad->failedToShow.raise(error);
    });
  };
  const bool reportsRefusal = adFormatInfo(ad->format).reportsRefusedShow;
  const AdPhase phase = ad->phase;
  // A refused show leaves the phase alone. For a rewarded interstitial, showing during Loading
  // reports adNotReady and showing again after use reports adAlreadyUsed; the other two formats
  // stay silent.
  if (phase != AdPhase::Loaded) {
    if (reportsRefusal) {
      fail(phase == AdPhase::Shown || phase == AdPhase::Used ? AdErrorCode::adAlreadyUsed
                                                             : AdErrorCode::adNotReady);
    }
    return;
  }
  // The refused ad remains Loaded, so it can be shown once the other one closes.
  if (shown_) {
    if (reportsRefusal) fail(AdErrorCode::anotherAdShowing);
    return;
  }
  const ShowDraw draw = drawShowLocked();
  // Unlike a refusal, a failed presentation uses the ad up and is reported for every format.
  if (draw.fail) {
    ad->phase = AdPhase::Used;
    fail(AdErrorCode::presentationFailed);
    return;
  }
  ad->phase = AdPhase::Shown;
  // The slot has its own format and unit id and holds the ad weakly, so it can still be queried
  // and closed after the handle is dropped.
  shown_ = OnShow{weak, ad->format, ad->adUnitId, now_, false, draw.repeat, std::move(onReward)};
  deliverNowLocked([weak] {
    if (const auto ad = weak.lock()) ad->paid.raise(AdValue{impressionValueMicros, "USD"});
  });
}

std::optional<ShownAd> Core::shownAd() const {
  std::lock_guard lock(mutex_);
  if (!shown_) return std::nullopt;
  ShownAd out;
  out.format = shown_->format;
  out.adUnitId = shown_->adUnitId;
  out.secondsShown = now_ - shown_->shownAt;
  out.rewardEarned = shown_->earned;
  if (rewardedFormat(shown_->format) && !shown_->earned) {
    // With a 5 second watch time and 2 seconds shown, 3 remain; the floor keeps it from going
    // negative.
    out.secondsToReward = std::max(0.0, settings_.rewardedWatchSeconds - out.secondsShown);
  }
  return out;
}

bool Core::closeShownAd() {
  std::lock_guard lock(mutex_);
  if (!shown_) return false;
  closeLocked();
  return true;
}

bool Core::earnShownAd() {
  std::lock_guard lock(mutex_);
  if (!shown_) return false;
  // Must come before closing, which empties the slot that earning reads. It does nothing for a
  // plain interstitial or a reward already earned.
  earnLocked();
  closeLocked();
  return true;
}

void Core::watchLocked() {
  if (!shown_ || shown_->earned || !rewardedFormat(shown_->format)) return;
  // The slack absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly under 1,
  // yet count as a full second.
  if (now_ - shown_->shownAt + slack >= settings_.rewardedWatchSeconds) earnLocked();
}

void Core::earnLocked() {
  if (!shown_ || shown_->earned || !rewardedFormat(shown_->format)) return;
  // Set before queuing, so that watching on or calling earnShownAd later cannot grant the reward
  // again.
  shown_->earned = true;
  const Reward reward{"reward", 1};
  // The callback is copied because the slot may be emptied before the delivery runs.
  Delivery delivery = [weak = shown_->ad, onReward = shown_->onReward, reward] {
    if (const auto ad = weak.lock()) ad->earnedReward.raise(reward);
    if (onReward) onReward(reward);
  };
  deliverNowLocked(delivery);
  // When the show was drawn with repeat, the same reward is delivered twice, as is the close
  // below.
  if (shown_->repeat) deliverNowLocked(delivery);
}

void Core::closeLocked() {
  if (!shown_) return;
  if (const auto ad = shown_->ad.lock()) ad->phase = AdPhase::Used;
  Delivery delivery = [weak = shown_->ad] {
    if (const auto ad = weak.lock()) ad->closed.raise();
  };
  deliverNowLocked(delivery);
  if (shown_->repeat) deliverNowLocked(delivery);
  // Last, because the steps above still read the slot. It is emptied even when the ad object is
  // gone, or no other ad could be shown.
  shown_.reset();
}

}  // namespace vorn::adsdk::detail
