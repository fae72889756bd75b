// The registry of live banner views: created, loaded, shown or hidden at their position, and
// removed only by destroy.
#include <algorithm>

#include "engine/adsdk/sdk_core.h"

namespace vorn::adsdk {

// Keeps the banner records under the core's mutex, each with a load phase and a separate visible
// flag, and derives the reported status from the two when it is read. A load draws its outcome at
// once but applies it after the latency, in a scheduled step that updates the record and returns
// the callback to deliver. Calls with an id that is no longer registered change nothing.
std::string_view bannerStatusName(BannerStatus status) {
  switch (status) {
    case BannerStatus::Idle:
      return "idle";
    case BannerStatus::Loading:
      return "loading";
    case BannerStatus::Shown:
      return "shown";
    case BannerStatus::Hidden:
      return "hidden";
    case BannerStatus::Failed:
      return "failed";
  }
  return "?";
}

namespace detail {

int Core::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  std::lock_guard lock(mutex_);
  // An id of 0 tells the handle that nothing was registered.
  if (stopped_) return 0;
  BannerRecord record;
  record.state = BannerState{++lastBannerId_, adUnitId, size, position, BannerStatus::Idle};
  banners_.push_back(std::move(record));
  return lastBannerId_;
}

void Core::loadBanner(int id, const std::shared_ptr<BannerEvents>& events) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  BannerRecord* record = bannerLocked(id);
  if (!record) return;
  record->load = BannerRecord::Load::Loading;
  // Marks this load as the newest. If a second load raises the generation from 1 to 2 before the
  // first is answered, the first answer no longer matches and is dropped without a callback.
  const std::uint64_t generation = ++record->generation;
  const std::optional<AdError> error = drawLoadLocked();
  std::weak_ptr<BannerEvents> weak = events;
  // Fires only run inside advance(), under the lock, while this core is alive.
  scheduleLocked(settings_.latency, [this, id, generation, error, weak]() -> Delivery {
    // Looked up again by id, since the banner may have been destroyed while the load was pending.
    BannerRecord* record = bannerLocked(id);
    if (!record || record->generation != generation) return {};
    record->load = error ? BannerRecord::Load::Failed : BannerRecord::Load::Filled;
    return [weak, error] {
      const auto events = weak.lock();
      if (!events) return;
      if (error) {
        events->failedToLoad.raise(*error);
      } else {
        events->loaded.raise();
      }
    };
  });
}

void Core::setBannerVisible(int id, bool visible) {
  std::lock_guard lock(mutex_);
  // Independent of the load phase, so a banner hidden before its load fills stays hidden
  // afterwards.
  if (BannerRecord* record = bannerLocked(id)) record->visible = visible;
}

void Core::destroyBanner(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(banners_, [id](const BannerRecord& r) { return r.state.id == id; });
}

std::vector<BannerState> Core::banners() const {
  std::lock_guard lock(mutex_);
  std::vector<BannerState> out;
  out.reserve(banners_.size());
  for (const auto& record : banners_) {
    out.push_back(record.state);
    // The stored state keeps the Idle it was created with, so the copy's status has to be replaced
    // here.
    out.back().state = bannerStatus(record);
  }
  return out;
}

// The caller must hold mutex_, and must not keep the pointer past a change to the registry.
Core::BannerRecord* Core::bannerLocked(int id) {
  const auto it = std::find_if(banners_.begin(), banners_.end(),
                               [id](const BannerRecord& r) { return r.state.id == id; });
  return it == banners_.end() ? nullptr : &*it;
}

// The order of the tests sets the priority: a hidden banner reports Hidden while it is loading,
// but Failed once that load fails.
BannerStatus Core::bannerStatus(const BannerRecord& record) {
  if (record.load == BannerRecord::Load::Failed) return BannerStatus::Failed;
  if (!record.visible) return BannerStatus::Hidden;
  switch (record.load) {
    case BannerRecord::Load::Idle:
      return BannerStatus::Idle;
    case BannerRecord::Load::Loading:
      return BannerStatus::Loading;
    default:
      return BannerStatus::Shown;
  }
}

}  // namespace detail
}  // namespace vorn::adsdk
