// Names of the fill modes, as the command line spells them.
#include "engine/adsdk/sdk_settings.h"

#include <array>

namespace vorn::adsdk {
namespace {

constexpr std::array<std::string_view, 3> fillNames = {"fill", "none", "flaky"};

}  // namespace

std::string_view fillModeName(FillMode mode) {
  return fillNames[static_cast<size_t>(mode)];
}

std::optional<FillMode> fillModeFromName(std::string_view name) {
  for (size_t i = 0; i < fillNames.size(); ++i) {
    if (fillNames[i] == name) return static_cast<FillMode>(i);
  }
  return std::nullopt;
}

}  // namespace vorn::adsdk
