// Heap allocations made by this program so far: the test or benchmark program that links this
// file replaces the global operator new with one that counts.
#pragma once

#include <cstdint>

namespace vorn::testing {

uint64_t allocationCount();

}  // namespace vorn::testing
