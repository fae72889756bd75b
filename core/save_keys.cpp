/*
 * Forms the save keys that carry a number: one function appends the digits to a stem, the other
 * adds a closing text after them.
 */
#include "core/save_keys.h"

#include <cassert>
#include <charconv>

namespace vorn {

std::string compositeKey(std::string_view base, int index) {
  assert(index >= 0 && "compositeKey: indexes count from 0; check the index before forming a key");
  // Room for the ten digits of a 32-bit int; to_chars writes no terminator, so `end` marks where
  // the text stops.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
  std::string key;
  key.reserve(base.size() + static_cast<size_t>(end - digits));
  key.append(base).append(digits, end);
  return key;
}

std::string truckTextureKey(int family) {
  assert(family >= 1 && "truckTextureKey: body-texture families count from 1");
  return compositeKey(keys::TruckTextureStem, family).append(keys::TruckTextureEnd);
}

}  // namespace vorn
