// Bounds-checked reads of the lists a scene fills in. Indexes come from class-wide fields and the
// scene, so a bad one means "nothing to show here": the caller gets null and one warning line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace vorn {

template <class T>
T* checkedEntry(const std::vector<T*>& list, int index, std::string_view listName) {
  if (index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
    return list[static_cast<size_t>(index)];
  Log::warning(std::string(listName) + "[" + std::to_string(index) + "] does not exist (" +
               std::to_string(list.size()) + " entries): skipped");
  return nullptr;
}

}  // namespace vorn
