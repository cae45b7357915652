// The pause screen: its buttons are the menu's own obj_button, so clicks (scripted or not) reach them
// as in the menu; everything else of the farm stands still until it goes on.
#include "game/flow/pause.h"

#include "audio/mixer.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/best_results.h"
#include "game/flow/globals.h"
#include "game/flow/levelcontroller.h"
#include "game/menus/buttons.h"
#include "game/menus/overlay.h"
#include "game/presentation/guidance.h"
#include "game/settings/assists.h"
#include "platform/window.h"
#include "world/world.h"

namespace {

constexpr double kDepth = -10000;         // over everything of the farm
constexpr double kMusicWhilePaused = 0.4; // the music goes on, quieter

std::string fullscreen_text() { return rt::window_get_fullscreen() ? "Full screen: On" : "Full screen: Off"; }
std::string scale_text() {
    return rt::window_get_scale_mode() == rt::ScaleMode::Integer ? "Scale: Integer" : "Scale: Sharp";
}

void lower_music(int music, double level) {
    if (music >= rt::kFirstSoundHandle) rt::audio_sound_gain(music, level * kMusicWhilePaused, 200);
}

} // namespace

void pause_game() {
    if (rt::world_paused() || rt::world_pause_pending()) return;
    rt::world_set_paused(true);
    if (!rt::first<obj_pause>()) rt::instance_create_depth(0, 0, kDepth, obj_pause::type);
}

void resume_game() {
    if (rt::world_paused()) rt::world_set_paused(false);
}

void obj_pause::begin_step() {
    if (rt::world_paused()) {
        if (buttons[0] == rt::noone) {
            struct Def {
                std::string text;
                rt::Script script;
            };
            const Def defs[] = {{"Resume", scr_pause_resume},
                                {fullscreen_text(), scr_pause_fullscreen},
                                {scale_text(), scr_pause_scale},
                                {"Quit to menu", scr_pause_quit}};
            for (int i = 0; i < 4; ++i) {
                auto* b = rt::instance_create_depth(480, 200 + 48 * i, kDepth, obj_button::type);
                auto& button = static_cast<obj_button&>(*b);
                button.buttonText = defs[i].text;
                button.buttonScript = defs[i].script;
                buttons[std::size_t(i)] = b->id;
            }
        }
        if (!soundHeld) {
            soundHeld = true;
            rt::audio_pause_all();
            rt::audio_resume_sound(global.dayMusic);
            rt::audio_resume_sound(global.nightMusic);
            lower_music(global.dayMusic, global.dayMusicVol * global.volumeMusic);
            lower_music(global.nightMusic, global.nightMusicVol * global.volumeMusic);
        }
    } else if (!rt::world_pause_pending()) {
        // The game goes on: the level controller sets the music back to its level in this step.
        rt::instance_destroy(this);
    }
}

// Full screen can also change by F11 or Alt+Enter while paused.
void obj_pause::step() {
    if (auto* b = rt::find(buttons[1])) static_cast<obj_button*>(b)->buttonText = fullscreen_text();
    if (auto* b = rt::find(buttons[2])) static_cast<obj_button*>(b)->buttonText = scale_text();
}

void obj_pause::draw() {
    if (!rt::world_paused()) return; // the frame kept for the pause must not show the pause screen
    // A dark panel behind the title and the buttons (the Options button last) keeps them readable
    // over any part of the farm.
    rt::draw_set_alpha(0.6);
    rt::draw_set_colour(rt::c_black);
    rt::draw_rectangle(372, 100, 588, 440, false);
    rt::draw_set_alpha(1);
    draw_screen_title(480, 116, "PAUSED");
    // With the assist, the controls as bound beside the buttons.
    if (assist_on(Assist::PauseControls) && overlay_current() == Overlay::None)
        draw_controls_list(612, 100, 300);
}

void obj_pause::clean_up() {
    for (int b : buttons) rt::instance_destroy(b);
    if (soundHeld) rt::audio_resume_all();
    soundHeld = false;
}

void obj_pause::visit(rt::VarSink& v) { v("soundHeld", soundHeld); }

void scr_pause_resume(rt::Instance&) { resume_game(); }
void scr_pause_fullscreen(rt::Instance& self) {
    rt::window_toggle_fullscreen();
    static_cast<obj_button&>(self).buttonText = fullscreen_text();
}
void scr_pause_scale(rt::Instance& self) {
    const bool integer = rt::window_get_scale_mode() == rt::ScaleMode::Integer;
    rt::window_set_scale_mode(integer ? rt::ScaleMode::Sharp : rt::ScaleMode::Integer);
    static_cast<obj_button&>(self).buttonText = scale_text();
}
void scr_pause_quit(rt::Instance&) {
    if (assist_on(Assist::QuitConfirm))
        overlay_open(Overlay::QuitQuestion);
    else
        pause_quit_now();
}

void pause_quit_now() {
    if (auto* lc = rt::first<obj_levelcontroller>()) best_results_record(lc->dayNumber, 0);
    rt::room_goto(room_menu);
}

void register_pause_objects() {
    auto& reg = rt::objects();
    reg.add<obj_pause>("obj_pause", -1);
    reg.set_runs_while_paused(obj_pause::type);
}
