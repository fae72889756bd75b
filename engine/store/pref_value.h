// The in-memory forms of the save store: the rows as read from the database, sorted by key, and
// the cache that serves every read, hashed, looked up by string_view without allocating.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace vorn {

using PrefValue = std::variant<int, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Hashes std::string and std::string_view alike, so that find() takes either.
struct PrefKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const noexcept {
    return std::hash<std::string_view>()(key);
  }
};
using PrefCache = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

}  // namespace vorn
