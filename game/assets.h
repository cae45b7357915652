// Every asset the game refers to, in the fixed order that gives each its index.
#pragma once

#include <string>
#include <vector>

// Sprites (image, origin, frames and mask come from the sprite manifest of the asset build).
// clang-format off
#define NA_SPRITES(X)                                                                                        \
    X(spr_player_notholding_front)                                                                           \
    X(spr_player_notholding_back)                                                                            \
    X(spr_player_holding_front)                                                                              \
    X(spr_player_holding_back) X(spr_player_armed_front) X(spr_player_armed_back) X(spr_heartfull) X(        \
        spr_heartempty) X(spr_shadow) X(spr_cursor_arrow) X(spr_cursor_crosshairs) X(spr_cursor_noncombat)   \
        X(spr_pitchfork) X(spr_axe) X(spr_chainsaw) X(spr_revolver) X(spr_handgun) X(spr_beagle)             \
            X(spr_shotgun_single) X(spr_shotgun_double) X(spr_autoshotgun) X(spr_uzi) X(spr_assaultrifle) X( \
                spr_minigun) X(spr_gun_dummy) X(spr_crate) X(spr_pitchfork_icon) X(spr_axe_icon)             \
                X(spr_chainsaw_icon) X(spr_revolver_icon) X(spr_handgun_icon) X(spr_beagle_icon) X(          \
                    spr_shotgun_icon) X(spr_doubleshotgun_icon) X(spr_autoshotgun_icon) X(spr_uzi_icon)      \
                    X(spr_assaultrifle_icon) X(spr_minigun_icon) X(spr_health_icon) X(spr_ammo_icon) X(      \
                        spr_ammo_dummy) X(spr_shotgunammo) X(spr_reloading) X(spr_outofammo)                 \
                        X(spr_shot_shotgun) X(spr_shot_beagle) X(spr_shot_rifle) X(spr_shot_invis) X(        \
                            spr_shot_enemy_dummy) X(spr_shot_hulk) X(spr_shot_hulk_shotgun) X(spr_shot_mega) \
                            X(spr_shot_player) X(spr_shot_impact) X(spr_alien_0) X(spr_alien_planthunter)    \
                                X(spr_alien_hulk) X(spr_alien_hulk_shotgun) X(spr_alien_mega)                \
                                    X(spr_alien_wep_0) X(spr_alien_wep_hulk) X(spr_alien_wep_hulk_shotgun)   \
                                        X(spr_alien_wep_mega) X(spr_spawn_effect_peon)                       \
                                            X(spr_despawn_effect_peon) X(spr_plant) X(spr_dirt) X(spr_fruit) \
                                                X(spr_seed) X(spr_waterbucket) X(spr_watersplash)            \
                                                    X(spr_seedbin) X(spr_waterbarrel)                        \
                                                        X(spr_waterbarrel_empty) X(spr_sellbox)              \
                                                            X(spr_item_test) X(spr_clock) X(spr_clockhand)   \
                                                                X(spr_nightfilter) X(spr_button)             \
                                                                    X(spr_button_plus) X(spr_button_minus)   \
                                                                        X(spr_letter) X(bg_farm) X(bg_menu)  \
                                                                            X(bg_desk) X(bg_credits)         \
                                                                                X(bg_gameover) X(bg_youwin)  \
    X(spr_mark) X(spr_pad_glyph) X(spr_plant_outline) X(spr_sparkle) X(spr_shot_alien_mark)                 \
        X(spr_warning_arrow)

// Sounds and music (NAME.wav in the data folder's sounds/).
#define NA_SOUNDS(X)                                                                                         \
    X(snd_pistol)                                                                                            \
    X(snd_shotgun1)                                                                                          \
    X(snd_shotgun2)                                                                                          \
    X(snd_melee) X(snd_melee2) X(snd_chainsaw1) X(snd_shot_plasma1) X(snd_mobhurt1) X(snd_mobhurt2)          \
        X(snd_mobhurt3) X(snd_mobhurt4) X(snd_mobhurt6) X(snd_mobhurt7) X(snd_cash) X(snd_playerhurt)        \
            X(snd_splash) X(snd_plant) X(snd_bonk) X(snd_page) X(snd_tick) X(snd_dullclick)                  \
                X(mus_alwaystheteasmade) X(mus_goodthoughts) X(mus_youreright) X(mus_chipunch)               \
                    X(mus_squarewave) X(mus_breaklife)

