// Coin arithmetic never overflows; spending never takes the balance below zero.
#include "core/coins.h"

#include <gtest/gtest.h>

#include <climits>

namespace vorn {
namespace {

TEST(Coins, AdditionsSaturate) {
  struct Case {
    int balance, amount, expected;
  };
  const Case cases[] = {
      {0, 300, 300},
      {300, 500, 800},
      {INT_MAX - 500, 500, INT_MAX},
      {INT_MAX - 499, 500, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {100, -30, 70},
      {100, -100, 0},
      {100, -101, -1},
      {0, INT_MIN, INT_MIN},
      {-50, 20, -30},  // a negative balance from an edited save is carried, not reset
      {-50, 80, 30},
      {INT_MIN, INT_MAX, -1},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN + 10, INT_MIN, INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(addCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

TEST(Coins, SpendingNeedsTheWholePrice) {
  struct Case {
    int balance, price;
    bool affordable;
    int after;
  };
  const Case cases[] = {
      {1000, 1000, true, 0},
      {999, 1000, false, 999},
      {5000, 1000, true, 4000},
      {0, 0, true, 0},
      {INT_MAX, INT_MAX, true, 0},
      {INT_MIN, 0, false, INT_MIN},  // an edited negative balance buys nothing, not even free
      {100, -1, false, 100},
      {INT_MAX, INT_MIN, false, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(canAfford(c.balance, c.price), c.affordable) << c.balance << " vs " << c.price;
    if (c.affordable) {
      EXPECT_EQ(spendCoins(c.balance, c.price), c.after);
    }
  }
}

#ifndef NDEBUG
TEST(CoinsDeathTest, SpendingWithoutTheCoinsIsAProgrammerError) {
  EXPECT_DEATH(spendCoins(999, 1000), "canAfford");
}
#endif

}  // namespace
}  // namespace vorn
