// settings.ini: parsed and written as plain `key = value` lines, applied at start and saved on change.
#include "game/settings/settings.h"

#include <cstdio>

#include "draw/view_scale.h"
#include "game/flow/globals.h"
#include "platform/options.h"
#include "platform/userfiles.h"
#include "platform/window.h"

namespace {

constexpr double kVolumeMax = 1.25; // as the menu's plus button stops

struct State {
    Settings saved; // what the file holds (or will hold at the next change)
    Settings seen;  // the values as last looked at, to notice a change
    bool write_warned = false;
};

State& st() {
    static State s;
    return s;
}

std::string path() { return rt::userfile_path(rt::UserDir::Config, "settings.ini"); }

bool read_bool(const std::string& v, bool& out) {
    if (v == "yes" || v == "true" || v == "on" || v == "1") return out = true, true;
    if (v == "no" || v == "false" || v == "off" || v == "0") return out = false, true;
    return false;
}

Settings current() {
    Settings s;
    s.volumeMusic = global.volumeMusic;
    s.volumeSFX = global.volumeSFX;
    s.fullscreen = rt::window_get_fullscreen();
    s.scale = rt::window_get_scale_mode();
    return s;
}

} // namespace

bool settings_parse(const std::string& text, Settings& out, std::string& why) {
    rt::KeyValues kv;
    Settings s;
    if (!rt::parse_key_values(text, kv, why)) return false;
    for (const auto& [key, value] : kv) {
        bool ok = true;
        if (key == "music_volume")
            ok = rt::read_number_in(value, 0, kVolumeMax, s.volumeMusic);
        else if (key == "effects_volume")
            ok = rt::read_number_in(value, 0, kVolumeMax, s.volumeSFX);
        else if (key == "fullscreen")
            ok = read_bool(value, s.fullscreen);
        else if (key == "scale")
            ok = rt::scale_mode_from_name(value, s.scale);
        if (!ok) {
            why = key + " = " + value + " is not a value it can take";
            return false;
        }
    }
    out = s;
    return true;
}

std::string settings_format(const Settings& s) {
    std::string out = "# Nightacre's settings, written by the game whenever you change them.\n"
                      "# Volumes go from 0 to 1.25; scale is sharp or integer.\n";
    out += "music_volume = " + rt::exact_number(s.volumeMusic) + "\n";
    out += "effects_volume = " + rt::exact_number(s.volumeSFX) + "\n";
    out += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
    out += std::string("scale = ") + rt::scale_mode_name(s.scale) + "\n";
    return out;
}

void settings_load_and_apply() {
    State& s = st();
    s = State{};
    const std::string file = path();
    std::string text, why;
    bool missing = true;
    if (!file.empty() && rt::userfile_read(file, text, missing)) {
        if (!settings_parse(text, s.saved, why))
            std::fprintf(stderr,
                         "nightacre: warning: %s is broken (%s); using the default settings, and the file "
                         "is replaced at the next change\n",
                         file.c_str(), why.c_str());
    } else if (!file.empty() && !missing) {
        std::fprintf(stderr, "nightacre: warning: cannot read %s; using the default settings\n",
                     file.c_str());
    }
    global.volumeMusic = s.saved.volumeMusic;
    global.volumeSFX = s.saved.volumeSFX;
    rt::window_set_fullscreen(s.saved.fullscreen);
    if (rt::app_options().scale.empty()) rt::window_set_scale_mode(s.saved.scale);
    s.seen = current();
}

void settings_save_if_changed() {
    State& s = st();
    const Settings now = current();
    bool changed = false;
    // Only what the player changed is taken: --windowed or --scale for this run stays out of it.
    if (now.volumeMusic != s.seen.volumeMusic) s.saved.volumeMusic = now.volumeMusic, changed = true;
    if (now.volumeSFX != s.seen.volumeSFX) s.saved.volumeSFX = now.volumeSFX, changed = true;
    if (now.fullscreen != s.seen.fullscreen) s.saved.fullscreen = now.fullscreen, changed = true;
    if (now.scale != s.seen.scale) s.saved.scale = now.scale, changed = true;
    s.seen = now;
    if (!changed || !rt::userfiles_writable()) return;
    const std::string file = path();
    std::string error = "no folder for it (neither XDG_CONFIG_HOME nor HOME is set)";
    if ((file.empty() || !rt::userfile_write(file, settings_format(s.saved), error)) && !s.write_warned) {
        s.write_warned = true;
        std::fprintf(stderr,
                     "nightacre: warning: the settings cannot be saved (%s); they hold for this run\n",
                     error.c_str());
    }
}
