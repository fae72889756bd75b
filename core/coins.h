// Coin arithmetic on the saved balance. Additions saturate instead of overflowing: a signed
// 32-bit overflow is undefined behaviour, and a wrap would turn a rich player into a debtor.
#pragma once

namespace vorn {

// balance + amount, held to [INT_MIN, INT_MAX]. Apart from the held ends this is plain addition: a
// negative balance from an edited save is carried as it is, not raised to 0.
int addCoins(int balance, int amount);

// balance >= price. A negative price (bad scene data) is never affordable, so nothing is bought
// and no coins move.
bool canAfford(int balance, int price);

// balance - price. Precondition: canAfford(balance, price); otherwise a programmer error
// (asserted; without assertions the balance comes back unchanged).
int spendCoins(int balance, int price);

}  // namespace vorn
