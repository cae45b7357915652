// How many CPUs this process may run on: the system's answer, which the engine's thread pools are
// fitted to at start.
#pragma once

namespace rt {

// The CPUs this process may use (at least 1): on Linux those of its affinity mask, so a game
// started under `taskset -c 0` knows it has one; elsewhere the standard library's count.
int usable_cpus();

} // namespace rt
