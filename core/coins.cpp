/*
 * Works on plain balances passed by value and touches no store, so the caller must save what comes
 * back.
 */
#include "core/coins.h"

#include <cassert>
#include <climits>
#include <cstdint>

namespace vorn {

int addCoins(int balance, int amount) {
  const int64_t sum = int64_t{balance} + amount;  // cannot overflow in 64 bits
  // INT_MAX - 5 plus 10 gives INT_MAX here, not a negative balance.
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

bool canAfford(int balance, int price) {
  return price >= 0 && balance >= price;
}

int spendCoins(int balance, int price) {
  assert(canAfford(balance, price) && "spendCoins: test canAfford() before spending");
  if (!canAfford(balance, price)) return balance;
  return balance - price;
}

}  // namespace vorn
