// The bot's map of the farm: walkway, corridor, open field, stations and the bed layout it plants.
#pragma once

namespace farm {

inline constexpr double kLaneY = 120;     // walkway along the top, above the beds
inline constexpr double kLaneMaxY = 128;  // feet up to here keep the body above the first bed row
inline constexpr double kZoneY = 240;     // feet from here keep the body below the second bed row
inline constexpr double kCorridorX = 656; // a gap in the beds (columns 19-21) down to the field
inline constexpr double kSeedX = 112, kSeedY = 90;
inline constexpr double kBarrelX = 784, kBarrelY = 88;
inline constexpr double kSellX = 878, kSellY = 120; // where a sold fruit should land
inline constexpr double kThrowReach = 0.949;        // a throw lands at this fraction of the pointer distance
inline constexpr double kMaxThrow = 160;            // longest throw the bot trusts
inline constexpr int kRows[2] = {4, 5};             // the two bed rows reachable from the walkway
// Bed columns in planting order: pairs of neighbours (one puddle between them waters both), nearest
// the corridor first, so water and fruit trips stay short.
inline constexpr int kColumns[] = {17, 18, 22, 23, 15, 16, 24, 25, 13, 14, 26, 27, 11, 12, 9, 10};

inline double cell_centre(int c) { return c * 32 + 16; }

} // namespace farm
