// Composite keys must match what earlier runs stored: base and decimal index, nothing between.
#include "core/save_keys.h"

#include <gtest/gtest.h>

#include <climits>

namespace vorn {
namespace {

TEST(CompositeKey, BaseFollowedDirectlyByTheDecimalIndex) {
  struct Case {
    std::string_view base;
    int index;
    const char* key;
  };
  const Case cases[] = {
      {keys::LevelBase, 3, "Level3"},
      {keys::LevelBase, 12, "Level12"},
      {keys::VehicleBase, 0, "Vehicle0"},
      {keys::FlagTextureBase, 10, "FlagTexture10"},
      {keys::BuyHornBase, 100, "BuyHorn100"},
      {keys::RimTextureBase, INT_MAX, "RimTexture2147483647"},
      {"", 7, "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(compositeKey(c.base, c.index), c.key);
}

#ifndef NDEBUG
TEST(CompositeKeyDeathTest, ANegativeIndexIsAProgrammerError) {
  EXPECT_DEATH(compositeKey(keys::LevelBase, -1), "indexes count from 0");
}
#endif

}  // namespace
}  // namespace vorn
