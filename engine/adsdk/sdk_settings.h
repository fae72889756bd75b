// How the simulated ad network behaves: fill, latency, randomness and watch time. The host
// (command line or test) chooses them when it creates the SDK.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn::adsdk {

enum class FillMode {
  Fill,   // every request is filled, every show presents
  None,   // every load fails with a no-fill error
  Flaky,  // a seeded mix of no-fill, network errors, failed presentations and repeated callbacks
};

// "fill", "none", "flaky" (the words of the --ads flag).
std::string_view fillModeName(FillMode mode);
std::optional<FillMode> fillModeFromName(std::string_view name);

// The SDK has no clock of its own: time only moves when the host calls AdSdk::advance, so the
// same calls with the same seed give the same callbacks at the same frames.
struct AdSdkSettings {
  FillMode fill = FillMode::Fill;
  double latency = 0.5;  // seconds of SDK time from a request (or initialisation) to its answer
  std::uint32_t seed = 1;
  double rewardedWatchSeconds = 5.0;  // a rewarded format earns only when watched this long
};

}  // namespace vorn::adsdk
