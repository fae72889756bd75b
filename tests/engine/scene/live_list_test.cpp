// The list of live components of a type: creation order through joins, leaves and the compaction
// that closes the holes leaves make.
#include "engine/scene/live_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vorn {
namespace {

struct Thing {
  explicit Thing(int i) : id(i) {}
  int id;
  LiveList<Thing>::Member listed{this};
};

std::vector<int> ids() {
  std::vector<int> out;
  LiveList<Thing>::all().forEach([&](Thing& t) { out.push_back(t.id); });
  return out;
}

TEST(LiveList, KeepsCreationOrderThroughLeavesAndCompaction) {
  std::vector<std::unique_ptr<Thing>> things;
  for (int i = 0; i < 10; ++i) things.push_back(std::make_unique<Thing>(i));
  uint64_t before = LiveList<Thing>::all().revision();
  // Leaving every second one, then two more, compacts the list (holes past half) on the way.
  for (int i : {1, 3, 5, 7, 9, 0, 8}) things[static_cast<size_t>(i)].reset();
  EXPECT_NE(LiveList<Thing>::all().revision(), before);
  EXPECT_EQ(ids(), (std::vector<int>{2, 4, 6}));
  things.push_back(std::make_unique<Thing>(10));
  things[4].reset();  // a member moved by the compaction still leaves its own slot
  EXPECT_EQ(ids(), (std::vector<int>{2, 6, 10}));
  EXPECT_EQ(LiveList<Thing>::all().size(), 3u);
  things.clear();
  EXPECT_TRUE(ids().empty());
}

}  // namespace
}  // namespace vorn
