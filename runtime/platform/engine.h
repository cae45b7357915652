// The engine as the program drives it: a game's definition, loading its assets, and the steps of
// a run from the first room to the end.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/font.h"

namespace rt {

// What a game gives the engine: its asset names in index order and its object registration.
struct GameDef {
    std::string name = "nightacre";
    std::string version = "0";
    std::string notice; // lines after the version in --version: copyright, licence, warranty
    std::string app_id; // the window's class, the menu entry's id
    std::string icon;   // the window's icon, a PNG in the data folder
    std::vector<std::string> sprites, sounds, rooms;
    std::vector<FontDef> fonts;
    FontDef fallback_font;
    std::function<void()> register_objects; // fills objects() and the creation codes
    // Called before every step with the step number about to run (the autoplay bot feeds input here).
    std::function<void(long long step)> before_step;
    // Called once when the run ends (the autoplay bot prints its summary here).
    std::function<void()> on_end;
};

// Loads every asset of the game from `data_dir` and registers its objects (once per process).
bool engine_load(const GameDef& game, const std::string& data_dir, std::string& error);
// Starts the world at room 0; with `redirect` >= 0 the first room change away from room 0 goes
// there instead (the --room option).
void engine_begin(int redirect = -1);
// Runs one whole step: events, drawing (to the current frame), room change. Returns false once the
// game has ended.
bool engine_step();
// Steps run since engine_begin.
long long engine_step_count();
void engine_end();

} // namespace rt