// Rooms, in the room order.
#define NA_ROOMS(X)                                                                                          \
    X(room_setup)                                                                                            \
    X(room_menu) X(room_credits) X(room_intro) X(room_intro1) X(room_gameover) X(room_youwin) X(room_farm)

// Fonts: name, fontconfig family and style, the Debian package that installs it, pixel size. Each is
// drawn at a size its letters were drawn for, so every letter stays whole and apart.
#define NA_FONTS(X)                                                                                          \
    X(fnt_money, "Spleen 16x32", "Medium", "fonts-spleen", 32)                                               \
    X(fnt_button, "Terminus (TTF)", "Medium", "fonts-terminus", 16)                                          \
    X(fnt_crate_name, "Spleen 6x12", "Medium", "fonts-spleen", 12)                                           \
    X(fnt_crate_cost, "Terminus (TTF)", "Medium", "fonts-terminus", 12)                                      \
    X(fnt_ammocounter, "Spleen", "Regular", "fonts-spleen", 8)                                               \
    X(fnt_handwriting, "Comic Neue", "Regular", "fonts-comic-neue", 14)                                      \
    X(fnt_credits, "Terminus (TTF)", "Medium", "fonts-terminus", 16)

// The font for text drawn in no font of the game's own.
#define NA_FALLBACK_FONT(X) X(default, "Terminus (TTF)", "Medium", "fonts-terminus", 12)

// Turns one list entry into one enumerator. The comma belongs to the macro because the lists
// separate their entries with spaces only; it also lets the closing count constant follow the last
// entry directly.
#define NA_ENUM_ENTRY(name) name,
// Fonts need their own adapter because their entries carry five fields, and the preprocessor
// rejects a macro called with the wrong number of arguments. Only the name survives here; family,
// style, package and size are dropped.
#define NA_FONT_ENUM_ENTRY(name, family, style, pkg, size) name,
// With no explicit values, numbering starts at 0 and rises by one, so spr_player_notholding_front
// is 0, spr_heartfull is 6 and kSpriteCount equals the number of entries. The bg_ pictures share
// this range with the spr_ ones. Inserting or removing an entry shifts the value of each one after
// it, while appending moves only the count.
enum SpriteId { NA_SPRITES(NA_ENUM_ENTRY) kSpriteCount };
// The digits in a name are no guide to its value: snd_mobhurt4 is 10 and snd_mobhurt6 is 11, since
// the list has no snd_mobhurt5. Effects and music share one range, with effects at 0 to 20, music
// at 21 to 26, and kSoundCount at 27.
enum SoundId { NA_SOUNDS(NA_ENUM_ENTRY) kSoundCount };
// Runs from room_setup at 0 to room_farm at 7, which makes kRoomCount 8. The enum is unscoped on
// purpose of use: the autoplay code compares these names directly with the int from rt::room(),
// which an enum class would not allow without casts. Being unscoped also puts the names of all
// four enums in one scope, so a name may appear only once across the four lists.
enum RoomId { NA_ROOMS(NA_ENUM_ENTRY) kRoomCount };
// Values run from fnt_money at 0 to fnt_credits at 6, so kFontCount is 7. The fallback font has no
// value here: its entry is called default, a C++ keyword that could not be an enumerator, so it
// has to stay in its own list.
enum FontId { NA_FONTS(NA_FONT_ENUM_ENTRY) kFontCount };
#undef NA_ENUM_ENTRY
#undef NA_FONT_ENUM_ENTRY

// An element lines up with its SpriteId only while the vector is filled in NA_SPRITES order.
// Expanding that list with a macro that stringizes the name keeps the two in step without a second
// list to maintain.
const std::vector<std::string>& sprite_names();
// The same order rule ties this to NA_SOUNDS. Valid positions end at kSoundCount - 1; the count
// itself is one past the last sound.
const std::vector<std::string>& sound_names();
// Returned by const reference, like the two above, so reading a name copies nothing and callers
// cannot alter the list through it. In NA_ROOMS order, room_farm picks element 7.
const std::vector<std::string>& room_names();
// clang-format on
