// The engine as the program drives it: loading a game's assets once, and its steps.
#include "platform/engine.h"

#include "audio/mixer.h"
#include "draw/sprite.h"
#include "input/input.h"
#include "platform/font_find.h"
#include "world/world.h"

namespace rt {
namespace {

bool loaded = false; // assets load once per process
long long steps = 0; // steps run since engine_begin

} // namespace

long long engine_step_count() { return steps; }

bool engine_load(const GameDef& game, const std::string& data_dir, std::string& error) {
    if (loaded) return true;
    if (!sprites_load(data_dir + "/sprites/sprites.manifest", game.sprites, error)) return false;
    if (!fonts_load(game.fonts, game.fallback_font, data_dir, error)) return false;
    if (!audio_load_sounds(data_dir + "/sounds", game.sounds, error)) return false;
    if (game.register_objects) game.register_objects();
    if (!rooms_load(data_dir + "/rooms", game.rooms, error)) return false;
    loaded = true;
    return true;
}

void engine_begin(int redirect) {
    steps = 0;
    input_reset();
    world_redirect_first_change(redirect);
    world_start();
}

bool engine_step() {
    ++steps;
    world_step();
    world_draw();
    return world_finish_step();
}

void engine_end() {
    world_shutdown();
    audio_stop_all();
}

} // namespace rt
