// Instance memory: every instance on a cache line, same-sized ones packed one after another, and a
// freed place used again by the next instance of its size.
#include <gtest/gtest.h>

#include <cstdint>

#include "world/instance_pool.h"

namespace {

bool on_a_line(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 64 == 0; }

} // namespace

TEST(InstancePool, PacksOneSizeOnCacheLinesAndReusesFreedPlaces) {
    // A size no instance type of the tests has, so no earlier test left places of it; 2360 bytes
    // take 2368, a whole number of lines. Sizes past the packed ones come on a line too.
    constexpr std::size_t kSize = 2360, kTaken = 2368;
    void* a = rt::instance_memory_take(kSize);
    void* b = rt::instance_memory_take(kSize);
    void* large = rt::instance_memory_take(5000);
    EXPECT_TRUE(on_a_line(a));
    EXPECT_TRUE(on_a_line(b));
    EXPECT_TRUE(on_a_line(large));
    rt::instance_memory_give(a, kSize);
    void* c = rt::instance_memory_take(kSize);
    if (rt::instance_memory_packed()) {
        EXPECT_EQ(static_cast<char*>(b) - static_cast<char*>(a), std::ptrdiff_t(kTaken));
        EXPECT_EQ(c, a);
    }
    for (void* p : {b, c}) rt::instance_memory_give(p, kSize);
    rt::instance_memory_give(large, 5000);
}
