// The game controller's part in the game: in the farm, twin-stick play (left stick walks, right
// stick aims, triggers fire and pick up, a jumps, shoulders change weapon, start pauses); on menus,
// the letter and the pause screen, the d-pad or left stick moves between buttons, a presses, b leaves.
#pragma once

// How far the crosshair sits from the farmer's feet when the controller aims: within reach of what
// the right button can pick up (75) and plant (80).
inline constexpr double kPadAimDistance = 56;
// Sticks resting within this part of their travel count as centred.
inline constexpr double kPadDeadZone = 0.25;

// Installs (and resets) the translation of controller input into the game's keys, buttons and
// pointer; runs at every input latch until removed.
void pad_controls_install();
void pad_controls_remove();
