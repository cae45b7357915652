// Assembles the game definition: asset lists in index order and the object registration order.
#include "game/game.h"

#include "game/assets.h"
#include "game/enemies/enemies.h"
#include "game/farm/register.h"
#include "game/flow/levelcontroller.h"
#include "game/flow/pause.h"
#include "game/flow/startup.h"
#include "game/menus/buttons.h"
#include "game/player/register.h"
#include "game/world/register.h"

// Expands the asset lists into name tables and packs them, with the game's identity, its fonts and
// a registration callback, into one rt::GameDef. Each table is built on the first call of its
// function and kept in a local static, so later calls return the same vector. Building the
// definition registers no object: it only carries a pointer to register_all_objects, for the
// engine to call.
#define NA_NAME_ENTRY(name) #name,
const std::vector<std::string>& sprite_names() {
    static const std::vector<std::string> names{NA_SPRITES(NA_NAME_ENTRY)};
    return names;
}
const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names{NA_SOUNDS(NA_NAME_ENTRY)};
    return names;
}
const std::vector<std::string>& room_names() {
    static const std::vector<std::string> names{NA_ROOMS(NA_NAME_ENTRY)};
    return names;
}
#undef NA_NAME_ENTRY

// Empties the registry first, so a repeated call starts afresh instead of adding to earlier
// entries. A new group belongs after the groups its types derive from.
void register_all_objects() {
    rt::objects().clear();
    register_world_objects();
    register_startup_objects();
    register_flow_objects();
    register_player_objects();
    register_enemies_objects();
    register_farm_objects();
    register_menus_objects();
    register_pause_objects();
}

rt::GameDef nightacre_game() {
    rt::GameDef g;
    g.name = "nightacre";
    g.version = NA_VERSION;
    g.app_id = NA_APP_ID;
    g.icon = "icon-128.png";
    g.notice = "Copyright (C) 2026 The Nightacre developers\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n";
    g.sprites = sprite_names();
    g.sounds = sound_names();
    g.rooms = room_names();
// Pushes one font per NA_FONTS entry, in list order; the second definition assigns instead,
// because there is a single fallback font.
#define NA_FONT_DEF(name, family, style, pkg, size) g.fonts.push_back({#name, family, style, pkg, size});
    NA_FONTS(NA_FONT_DEF)
#undef NA_FONT_DEF
#define NA_FONT_DEF(name, family, style, pkg, size) g.fallback_font = {#name, family, style, pkg, size};
    NA_FALLBACK_FONT(NA_FONT_DEF)
#undef NA_FONT_DEF
    g.register_objects = register_all_objects;
    return g;
}
