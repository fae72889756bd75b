// The in-memory form of the save store: every key with its typed value, sorted by key so that
// lookups by string_view need no allocation and dumps come out in a stable order.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace vorn {

using PrefValue = std::variant<int, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

}  // namespace vorn
