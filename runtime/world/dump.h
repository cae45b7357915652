// State dumps: the world as one line of JSON, for tests and replays to compare.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// One JSON Lines record of the world: step, room and every instance with its variables.
std::string dump_world(long long step);
// The FNV-1a hash of that record: what a recording's checks hold, and what the golden run compares.
std::uint64_t state_hash(long long step);

} // namespace rt
