// Where components live: slabs of equal-sized slots, one set per size, so that components made one
// after another (a level's objects as it loads) sit side by side and a frame pass over them reads
// memory in a stream instead of jumping across the heap. Freed slots are reused for the next
// component of that size; slabs are kept for the life of the program. Any thread, under one lock.
// Under AddressSanitizer every component is its own heap block, so that use after free and double
// free are still caught.
#pragma once

#include <cstddef>

namespace vorn::component_pool {

void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;
// False under AddressSanitizer, where allocate and release are plain operator new and delete.
bool pooled();

}  // namespace vorn::component_pool
