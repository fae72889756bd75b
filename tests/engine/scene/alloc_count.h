// Heap allocations made by this test program so far (it replaces the global operator new with
// one that counts).
#pragma once

#include <cstdint>

namespace vorn::testing {

uint64_t allocationCount();

}  // namespace vorn::testing
