// The CPUs a process may use, asked of the system.
#include "platform/cpus.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace rt {

int usable_cpus() {
#if defined(__linux__)
    // A set big enough for any machine's CPUs, as the kernel may hold more than CPU_SETSIZE.
    constexpr int kMostCpus = 4096;
    if (cpu_set_t* set = CPU_ALLOC(kMostCpus)) {
        const std::size_t size = CPU_ALLOC_SIZE(kMostCpus);
        CPU_ZERO_S(size, set);
        const int n = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (n > 0) return n;
    }
#endif
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace rt
