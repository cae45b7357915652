// Start-up: the window, cursor and camera; the globals and the shop catalogue; Escape and the
// cursor in every room; the navigation scripts.
#include "game/flow/startup.h"

#include "audio/mixer.h"
#include "base/maths.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/controls/pad_controls.h"
#include "game/flow/best_results.h"
#include "game/flow/globals.h"
#include "game/flow/pause.h"
#include "game/menus/navigation.h"
#include "game/menus/overlay.h"
#include "game/settings/settings.h"
#include "input/input.h"
#include "platform/control_map.h"
#include "platform/window.h"
#include "world/draw_self.h"
#include "world/world.h"

// Brings the program up and then serves every room. obj_setup applies the settings, gives the
// rooms their shared camera and moves on to the next room, while obj_data fills the globals, the
// shop catalogue and the track lists. obj_gamecontroller then works step by step: it lets the
// overlay and navigation act first, saves changed settings, draws the pointer on top and turns
// Escape into quit, back or pause. The scripts at the end are plain room changes for navigation.
Globals global;

// Reads the room speed at the call, so sec(2) is 120 at 60 steps a second. A stored result does
// not follow a later change of speed.
double sec(double n) { return n * rt::room_speed(); }
// Clamps instead of going below 0: 2.5 becomes 1.5, then 0.5, then 0, and stays there.
double timer(double t) { return t - 1 > 0 ? t - 1 : 0; }

void obj_setup::create() {
    rt::randomize();
    // Full screen is the starting choice and must come before the settings, which would otherwise
    // have the player's own choice overwritten.
    rt::window_set_fullscreen(true);
    settings_load_and_apply(); // the player's volumes, full screen and scale mode
    best_results_load();
    rt::window_set_cursor(rt::cr_none);
    global.camera = rt::camera_create_view(0, 0, 960, 512, 0, -1, 0, 0, 0, 0);
    // Done for the rooms ahead of time so that each opens with the view already in place. Index 0
    // gets no view here, and gaps in the numbering are skipped.
    for (int i = 1; i <= rt::room_last(); ++i) {
        if (!rt::room_exists(i)) continue;
        rt::room_set_view_enabled(i, true);
        rt::room_set_viewport(i, 0, true, 0, 0, 960, 512);
        rt::room_set_camera(i, 0, global.camera);
    }
    rt::draw_set_colour(rt::c_black);
    rt::room_goto_next();
}

void obj_data::create() {
    global.debug = 0;
    global.layerInstance = rt::noone;
    global.layerControl = rt::noone;
    // These are defaults, so this event has to run before the player's saved volumes are applied,
    // or it would replace them.
    global.volumeSFX = 0.75;
    global.volumeMusic = 0.75;
    global.playercash = 0;
    global.playerday = 0;
    struct Row {
        int type, tier;
        const char* name;
        double cost;
        int sprite;
        const char* object;
    };
    static const Row rows[] = {
        {1, 0, "Pitchfork", 10, spr_pitchfork_icon, "obj_weapon_melee_0"},
        {1, 1, "Axe", 75, spr_axe_icon, "obj_weapon_melee_1"},
        {1, 2, "Chainsaw", 400, spr_chainsaw_icon, "obj_weapon_melee_2"},
        {2, 0, "Revolver", 11, spr_revolver_icon, "obj_weapon_pistol_0"},
        {2, 1, "Pistol", 100, spr_handgun_icon, "obj_weapon_pistol_1"},
        {2, 2, "Beagle", 400, spr_beagle_icon, "obj_weapon_pistol_2"},
        {3, 0, "Shotgun", 125, spr_shotgun_icon, "obj_weapon_shotgun_0"},
        {3, 1, "Double\nShotgun", 250, spr_doubleshotgun_icon, "obj_weapon_shotgun_1"},
        {3, 2, "Autoshotgun", 400, spr_autoshotgun_icon, "obj_weapon_shotgun_2"},
        {4, 0, "Uzi", 150, spr_uzi_icon, "obj_weapon_auto_0"},
        {4, 1, "Assault\nRifle", 275, spr_assaultrifle_icon, "obj_weapon_auto_1"},
        {4, 2, "Minigun", 400, spr_minigun_icon, "obj_weapon_auto_2"},
    };
    // Type and tier index the four tables directly: the row {3, 1} puts 250 into wepCost[3][1].
    // Objects are looked up by name, so the weapon objects must be registered before this event
    // runs.
    for (const Row& r : rows) {
        wepCost[r.type][r.tier] = r.cost;
        wepSprite[r.type][r.tier] = r.sprite;
        wepName[r.type][r.tier] = r.name;
        wepObj[r.type][r.tier] = rt::objects().find(r.object);
    }
    dayTrack = {mus_alwaystheteasmade, mus_goodthoughts, mus_youreright};
    nightTrack = {mus_chipunch, mus_squarewave, mus_breaklife};
    global.dayMusic = dayTrack[0];
    global.dayMusicVol = 1;
    global.nightMusic = nightTrack[0];
    global.nightMusicVol = 0;
}

