// The player's settings (the two volumes, full screen, the scale mode): read from
// $XDG_CONFIG_HOME/nightacre/settings.ini at start in every mode, saved whenever the player changes
// one. No rule of play depends on them.
#pragma once

#include <string>

#include "platform/window.h"

struct Settings {
    double volumeMusic = 0.75;
    double volumeSFX = 0.75;
    bool fullscreen = true;
    rt::ScaleMode scale = rt::ScaleMode::Sharp;
};

// The file's text and back. Parsing fails (with the reason) on a line that is not `key = value` or a
// value out of its range; unknown keys are skipped, keys left out keep their defaults.
bool settings_parse(const std::string& text, Settings& out, std::string& why);
std::string settings_format(const Settings& s);

// Reads the file (the defaults when it is missing; the defaults and one warning when it is broken)
// and applies it: volumes, full screen, and the scale mode unless --scale chose one for this run.
void settings_load_and_apply();
// Run every step: writes the file when a volume, full screen or the scale mode changed since the
// last look (not under --input or --autoplay). A failed write warns once and the game goes on.
void settings_save_if_changed();
