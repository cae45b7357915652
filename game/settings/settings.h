// The player's settings (the two volumes, full screen, the scale mode, the assists, the controls):
// read from
// $XDG_CONFIG_HOME/nightacre/settings.ini at start in every mode, saved whenever the player changes
// one. No rule of play depends on them.
#pragma once

#include <string>

#include "game/controls/bindings.h"
#include "game/settings/assists.h"
#include "platform/window.h"

struct Settings {
    double volumeMusic = 0.75;
    double volumeSFX = 0.75;
    bool fullscreen = true;
    rt::ScaleMode scale = rt::ScaleMode::Sharp;
    AssistSet assists = assists_default();
    Bindings bindings = bindings_default();
    bool operator==(const Settings&) const = default;
};

// A settings file's text read into `out` (from the defaults): every good line counts. False, with
// the first bad line and why, when a line is not `key = value` or holds a value out of its range;
// unknown keys are skipped.
bool settings_parse(const std::string& text, Settings& out, std::string& why);

// Reads the file (the defaults when it is missing; one warning naming each line it cannot take,
// whose keys keep their defaults) and applies it: volumes, full screen, the scale mode unless
// --scale chose one for this run, the assists unless --designed-look turned them all off for this
// run (which is not saved), and the controls.
void settings_load_and_apply();
// Run every step: saves the keys the player changed since the last look (not under --input or
// --autoplay), over what the file holds then. A failed save warns once and the game goes on.
void settings_save_if_changed();
