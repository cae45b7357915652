// Room changes and the game's end: asked for during a step, taken at its end.
#include "world/world_internal.h"

namespace rt {

void room_goto(int r) {
    if (!room_exists(r)) {
        warn_once("room_goto: no room " + std::to_string(r));
        return;
    }
    world().pending_room = r;
}
void room_goto_next() {
    int next = world().current + 1;
    if (!room_exists(next)) {
        warn_once("room_goto_next: no room after the last one");
        return;
    }
    room_goto(next);
}
void room_restart() { room_goto(world().current); }
void game_end() { world().end_requested = true; }
bool game_end_requested() { return world().end_requested; }
void world_redirect_first_change(int r) { world().redirect = r; }

} // namespace rt
