// Game controllers through SDL's GameController API: every controller SDL knows (its own mapping
// database, plus SDL_GAMECONTROLLERCONFIG) is opened when it is plugged in, and its buttons and
// sticks become the game's controller input.
#pragma once

union SDL_Event;

namespace rt {

// Starts SDL's controller support; false (with nothing else changed) when SDL cannot.
bool gamepad_open();
void gamepad_close();
// Handles one SDL event if it is a controller's (plugged in, pulled out, a button, a stick): the
// change is fed as input for the step about to run. Returns false for any other event.
bool gamepad_handle_event(const SDL_Event& ev, long long next_step);
// Controllers open now.
int gamepad_count();

} // namespace rt
