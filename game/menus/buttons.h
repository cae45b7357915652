// The one kind of clickable button of every menu and screen, and the two volume read-outs.
// Captions and scripts come from the rooms' per-instance creation code.
#pragma once

#include <string>

#include "world/object.h"

// Shared variables of the button objects (not an object type of its own).
struct ButtonBase : rt::Instance {
    std::string buttonText = "button"; // caption (not drawn on plus/minus)
    rt::Script buttonScript = nullptr; // run on a left press; null makes the button inert
    void visit(rt::VarSink& v) override;
};

// Runs buttonScript, then plays the click, when pressed on its mask.
struct obj_button : ButtonBase {
    NA_OBJECT(obj_button)
    void left_pressed() override;
    void draw() override;
};

// "Music Vol: " and the music volume, rebuilt every step.
struct obj_volumebutton : ButtonBase {
    NA_OBJECT(obj_volumebutton)
    void step() override;
    void draw() override;
};

// "SFX Vol: " and the effect volume, rebuilt every step.
struct obj_soundbutton : ButtonBase {
    NA_OBJECT(obj_soundbutton)
    void step() override;
    void draw() override;
};

// Plus and minus: sprite only, a script like obj_button.
struct obj_button_plus : ButtonBase {
    NA_OBJECT(obj_button_plus)
    void left_pressed() override;
    void draw() override;
};
struct obj_button_minus : ButtonBase {
    NA_OBJECT(obj_button_minus)
    void left_pressed() override;
    void draw() override;
};

// The press of any button: nothing without a script, else the script and then snd_bonk.
void scr_button_press(ButtonBase& b);
// The captioned look: sprite, then the caption centred 6 px below y.
void scr_draw_button(ButtonBase& b);
// The edge round a pressable button under the pointer (the highlight assist).
void draw_button_highlight(const ButtonBase& b);
// A caption in the button font: lime over a black shadow a pixel below, at the alignment in force.
void draw_caption(double x, double y, const std::string& text);
// A screen's title ("PAUSED", "OPTIONS"): large, lime over a black shadow two pixels below, centred
// with its top at y. The draw colour is left lime.
void draw_screen_title(double x, double y, const std::string& text);

void register_menus_objects();
