// Registration of the player's object types.
#pragma once

void register_player_objects();
