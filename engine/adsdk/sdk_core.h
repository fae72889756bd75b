// Inside of one SDK instance, shared by AdSdk and the ad handles (which hold it weakly, so a
// handle that outlives its SDK does nothing). Not for clients: include the format headers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/event.h"
#include "engine/adsdk/sdk_settings.h"
#include "engine/adsdk/sdk_state.h"
#include "engine/adsdk/worker.h"

namespace vorn::adsdk::detail {

enum class AdPhase { Idle, Loading, Loaded, Shown, Used };

// One full-screen ad, whatever its format; each format's handle exposes the events it has.
struct FullScreenState {
  FullScreenState(AdFormat f, std::string id) : format(f), adUnitId(std::move(id)) {}

  const AdFormat format;
  const std::string adUnitId;
  std::atomic<AdPhase> phase{AdPhase::Idle};  // written under Core's mutex, read anywhere
  std::uint64_t generation = 0;               // guarded by Core's mutex; drops stale answers

  Event<> loaded;
  Event<AdError> failedToLoad;
  Event<AdValue> paid;
  Event<Reward> earnedReward;
  Event<> closed;
  Event<AdError> failedToShow;
};

struct BannerEvents {
  Event<> loaded;
  Event<AdError> failedToLoad;
};

class Core {
 public:
  using Delivery = std::function<void()>;  // runs on the worker
  using Answer = std::function<void(std::optional<AdError>)>;

  explicit Core(const AdSdkSettings& settings);
  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  // Drops everything pending and joins the worker; every later call does nothing.
  void shutdown();

  const AdSdkSettings& settings() const { return settings_; }
  std::thread::id workerId() const { return worker_.id(); }
  double now() const;
  void advance(double seconds);

  void initialize(std::function<void(InitializationStatus)> onComplete);

  // Full-screen formats (full_screen.cpp). `answered`, when given, runs on the worker after the
  // load events with the error (absent on success).
  void loadFullScreen(const std::shared_ptr<FullScreenState>& ad, Answer answered = {});
  void showFullScreen(const std::shared_ptr<FullScreenState>& ad,
                      std::function<void(Reward)> onReward);
  std::optional<ShownAd> shownAd() const;
  bool closeShownAd();
  bool earnShownAd();

  // Banners (banners.cpp). createBanner answers 0 once the SDK is shut down.
  int createBanner(const std::string& adUnitId, AdSize size, AdPosition position);
  void loadBanner(int id, const std::shared_ptr<BannerEvents>& events);
  void setBannerVisible(int id, bool visible);
  void destroyBanner(int id);
  std::vector<BannerState> banners() const;

 private:
  using Fire = std::function<Delivery()>;  // runs on the host at its due time, under the lock

  struct Pending {
    double due;
    std::uint64_t order;
    Fire fire;
  };

  struct OnShow {
    std::weak_ptr<FullScreenState> ad;
    AdFormat format;
    std::string adUnitId;
    double shownAt;
    bool earned = false;
    bool repeat = false;  // flaky: the reward and the closing event arrive twice
    std::function<void(Reward)> onReward;
  };

  struct BannerRecord {
    enum class Load { Idle, Loading, Filled, Failed };
    BannerState state;
    bool visible = true;
    Load load = Load::Idle;
    std::uint64_t generation = 0;
  };

  struct ShowDraw {
    bool fail = false;
    bool repeat = false;
  };

  // All of these need the lock held.
  void scheduleLocked(double delay, Fire fire);
  void deliverNowLocked(Delivery delivery) {
    scheduleLocked(0, [d = std::move(delivery)] { return d; });
  }
  std::optional<AdError> drawLoadLocked();
  ShowDraw drawShowLocked();
  void earnLocked();
  void closeLocked();
  void watchLocked();
  BannerRecord* bannerLocked(int id);
  static BannerStatus bannerStatus(const BannerRecord& record);

  const AdSdkSettings settings_;
  mutable std::mutex mutex_;
  bool stopped_ = false;
  double now_ = 0;
  std::mt19937 rng_;
  std::uint64_t lastOrder_ = 0;
  std::vector<Pending> pending_;
  std::optional<double> initDueAt_;
  std::optional<OnShow> shown_;
  std::vector<BannerRecord> banners_;
  int lastBannerId_ = 0;
  Worker worker_;
};

// The core of AdSdk::current(), or nothing when no SDK is current.
std::shared_ptr<Core> currentCore();

}  // namespace vorn::adsdk::detail