void obj_data::visit(rt::VarSink& v) {
    v("volumeMusic", global.volumeMusic);
    v("volumeSFX", global.volumeSFX);
    v("playercash", global.playercash);
    v("playerday", global.playerday);
    v("debug", global.debug);
}

void obj_gamecontroller::create() { pad_controls_install(); }

void obj_gamecontroller::begin_step() {
    // Calling this again while a pause is on or pending does nothing. The pause takes effect only
    // at the end of the step, so world_paused() below is still false in the step that asks for it.
    if (rt::input_focus_lost() && rt::room() == room_farm) pause_game();
    // Before any button's own events: what lies over the screen takes its clicks and keys first.
    overlay_begin_step();
    nav_step();
    // The player's controls idle their defaults only while the farm is played (game/controls).
    rt::control_map_in_play(rt::room() == room_farm && !rt::world_paused());
}

void obj_gamecontroller::step() { settings_save_if_changed(); }

void obj_gamecontroller::clean_up() { pad_controls_remove(); }

// Stops both tracks at every room change, so farm music does not carry on into the menu or an end
// screen.
void obj_gamecontroller::room_end() {
    rt::audio_stop_sound(global.dayMusic);
    rt::audio_stop_sound(global.nightMusic);
}

namespace {

// Small and grey in the corner: there for a player who looks, not a headline.
void draw_best_results(rt::Instance&) {
    const std::string text = best_results_text();
    // Returns before touching the draw state, so there is nothing to restore.
    if (text.empty()) return;
    const rt::DrawState before = rt::draw_state(); // the menu's next frame finds the state as it left it
    rt::draw_set_font(fnt_credits);
    rt::draw_set_halign(rt::fa_right);
    rt::draw_set_valign(rt::fa_bottom);
    rt::draw_set_colour(rt::c_black);
    // The black copy, one pixel right and down, goes first so that the grey text lies over it as
    // over a shadow.
    rt::draw_text(951, 505, text);
    rt::draw_set_colour(rt::c_ltgray);
    rt::draw_text(950, 504, text);
    rt::draw_state() = before;
}

} // namespace

void obj_gamecontroller::draw_end() {
    if (global.debug > 0.5 && rt::room() == room_menu) {
        rt::draw_set_colour(16711935);
        rt::draw_text(100, 100, "GLOBAL DEBUG IS ON!!");
        rt::draw_set_colour(rt::c_black);
    }
    if (rt::room() == room_menu) draw_best_results(*this);
    overlay_draw();
    // Drawn last so the pointer lies over the overlay. obj_setup hides the system cursor, so this
    // arrow stands in for it everywhere but in the farm during play.
    if (rt::room() != room_farm || rt::world_paused())
        rt::draw_sprite(*this, spr_cursor_arrow, -1, rt::mouse_x(), rt::mouse_y());
}

void obj_gamecontroller::key_press(int key) {
    if (key != rt::vk_escape) return;
    // Escape steps outward: the menu ends the program, other rooms return to the menu, and the
    // farm switches between paused and running instead of leaving.
    if (rt::room() == room_menu)
        rt::game_end();
    else if (rt::room() != room_farm)
        rt::room_goto(room_menu);
    else if (rt::world_paused())
        resume_game();
    else
        pause_game();
}

// These take an instance only to fit the rt::Script signature and do not use it.
void scr_goto_menu(rt::Instance&) { rt::room_goto(room_menu); }
void scr_goto_credits(rt::Instance&) { rt::room_goto(room_credits); }
void scr_goto_intro(rt::Instance&) { rt::room_goto(room_intro); }
void scr_goto_intro1(rt::Instance&) { rt::room_goto(room_intro1); }
void scr_goto_farm(rt::Instance&) { rt::room_goto(room_farm); }
void scr_endgame(rt::Instance&) { rt::game_end(); }

void register_startup_objects() {
    auto& reg = rt::objects();
    reg.add<obj_setup>("obj_setup", -1);
    reg.add<obj_data>("obj_data", -1, -1, true, true);
    reg.add<obj_gamecontroller>("obj_gamecontroller", -1, -1, true, true);
    // Without this the controller would stand still during a pause, and with it the Escape that
    // resumes, the overlay and the pointer.
    reg.set_runs_while_paused(obj_gamecontroller::type);
}
