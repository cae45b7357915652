// Registers the menu objects and the per-instance creation code the room files refer to.
#include "game/assets.h"
#include "game/flow/startup.h"
#include "game/menus/buttons.h"
#include "game/menus/letter.h"
#include "game/presentation/sound.h"
#include "world/world.h"

namespace {

// A placed button's caption and script, set after its Create.
void set_button(const char* code, const char* text, rt::Script script) {
    std::string caption = text ? text : "";
    // Null means the button keeps the caption it already has. It is remembered separately because
    // a std::string cannot be built from null, so the copy alone could not tell the two cases
    // apart.
    bool keepText = text == nullptr;
    // Captured by value, since the code runs long after this call has returned.
    rt::register_creation_code(code, [caption, keepText, script](rt::Instance& i) {
        // The cast is unchecked, so these codes may only be attached to objects derived from
        // ButtonBase.
        auto& b = static_cast<ButtonBase&>(i);
        if (!keepText) b.buttonText = caption;
        b.buttonScript = script;
    });
}

} // namespace

void register_menus_objects() {
    auto& reg = rt::objects();
    reg.add<obj_button>("obj_button", -1, spr_button);
    reg.set_runs_while_paused(obj_button::type); // the pause screen's buttons
    reg.add<obj_volumebutton>("obj_volumebutton", -1, spr_button);
    reg.add<obj_soundbutton>("obj_soundbutton", -1, spr_button);
    reg.add<obj_button_plus>("obj_button_plus", -1, spr_button_plus);
    reg.add<obj_button_minus>("obj_button_minus", -1, spr_button_minus);
    reg.add<obj_intro>("obj_intro", -1, spr_letter);
    reg.add<obj_intro1>("obj_intro1", -1, spr_letter);
    reg.add<obj_credit>("obj_credit", -1);

    set_button("menu_start", "START GAME", scr_goto_intro);
    set_button("menu_credits", "VIEW CREDITS", scr_goto_credits);
    set_button("menu_exit", "EXIT", scr_endgame);
    // The four volume buttons pass null and get only a script.
    set_button("menu_music_up", nullptr, scr_vol_music_up);
    set_button("menu_music_down", nullptr, scr_vol_music_down);
    set_button("menu_sound_up", nullptr, scr_vol_sound_up);
    set_button("menu_sound_down", nullptr, scr_vol_sound_down);
    set_button("credits_back", "Back to menu", scr_goto_menu);
    // The path into a run goes from menu_start to the intro, from here to the second page, and
    // from intro1_head_outside to the farm.
    set_button("intro_turn_page", "Turn Page Over", scr_goto_intro1);
    set_button("intro1_head_outside", "Head Outside", scr_goto_farm);
    set_button("gameover_back", "Back to menu", scr_goto_menu);
    set_button("youwin_back", "Back to menu", scr_goto_menu);
}
