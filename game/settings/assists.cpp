// The assists' table, their defaults and the switches in force.
#include "game/settings/assists.h"

namespace {

// Rows stand in the order of Assist, since assist_info and assists_default index by its value:
// ScreenShake is 2, so the third row is its own. A missing row would still compile and leave a
// null key.
const AssistInfo kInfo[kAssistCount] = {
    {"assist_health_bar", "Health in the corner", true, false},
    {"assist_hurt_flash", "Hurt flash", true, false},
    {"screen_shake", "Screen shake", false, true},
    {"assist_cash_popups", "Cash pop-ups", true, false},
    {"assist_price_cues", "Price cues", true, false},
    {"assist_ripe_cues", "Ripe fruit cues", true, false},
    {"assist_planting_marks", "Planting marks", true, false},
    {"assist_alien_shot_shapes", "Alien shot shapes", true, false},
    {"assist_button_highlight", "Button highlight", true, false},
    {"assist_first_day_prompts", "First-day prompts", true, false},
    {"assist_night_warnings", "Night warnings", true, false},
    {"assist_dawn_summary", "Dawn summary", true, false},
    {"assist_pause_controls", "Controls on pause", true, false},
    {"assist_quit_confirm", "Confirm quitting", true, false},
    {"assist_readable_hud", "Readable HUD", true, false},
};

AssistSet& now() {
    static AssistSet s = assists_default();
    return s;
}

// Only a flag: setting it switches nothing off until settings_load_and_apply reads it, after the
// saved assists are put in force.
bool& designed_run() {
    static bool on = false;
    return on;
}

} // namespace

const AssistInfo& assist_info(Assist a) { return kInfo[std::size_t(a)]; }

AssistSet assists_default() {
    AssistSet s{};
    for (std::size_t i = 0; i < kAssistCount; ++i) s[i] = kInfo[i].on;
    return s;
}

bool assist_on(Assist a) { return now()[std::size_t(a)]; }
void assist_set(Assist a, bool on) { now()[std::size_t(a)] = on; }
const AssistSet& assists_now() { return now(); }
void assists_set_all(const AssistSet& s) { now() = s; }
// Clears the set in force only. At load the settings take their "seen" snapshot after this, so the
// cleared switches don't count as a player's change.
void assists_designed_look() { now().fill(false); }
void assists_designed_look_for_run(bool on) { designed_run() = on; }
bool assists_designed_look_for_run() { return designed_run(); }
bool assists_all_off() {
    for (bool on : now())
        if (on) return false;
    return true;
}

std::string assist_value_text(bool on) { return on ? "on" : "off"; }
// The result tells whether the text was understood, not the value: "no" gives true with out false.
// Matching is case-sensitive, so "On" is refused and out keeps what it held, such as a default.
bool assist_read_value(const std::string& v, bool& out) {
    if (v == "on" || v == "yes" || v == "true" || v == "1") return out = true, true;
    if (v == "off" || v == "no" || v == "false" || v == "0") return out = false, true;
    return false;
}
