// The program: loads the game, opens the window (or runs headless), feeds input, paces the steps,
// and writes dumps, screenshots and recordings.
#include "app.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio.h"
#include "draw.h"
#include "input.h"
#include "maths.h"
#include "particles.h"
#include "sprite.h"
#include "world.h"

namespace rt {
namespace {

// View size in pixels. The logical render size, the mouse clamp, the windowed scale and both
// screenshot surfaces all use it, so a change here moves them together.
constexpr int kViewW = 960, kViewH = 512;

// State shared by the functions below. The SDL pointers are owned here and stay null while unused;
// a headless run has neither window nor renderer.
struct App {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* soft_surface = nullptr; // headless screenshots
    // The last full-screen choice made by the game or by the toggle key. It is kept even while
    // windowed_forced overrides it.
    bool fullscreen_wanted = false;
    bool windowed_forced = false;
    std::ofstream record;
    // Number of the step last begun, 0 before the first, so the step about to run is always step +
    // 1.
    long long step = 0;
    bool loaded = false;
};

App& app() {
    static App a;
    return a;
}

// Only changes the input state. Recording belongs to app_feed, so callers go through that instead.
void apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::KeyDown:
        input_key_down(e.a);
        break;
    case InputEvent::KeyUp:
        input_key_up(e.a);
        break;
    case InputEvent::MouseMove:
        input_mouse_move(e.x, e.y);
        break;
    case InputEvent::MouseDown:
        input_mouse_down(e.a);
        break;
    case InputEvent::MouseUp:
        input_mouse_up(e.a);
        break;
    }
}

// Letters become upper-case ASCII whatever the shift state: SDLK_d is 'a' + 3, which gives 'A' + 3
// = 'D'. A key with no code gives -1, and poll_window drops it.
int sdl_key_to_code(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k == SDLK_ESCAPE) return vk_escape;
    if (k == SDLK_SPACE) return vk_space;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return vk_enter;
    return -1;
}

int sdl_button(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return mb_left;
    if (b == SDL_BUTTON_RIGHT) return mb_right;
    if (b == SDL_BUTTON_MIDDLE) return mb_middle;
    return -1;
}

