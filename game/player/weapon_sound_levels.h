// How loud each weapon's firing sound plays, as a share of the effect volume. Weapons that share a
// sound fire at rates up to 18 times apart, so held down they would differ by 12 dB: the slow ones
// are lifted and the fast ones lowered until every weapon, held down, sits near the others.
#pragma once

namespace weapon_sound_level {

constexpr double kBeagle = 1.26;      // +2 dB: one slug every 90 steps, its crack then peaks at -1 dBFS
constexpr double kUzi = 0.81;         // -1.8 dB: every 10 steps
constexpr double kMinigun = 0.58;     // -4.7 dB: every 5 steps
constexpr double kAutoshotgun = 0.76; // -2.4 dB: every 30 steps
constexpr double kChainsaw = 0.86;    // -1.3 dB: its motor runs every step

} // namespace weapon_sound_level
