// Buttons: a press runs the button's script and clicks; captions are drawn centred on the sprite.
#include "game/menus/buttons.h"

#include "base/strings.h"
#include "draw/draw.h"
#include "game/assets.h"
#include "game/flow/globals.h"
#include "game/menus/navigation.h"
#include "game/presentation/sound.h"
#include "world/draw_self.h"

// Runs a button's script on a press and draws the button, through helpers that take a ButtonBase
// so the types differ only in which helpers they call. Pressable buttons draw the highlight edge
// last, over the sprite and caption. The volume read-outs rebuild their caption from the globals
// in step, and draw only shows what step left there.
void ButtonBase::visit(rt::VarSink& v) {
    v("buttonText", buttonText);
    // Reports only whether a script is set, as a function's address may differ between runs.
    v("buttonScript", buttonScript ? 1 : rt::noone);
}

void scr_button_press(ButtonBase& b) {
    // Returning here also skips the sound, so an inert button stays silent.
    if (!b.buttonScript) return;
    b.buttonScript(b);
    scr_sound(snd_bonk);
}

void draw_caption(double x, double y, const std::string& text) {
    rt::draw_set_font(fnt_button);
    rt::draw_set_colour(0);
    rt::draw_text(x, y + 1, text);
    // 65280 is 0x00FF00, pure green. The shadow is drawn first so that this text lies over it.
    rt::draw_set_colour(65280);
    rt::draw_text(x, y, text);
}

void draw_screen_title(double x, double y, const std::string& text) {
    rt::draw_set_font(fnt_money);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    rt::draw_set_colour(rt::c_black);
    rt::draw_text(x, y + 2, text);
    rt::draw_set_colour(rt::c_lime);
    rt::draw_text(x, y, text);
}

void scr_draw_button(ButtonBase& b) {
    rt::draw_self(b);
    rt::draw_set_halign(rt::fa_center);
    rt::draw_set_valign(rt::fa_top);
    draw_caption(b.x, b.y + 6, b.buttonText);
}

void draw_button_highlight(const ButtonBase& b) {
    rt::Box box;
    // The box is filled by the second test, so an instance without a bounding box gets no edge.
    if (nav_highlighted(b.id) && rt::instance_bbox(b, box)) nav_draw_highlight(box);
}

void obj_button::left_pressed() { scr_button_press(*this); }
void obj_button::draw() {
    scr_draw_button(*this);
    draw_button_highlight(*this);
}

void obj_volumebutton::step() { buttonText = "Music Vol: " + rt::string(global.volumeMusic); }
void obj_volumebutton::draw() { scr_draw_button(*this); }

void obj_soundbutton::step() { buttonText = "SFX Vol: " + rt::string(global.volumeSFX); }
void obj_soundbutton::draw() { scr_draw_button(*this); }

void obj_button_plus::left_pressed() { scr_button_press(*this); }
void obj_button_plus::draw() {
    rt::draw_self(*this);
    draw_button_highlight(*this);
}
void obj_button_minus::left_pressed() { scr_button_press(*this); }
void obj_button_minus::draw() {
    rt::draw_self(*this);
    draw_button_highlight(*this);
}
