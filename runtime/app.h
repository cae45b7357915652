// The program around the world: command line, asset loading, the window or headless loop, scripted
// and recorded input, state dumps and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "font.h"
#include "object.h"

namespace rt {

// What a game gives the engine: its asset names in index order and its object registration.
struct GameDef {
    std::string name = "nightacre";
    std::string version = "0";
    std::vector<std::string> sprites, sounds, rooms;
    std::vector<FontDef> fonts;
    FontDef fallback_font;
    std::function<void()> register_objects; // fills objects() and the creation codes
    // Called before every step with the step number about to run (the autoplay bot feeds input here).
    std::function<void(long long step)> before_step;
    // Called once when the run ends (the autoplay bot prints its summary here).
    std::function<void()> on_end;
};

struct Options {
    bool headless = false;
    bool windowed = false;
    long long frames = -1; // stop after this many steps, -1 for no limit
    bool seed_set = false;
    std::uint64_t seed = 0;
    std::string room;   // go here instead of the menu after start-up
    std::string input;  // scripted input file
    std::string record; // write the session's input here
    std::string dump;   // JSON Lines state dump
    long long dump_every = 1;
    std::vector<std::pair<std::string, long long>> screenshots; // file, step (-1: the last step)
    std::string audio_out;
    std::string play_sound;
    std::string asset_sheet;
    std::string data_dir;
    bool autoplay = false;
    std::string scale;        // --scale: "sharp" or "integer"; empty when not given (the setting holds)
    bool frame_stats = false; // print steps, frames drawn and CPU time at the end
    bool help = false, version = false;
};

// The options of this run (defaults when the program was not started from the command line).
const Options& app_options();

// Parses argv; on a bad option returns false with a message.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
std::string usage(const std::string& program);

// One scripted input event: applied just before step `step` runs (steps count from 1).
struct InputEvent {
    long long step = 0;
    enum Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        PadDown,
        PadUp,
        PadAxis,
        FocusLost,
        FocusGained
    };
    Kind kind = KeyDown;
    int a = 0;     // key code, mouse button, controller button or axis
    int value = 0; // a controller axis's position, -32768 .. 32767
    double x = 0, y = 0;
};
struct InputScript {
    bool has_seed = false;
    std::uint64_t seed = 0;
    std::vector<InputEvent> events; // sorted by step, file order within a step
};
// Format, one event per line: `STEP ACTION ARGS`, actions key_down K, key_up K, mouse_move X Y,
// mouse_down B, mouse_up B (B = left, right, middle), pad_down P, pad_up P, pad_axis AXIS VALUE
// (SDL's controller names, VALUE -32768 .. 32767), focus_lost, focus_gained; keys by name (W A S D
// 1 2 3 4 SPACE ESCAPE ENTER UP DOWN LEFT RIGHT, any letter or digit); `seed N` on a line of its
// own; `#` starts a comment.
bool parse_input_script(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error);
std::string format_input_event(const InputEvent& e);
int key_from_name(const std::string& name); // -1 if unknown
std::string key_name(int key);              // empty if the key has no name

// Applies one input event now (and writes it to the --record file when recording).
void app_feed(const InputEvent& e);

// Loads every asset of the game from `data_dir` and registers its objects (once per process).
bool engine_load(const GameDef& game, const std::string& data_dir, std::string& error);
// Starts the world at room 0; with `redirect` >= 0 the first room change away from room 0 goes
// there instead (the --room option).
void engine_begin(int redirect = -1);
// Runs one whole step: input latch, events, drawing (to the current renderer), room change.
// Returns false once the game has ended.
bool engine_step();
void engine_end();
// Finds the data folder: --data-dir, else `data` beside the binary (a build tree), else the installed
// data folder relative to the binary (so a moved install still runs), else where the build was
// configured to install it. When none holds the game data, `error` names every place looked.
bool find_data_dir(const std::string& option, const char* argv0, std::string& dir, std::string& error);

// Draws every sprite with its frames, origin and mask onto one PNG.
bool render_asset_sheet(const std::string& file, std::string& error);

// One JSON Lines record of the world: step, room and every instance with its variables.
std::string dump_world(long long step);

// The whole program.
int app_main(int argc, char** argv, GameDef game);

// Window controls the game calls.
void window_set_fullscreen(bool on);
bool window_get_fullscreen();
void window_set_cursor(int cursor);

} // namespace rt
