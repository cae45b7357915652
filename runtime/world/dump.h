// State dumps: the world as one line of JSON, for tests and replays to compare.
#pragma once

#include <string>

namespace rt {

// One JSON Lines record of the world: step, room and every instance with its variables.
std::string dump_world(long long step);

} // namespace rt
