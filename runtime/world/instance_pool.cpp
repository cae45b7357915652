// Instances packed by size: a general allocator pads every cache-line-aligned block, and scatters a
// crowd made in one go; here each size has its blocks and a list of freed places, used newest first.
#include "world/instance_pool.h"

#include <new>
#include <vector>

namespace rt {

namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kLargest = 4096; // larger instances, if any, come from the general allocator
constexpr std::size_t kPerBlock = 64;

struct FreePlace {
    FreePlace* next;
};

struct SizeClass {
    FreePlace* free = nullptr;
    char* next = nullptr; // the unused rest of the newest block
    char* end = nullptr;
};

SizeClass classes[kLargest / kLine + 1];

// The blocks stay for the whole run; instances come and go in them.
std::vector<void*>& blocks() {
    static std::vector<void*> all;
    return all;
}

std::size_t rounded(std::size_t size) { return (size + kLine - 1) / kLine * kLine; }

// Under the address sanitizer every instance has a block of its own, so that a stale pointer to a
// destroyed instance is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPacked = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPacked = false;
#else
constexpr bool kPacked = true;
#endif
#else
constexpr bool kPacked = true;
#endif

} // namespace

void* instance_memory_take(std::size_t size) {
    const std::size_t bytes = rounded(size);
    if (!kPacked || bytes > kLargest) return ::operator new(bytes, std::align_val_t(kLine));
    SizeClass& c = classes[bytes / kLine];
    if (FreePlace* p = c.free) {
        c.free = p->next;
        return p;
    }
    if (c.next == c.end) {
        void* block = ::operator new(bytes* kPerBlock, std::align_val_t(kLine));
        blocks().push_back(block);
        c.next = static_cast<char*>(block);
        c.end = c.next + bytes * kPerBlock;
    }
    void* p = c.next;
    c.next += bytes;
    return p;
}

void instance_memory_give(void* p, std::size_t size) {
    if (!p) return;
    const std::size_t bytes = rounded(size);
    if (!kPacked || bytes > kLargest) {
        ::operator delete(p, std::align_val_t(kLine));
        return;
    }
    SizeClass& c = classes[bytes / kLine];
    c.free = new (p) FreePlace{c.free};
}

bool instance_memory_packed() { return kPacked; }

} // namespace rt
