// The bot's map of the farm: walkway, corridor, open field, stations and the bed layout it plants.
#pragma once

namespace farm {

inline constexpr double kLaneY = 120;    // walkway along the top, above the beds
inline constexpr double kLaneMaxY = 128; // feet up to here keep the body above the first bed row
inline constexpr double kZoneY = 240;    // feet from here keep the body below the second bed row
inline constexpr double kCorridorL = 312, kCorridorR = 712; // no beds between: the way down to the field
inline constexpr double kCorridorX = 512;
inline constexpr double kSeedX = 112, kSeedY = 90;
inline constexpr double kBarrelX = 784, kBarrelY = 88;
inline constexpr double kSellX = 878, kSellY = 120; // where a sold fruit should land
inline constexpr double kThrowReach = 0.949;        // a throw lands at this fraction of the pointer distance
inline constexpr double kMaxThrow = 160;            // longest throw the bot trusts
inline constexpr int kRows[2] = {4, 5};             // the two bed rows reachable from the walkway
// Bed columns in planting order: pairs of neighbours (one puddle between them waters both). The beds
// lie left and right of the strip above the crates, so a farmer on the walkway can shoot a plant
// hunter standing at them without the strip swallowing the bullets, and the middle stays open.
inline constexpr int kColumns[] = {7, 8, 5, 6, 3, 4, 1, 2, 23, 24, 25, 26, 27};

inline double cell_centre(int c) { return c * 32 + 16; }

} // namespace farm
