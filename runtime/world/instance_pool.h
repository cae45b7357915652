// Memory for instances: instances of one size packed one after another in large blocks, so a crowd
// takes as few cache lines and pages as it can.
#pragma once

#include <cstddef>

namespace rt {

// `size` bytes on a cache line for an instance, and their return; the size given back is the one taken.
void* instance_memory_take(std::size_t size);
void instance_memory_give(void* p, std::size_t size);
// False under the address sanitizer, where every instance has a block of its own.
bool instance_memory_packed();

} // namespace rt
