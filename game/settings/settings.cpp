// settings.ini: one table of keys, each read into and written from the settings, applied at start and
// saved key by key when the player changes one.
#include "game/settings/settings.h"

#include <utility>
#include <vector>

#include "base/number_text.h"
#include "draw/view_scale.h"
#include "game/flow/globals.h"
#include "game/settings/key_table.h"
#include "platform/options.h"
#include "platform/player_file.h"
#include "platform/window.h"

namespace {

constexpr double kVolumeMax = 1.25; // as the menu's plus button stops
constexpr int kVolumeSteps = 20;    // the menu moves a volume by 0.05

// One key of the file: its text read into the settings (false for a value it cannot take), and the
// settings written as its text. A key changed when its text did.
struct Key {
    const char* name;
    bool (*read)(const std::string& text, Settings& s);
    std::string (*write)(const Settings& s);
};

bool read_bool(const std::string& v, bool& out) {
    if (v == "yes" || v == "true" || v == "on" || v == "1") return out = true, true;
    if (v == "no" || v == "false" || v == "off" || v == "0") return out = false, true;
    return false;
}

// Volumes are stored in the menu's steps (0.85, never 0.8500000000000001); the value in play keeps
// its own arithmetic.
template <double Settings::*volume> bool read_volume(const std::string& t, Settings& s) {
    return rt::read_number_in(t, 0, kVolumeMax, s.*volume);
}
template <double Settings::*volume> std::string write_volume(const Settings& s) {
    return rt::number_in_steps(s.*volume, kVolumeSteps);
}

template <std::size_t I> bool read_assist(const std::string& t, Settings& s) {
    return assist_read_value(t, s.assists[I]);
}
template <std::size_t I> std::string write_assist(const Settings& s) {
    return assist_value_text(s.assists[I]);
}
template <std::size_t... I> void add_assist_keys(std::vector<Key>& keys, std::index_sequence<I...>) {
    (keys.push_back({assist_info(Assist(I)).key, read_assist<I>, write_assist<I>}), ...);
}

// The controls, by scancode or mouse button and by SDL's controller names: bind_key_jump = 44.
template <std::size_t I, rt::CaptureSide side> bool read_control(const std::string& t, Settings& s) {
    return rt::control_from_text(t, side,
                                 (side == rt::CaptureSide::Keyboard ? s.bindings.keys : s.bindings.pad)[I]);
}
template <std::size_t I, rt::CaptureSide side> std::string write_control(const Settings& s) {
    return rt::control_text((side == rt::CaptureSide::Keyboard ? s.bindings.keys : s.bindings.pad)[I]);
}
template <std::size_t... I> void add_control_keys(std::vector<Key>& keys, std::index_sequence<I...>) {
    static const std::array<std::string, kActionCount> names_keys = {
        ("bind_key_" + std::string(action_info(Action(I)).key))...};
    static const std::array<std::string, kActionCount> names_pad = {
        ("bind_pad_" + std::string(action_info(Action(I)).key))...};
    (keys.push_back({names_keys[I].c_str(), read_control<I, rt::CaptureSide::Keyboard>,
                     write_control<I, rt::CaptureSide::Keyboard>}),
     ...);
    (keys.push_back({names_pad[I].c_str(), read_control<I, rt::CaptureSide::Pad>,
                     write_control<I, rt::CaptureSide::Pad>}),
     ...);
}

const std::vector<Key>& all_keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k = {
            {"music_volume", read_volume<&Settings::volumeMusic>, write_volume<&Settings::volumeMusic>},
            {"effects_volume", read_volume<&Settings::volumeSFX>, write_volume<&Settings::volumeSFX>},
            {"fullscreen", [](const std::string& t, Settings& s) { return read_bool(t, s.fullscreen); },
             [](const Settings& s) { return std::string(s.fullscreen ? "yes" : "no"); }},
            {"scale", [](const std::string& t, Settings& s) { return rt::scale_mode_from_name(t, s.scale); },
             [](const Settings& s) { return std::string(rt::scale_mode_name(s.scale)); }},
        };
        add_assist_keys(k, std::make_index_sequence<kAssistCount>{});
        add_control_keys(k, std::make_index_sequence<kActionCount>{});
        return k;
    }();
    return keys;
}

const Key* key_named(const std::string& name) { return key_row(all_keys(), name); }

bool takes(const std::string& key, const std::string& value) {
    return key_takes<Settings>(all_keys(), key, value);
}

const rt::PlayerFile::Format kFormat = {
    "settings",
    "# Nightacre's settings, written by the game whenever you change them.\n"
    "# Volumes go from 0 to 1.25; scale is sharp or integer; each assist is on or off. A control is\n"
    "# a key's scancode, mouse_left, mouse_right or mouse_middle, a controller's button or trigger by\n"
    "# SDL's name (a, righttrigger...), or none.\n",
    takes,
};

struct State {
    rt::PlayerFile file;
    Settings saved; // what the file holds as far as this run knows
    Settings seen;  // the values as last looked at, to notice a change
};

State& st() {
    static State s;
    return s;
}

Settings current() {
    Settings s;
    s.volumeMusic = global.volumeMusic;
    s.volumeSFX = global.volumeSFX;
    s.fullscreen = rt::window_get_fullscreen();
    s.scale = rt::window_get_scale_mode();
    s.assists = assists_now();
    s.bindings = bindings_now();
    return s;
}

} // namespace

bool settings_parse(const std::string& text, Settings& out, std::string& why) {
    return read_through_keys(all_keys(), text, out, why);
}

void settings_load_and_apply() {
    State& s = st();
    s.file.load(rt::UserDir::Config, "settings.ini", kFormat);
    s.saved = Settings{};
    for (const auto& [key, value] : s.file.values())
        if (const Key* k = key_named(key)) k->read(value, s.saved);
    global.volumeMusic = s.saved.volumeMusic;
    global.volumeSFX = s.saved.volumeSFX;
    rt::window_set_fullscreen(s.saved.fullscreen);
    if (rt::app_options().scale.empty()) rt::window_set_scale_mode(s.saved.scale);
    assists_set_all(s.saved.assists);
    bindings_set_all(s.saved.bindings);
    if (rt::app_options().designed_look || assists_designed_look_for_run()) assists_designed_look();
    s.seen = current();
}

void settings_save_if_changed() {
    State& s = st();
    const Settings now = current();
    if (now == s.seen) return; // every step, so the keys' texts are made only on a change
    // Only what the player changed is taken: --windowed or --scale for this run stays out of it.
    rt::KeyValues changes;
    for (const Key& k : all_keys())
        if (k.write(now) != k.write(s.seen)) {
            changes.emplace_back(k.name, k.write(now));
            k.read(changes.back().second, s.saved);
        }
    s.seen = now;
    if (!changes.empty()) s.file.save(changes);
}
