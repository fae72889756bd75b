// Heap allocations made by this program so far: the benchmark binary replaces the global
// operator new with one that counts, so that a frame's allocations can be reported.
#pragma once

#include <cstdint>

namespace vorn::bench {

uint64_t allocationCount();

}  // namespace vorn::bench