double clampd(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// Does nothing without a window, so the game may ask for full screen in a headless run; the wish
// stays in fullscreen_wanted.
void apply_fullscreen() {
    App& a = app();
    if (!a.window) return;
    bool on = a.fullscreen_wanted && !a.windowed_forced;
    SDL_SetWindowFullscreen(a.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Reads SDL events into input; returns false when the window is closed.
bool poll_window(long long next_step) {
    App& a = app();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        // Stamped with the step about to run. The loop may poll several times while waiting for
        // that step, and all those events carry the same number, so a recording replays them
        // before the same step.
        e.step = next_step;
        switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key counts as one press; the system's auto-repeat would otherwise feed and
            // record extra key-downs.
            if (ev.key.repeat) break;
            bool down = ev.type == SDL_KEYDOWN;
            SDL_Keycode k = ev.key.keysym.sym;
            bool alt = ev.key.keysym.mod & KMOD_ALT;
            if (down && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) {
                // The player's own toggle lifts --windowed; left set, the flag would make
                // apply_fullscreen keep the window as it is.
                a.windowed_forced = false;
                // Asks SDL for the real state instead of flipping fullscreen_wanted. open_window
                // can start full screen with that flag still false, and flipping it would make the
                // first press change nothing.
                a.fullscreen_wanted = !(SDL_GetWindowFlags(a.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
                apply_fullscreen();
                break;
            }
            if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) break; // the Enter of Alt+Enter stays out
            int code = sdl_key_to_code(k);
            if (code < 0) break;
            e.kind = down ? InputEvent::KeyDown : InputEvent::KeyUp;
            e.a = code;
            app_feed(e);
            break;
        }
        case SDL_MOUSEMOTION:
            e.kind = InputEvent::MouseMove;
            // With a logical size set, SDL reports the mouse in view coordinates, and the bars
            // beside the picture lie outside them. Clamping keeps x within 0..959 and y within
            // 0..511.
            e.x = clampd(ev.motion.x, 0, kViewW - 1);
            e.y = clampd(ev.motion.y, 0, kViewH - 1);
            app_feed(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            e.a = sdl_button(ev.button.button);
            if (e.a < 0) break;
            e.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown : InputEvent::MouseUp;
            app_feed(e);
            break;
        default:
            break;
        }
    }
    return true;
}

// On failure fills `error` and leaves whatever was already opened in App, for the caller's
// teardown to close.
bool open_window(bool windowed, std::string& error) {
    App& a = app();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                "\nRun with --headless to play without a screen.";
        return false;
    }
    // SDL falls back to an invisible off-screen driver when there is no display; a player would see
    // nothing, so that only counts when asked for explicitly.
    const char* driver = SDL_GetCurrentVideoDriver();
    // An unset variable and an empty one both count as not asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && *asked)) {
        error = "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?)\n"
                "Run with --headless to play without a screen.";
        return false;
    }
    // Remembered so that a later window_set_fullscreen(true) from the game cannot undo --windowed.
    a.windowed_forced = windowed;
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window is the largest whole multiple of the view that fits the desktop comfortably.
    // Full screen, it is as big as the desktop from the start, so it fills the screen even where no
    // window manager answers the full-screen request.
    int scale = 1;
    SDL_DisplayMode dm{};
    bool have_mode = SDL_GetDesktopDisplayMode(0, &dm) == 0;
    // Each step up must fit in nine tenths of the desktop. On 2560 x 1440 the limits are 2304 x
    // 1296: scale 2 needs 1920 x 1024 and fits, scale 3 needs 2880 and does not, so the window is
    // 1920 x 1024. With no desktop mode the scale stays 1.
    if (have_mode)
        while ((scale + 1) * kViewW <= dm.w * 9 / 10 && (scale + 1) * kViewH <= dm.h * 9 / 10) ++scale;
    int w = kViewW * scale, h = kViewH * scale;
    if (!windowed && have_mode) w = dm.w, h = dm.h;
    a.window = SDL_CreateWindow("Nightacre", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!a.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Machines without usable accelerated drawing still get a picture, drawn by the CPU.
    if (!a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
    if (!a.renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(a.renderer, kViewW, kViewH);
    SDL_RenderSetIntegerScale(a.renderer, SDL_TRUE);
    return true;
}

// Keeps integer scaling only while the window holds at least one whole multiple of the view.
void update_integer_scale() {
    App& a = app();
    int w = 0, h = 0;
    // Measured in output pixels, because on a high-DPI display they can outnumber the window's own
    // units. An 800 x 600 output is narrower than the view, so fractional scaling is allowed and
    // the view shrinks to fit.
    SDL_GetRendererOutputSize(a.renderer, &w, &h);
    SDL_RenderSetIntegerScale(a.renderer, (w >= kViewW && h >= kViewH) ? SDL_TRUE : SDL_FALSE);
}

// A headless run saves its software surface directly; with a window the pixels are first copied
// into a temporary surface.
bool save_png(const std::string& file, std::string& error) {
    App& a = app();
    SDL_Surface* s = a.soft_surface;
    SDL_Surface* shot = nullptr;
    if (!s) {
        shot = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(a.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        s = shot;
    }
    int rc = IMG_SavePNG(s, file.c_str());
    // Only the temporary copy is freed; soft_surface belongs to App and is needed for later shots.
    if (shot) SDL_FreeSurface(shot);
    if (rc != 0) {
        error = "cannot write screenshot " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Binary mode keeps the bytes unchanged. An empty file succeeds with an empty string; a file that
// cannot be opened leaves `out` untouched.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    return true;
}

} // namespace

// Window and script events both pass through here, so a recording holds the two in the order they
// were applied.
void app_feed(const InputEvent& e) {
    apply(e);
    if (app().record.is_open()) app().record << format_input_event(e) << '\n';
}

void window_set_fullscreen(bool on) {
    app().fullscreen_wanted = on;
    apply_fullscreen();
}
bool window_get_fullscreen() { return app().fullscreen_wanted && !app().windowed_forced; }
void window_set_cursor(int cursor) {
    if (app().window) SDL_ShowCursor(cursor == cr_none ? SDL_DISABLE : SDL_ENABLE);
}

std::string find_data_dir(const std::string& option, const char* argv0) {
    namespace fs = std::filesystem;
    // An explicit folder is returned unchecked; a wrong one shows up when the assets are loaded.
    if (!option.empty()) return option;
    std::error_code ec;
    // On Linux this link names the real binary, even when it was started through PATH or a
    // symlink. Where it cannot be read, argv[0] stands in.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    fs::path dir = exe.parent_path();
    // A folder counts only if it holds the sprite manifest. For /opt/game/bin/nightacre the places
    // tried are /opt/game/bin/data, then /opt/game/share/nightacre.
    for (fs::path cand : {dir / "data", dir / ".." / "share" / "nightacre"})
        if (fs::exists(cand / "sprites" / "sprites.manifest", ec))
            return fs::weakly_canonical(cand, ec).string();
    return (dir / "data").string();
}

bool engine_load(const GameDef& game, const std::string& data_dir, std::string& error) {
    App& a = app();
    if (a.loaded) return true;
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested, not the
    // whole value.
    if (!(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG)) {
        error = std::string("cannot start the PNG loader: ") + IMG_GetError();
        return false;
    }
    if (!sprites_load(data_dir + "/sprites/sprites.manifest", game.sprites, error)) return false;
    if (!fonts_load(game.fonts, game.fallback_font, error)) return false;
    if (!audio_load_sounds(data_dir + "/sounds", game.sounds, error)) return false;
    if (game.register_objects) game.register_objects();
    if (!rooms_load(data_dir + "/rooms", game.rooms, error)) return false;
    // Set only after every loader has succeeded, so a failed call can be repeated and runs them
    // all again.
    a.loaded = true;
    return true;
}

void engine_begin(int redirect) {
    app().step = 0;
    input_reset();
    // Has to be in place before world_start, so that it is already known when the first room
    // change happens.
    world_redirect_first_change(redirect);
    world_start();
}

bool engine_step() {
    // Counted up first, so the number is right during the step and app_main can compare it with
    // the screenshot and dump steps afterwards.
    ++app().step;
    world_step();
    world_draw();
    return world_finish_step();
}

void engine_end() {
    // The world goes first, so a sound it starts while shutting down is stopped as well.
    world_shutdown();
    audio_stop_all();
}

// Returns 2 for a bad command line or a file it names that cannot be used, 1 when start-up,
// loading or writing an image fails, and 0 otherwise. Options and their files are checked before
// SDL starts, so those early returns need no teardown.
int app_main(int argc, char** argv, GameDef game) {
    App& a = app();
    Options o;
    std::string error;
    if (!parse_options(argc, argv, o, error)) {
        std::fprintf(stderr, "nightacre: %s\n", error.c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(usage(argv[0]).c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("%s %s\n", game.name.c_str(), game.version.c_str());
        return 0;
    }
    InputScript script;
    if (!o.input.empty()) {
        std::string text;
        if (!read_file(o.input, text)) {
            std::fprintf(stderr, "nightacre: cannot read input file %s\n", o.input.c_str());
            return 2;
        }
        if (!parse_input_script(text, o.input, script, error)) {
            std::fprintf(stderr, "nightacre: %s\n", error.c_str());
            return 2;
        }
    }
    int redirect = -1;
    if (!o.room.empty()) {
        for (std::size_t i = 0; i < game.rooms.size(); ++i)
            if (game.rooms[i] == o.room) redirect = int(i);
        // Room 0 is refused along with unknown names: the run starts there anyway, and the
        // redirect only replaces the first change away from it.
        if (redirect <= 0) {
            std::fprintf(stderr, "nightacre: --room: unknown room `%s`\n", o.room.c_str());
            return 2;
        }
    }
    if (!o.record.empty()) {
        a.record.open(o.record);
        if (!a.record) {
            std::fprintf(stderr, "nightacre: cannot write record file %s\n", o.record.c_str());
            return 2;
        }
    }
    std::ofstream dump;
    if (!o.dump.empty()) {
        dump.open(o.dump);
        if (!dump) {
            std::fprintf(stderr, "nightacre: cannot write dump file %s\n", o.dump.c_str());
            return 2;
        }
    }
    // --seed wins over the script's seed. This comes before engine_begin so that the world starts
    // with the forced seed.
    if (o.seed_set)
        force_seed(true, o.seed);
    else if (script.has_seed)
        force_seed(true, script.seed);

    // Starts no subsystem yet. open_window adds video and audio_open adds sound, so a headless run
    // needs no display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "nightacre: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* soft = nullptr;
    // Everything opened from here on is closed again on every way out, errors included.
    auto teardown = [&] {
        // Closed first, because the device's callback mixes on its own thread until then.
        audio_close();
        std::string ignored;
        // The drawing code lets go of the renderer before it is destroyed below.
        draw_set_renderer(nullptr, ignored);
        // The software renderer draws into soft_surface, so it goes before the surface does.
        if (soft) SDL_DestroyRenderer(soft);
        if (a.soft_surface) SDL_FreeSurface(a.soft_surface);
        if (a.renderer) SDL_DestroyRenderer(a.renderer);
        if (a.window) SDL_DestroyWindow(a.window);
        // App outlives this call, and functions such as window_set_cursor test these pointers for
        // null.
        soft = nullptr, a.soft_surface = nullptr, a.renderer = nullptr, a.window = nullptr;
        fonts_close();
        IMG_Quit();
        SDL_Quit();
    };
    // The contact sheet and sound rendering need no window.
    bool needs_window = !o.headless && o.asset_sheet.empty() && o.play_sound.empty();
    if (needs_window && !open_window(o.windowed, error)) {
        std::fprintf(stderr, "nightacre: %s\n", error.c_str());
        teardown();
        return 1;
    }
    std::string data = find_data_dir(o.data_dir, argc > 0 ? argv[0] : nullptr);
    if (!engine_load(game, data, error)) {
        std::fprintf(stderr, "nightacre: %s\n", error.c_str());
        teardown();
        return 1;
    }
    // A headless run without screenshots gets no renderer at all, and draw_set_renderer receives
    // null.
    if (o.headless && !o.screenshots.empty()) {
        a.soft_surface = SDL_CreateRGBSurfaceWithFormat(0, kViewW, kViewH, 32, SDL_PIXELFORMAT_ARGB8888);
        soft = SDL_CreateSoftwareRenderer(a.soft_surface);
    }
    if (!draw_set_renderer(needs_window ? a.renderer : soft, error)) {
        std::fprintf(stderr, "nightacre: %s\n", error.c_str());
        teardown();
        return 1;
    }
    int status = 0;
    if (!o.asset_sheet.empty()) {
        if (!render_asset_sheet(o.asset_sheet, error)) {
            std::fprintf(stderr, "nightacre: %s\n", error.c_str());
            status = 1;
        }
        teardown();
        return status;
    }
    audio_open(!o.headless, o.audio_out);

    if (!o.play_sound.empty()) {
        int snd = audio_sound_index(o.play_sound);
        if (snd < 0) {
            std::fprintf(stderr, "nightacre: --play-sound: unknown sound `%s`\n", o.play_sound.c_str());
            status = 2;
        } else {
            int h = audio_play_sound(snd, 0, false);
            // Stepping drives the mixer headless and is harmless with a device, so a device that
            // failed to open cannot leave this waiting forever.
            while (audio_is_playing(h)) {
                audio_step();
                if (!o.headless) SDL_Delay(16);
            }
        }
        audio_close();
        teardown();
        return status;
    }

    engine_begin(redirect);
    // Written once the world has started, ahead of any event, so that feeding the file back with
    // --input repeats the same random numbers.
    if (a.record.is_open()) a.record << "seed " << random_get_seed() << '\n';
    std::size_t next_event = 0;
    // A screenshot of "the last step" needs every frame rendered unless the run length is known.
    for (auto& [file, at] : o.screenshots)
        if (at < 0 && o.frames > 0) at = o.frames;
    // Stays false when --frames is given, since the loop above has turned each -1 into that
    // number: with --frames 600, -1 becomes 600.
    bool render_all = false;
    for (auto& [file, at] : o.screenshots) render_all |= at < 0;

    using clock = std::chrono::steady_clock;
    const double step_seconds = 1.0 / 60.0;
    auto last = clock::now();
    // Real time not yet turned into steps. If 40 ms have passed, two steps of 16.7 ms run and
    // about 6.7 ms are carried over, so the average speed stays at 60 steps a second.
    double behind = 0;
    bool running = true;
    while (running) {
        long long next = a.step + 1;
        if (!o.headless) {
            if (!poll_window(next)) break;
            auto now = clock::now();
            behind += std::chrono::duration<double>(now - last).count();
            last = now;
            // After a stall, catch up a little, never without bound.
            if (behind > 4 * step_seconds) behind = 4 * step_seconds;
            // Too early for a step: wait and poll again. No script event has been taken yet, so
            // none is lost or fed twice.
            if (behind < step_seconds) {
                SDL_Delay(1);
                continue;
            }
            behind -= step_seconds;
        }
        // The events are sorted by step, so one index is enough. Comparing with <= also feeds an
        // event stamped 0, which == would leave blocking all those after it.
        while (next_event < script.events.size() && script.events[next_event].step <= next)
            app_feed(script.events[next_event++]);
        if (game.before_step) game.before_step(next);
        // Decided before the step runs, because the step does the drawing. Headless, frames that
        // nobody will save are not rendered.
        bool shot_due = render_all;
        for (auto& [file, at] : o.screenshots) shot_due |= at == next;
        if (o.headless) draw_set_output(shot_due);
        running = engine_step();
        audio_step(); // keeps the mixer's time going when no device drives it (headless or silent)
        if (!o.headless) {
            update_integer_scale();
            SDL_RenderPresent(a.renderer);
        }
        for (auto& [file, at] : o.screenshots) {
            bool last_frame = at < 0 && (!running || (o.frames > 0 && a.step >= o.frames));
            if ((at == a.step || last_frame) && !save_png(file, error)) {
                std::fprintf(stderr, "nightacre: %s\n", error.c_str());
                // A failed screenshot changes the exit status but does not stop the run.
                status = 1;
            }
        }
        // Writes every dump_every-th step and also the last one: with 10 and --frames 25, steps
        // 10, 20 and 25.
        if (dump.is_open() &&
            (a.step % o.dump_every == 0 || !running || (o.frames > 0 && a.step >= o.frames)))
            dump << dump_world(a.step) << '\n';
        // Tested after the screenshots and the dump, so the final step is included in both.
        if (o.frames > 0 && a.step >= o.frames) break;
    }
    // The world ends while sound and drawing are still open; teardown closes them only after
    // on_end has run.
    engine_end();
    if (game.on_end) game.on_end();
    teardown();
    return status;
}

} // namespace rt
