// SDL's sound drivers, started so that a machine without a sound device hears about it once, in the
// game's own words: the system's sound library would otherwise print lines of its own for the same
// failure, which SDL already hands to the game.
#pragma once

namespace rt {

// Starts SDL's audio drivers, for the mixer to open its device on. When they cannot start, the
// mixer tries again and says why.
void sound_drivers_start();

} // namespace rt
