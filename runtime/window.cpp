// The game's window: SDL events turned into the game's input, full screen on F11 or Alt+Enter,
// and a whole-multiple scale of the view while the window holds one.
#include "window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "app.h"
#include "draw.h"
#include "input.h"

namespace rt {
namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr; // the composed frame, uploaded each time it is shown
    bool fullscreen_wanted = false;
    bool windowed_forced = false;
    ScaleMode scale = ScaleMode::Sharp;
};

Window& win() {
    static Window w;
    return w;
}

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

void apply_fullscreen() {
    Window& w = win();
    if (!w.window) return;
    bool on = w.fullscreen_wanted && !w.windowed_forced;
    SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Keeps integer scaling only while the window holds at least one whole multiple of the view.
void update_integer_scale() {
    Window& w = win();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    SDL_RenderSetIntegerScale(w.renderer, (ow >= kViewW && oh >= kViewH) ? SDL_TRUE : SDL_FALSE);
}

} // namespace

bool window_open(bool windowed, std::string& error) {
    Window& w = win();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError() +
                "\nRun with --headless to play without a screen.";
        return false;
    }
    // SDL falls back to an invisible off-screen driver when there is no display; a player would see
    // nothing, so that only counts when asked for explicitly.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && *asked)) {
        error = "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?)\n"
                "Run with --headless to play without a screen.";
        return false;
    }
    w.windowed_forced = windowed;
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
    if (have_mode)
        while ((scale + 1) * kViewW <= dm.w * 9 / 10 && (scale + 1) * kViewH <= dm.h * 9 / 10) ++scale;
    int ww = kViewW * scale, wh = kViewH * scale;
    if (!windowed && have_mode) ww = dm.w, wh = dm.h;
    w.window = SDL_CreateWindow("Nightacre", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RenderSetLogicalSize(w.renderer, kViewW, kViewH);
    SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
    return true;
}

void window_close() {
    Window& w = win();
    if (w.frame) SDL_DestroyTexture(w.frame);
    w.frame = nullptr;
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.renderer = nullptr, w.window = nullptr;
}

SDL_Renderer* window_renderer() { return win().renderer; }

bool window_poll(long long next_step) {
    Window& w = win();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        e.step = next_step;
        switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            bool down = ev.type == SDL_KEYDOWN;
            SDL_Keycode k = ev.key.keysym.sym;
            bool alt = ev.key.keysym.mod & KMOD_ALT;
            if (down && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) {
                w.windowed_forced = false;
                w.fullscreen_wanted = !(SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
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

void window_present() {
    Window& w = win();
    if (const SDL_Surface* f = draw_frame()) {
        if (!w.frame)
            w.frame = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        f->w, f->h);
        SDL_UpdateTexture(w.frame, nullptr, f->pixels, f->pitch);
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderCopy(w.renderer, w.frame, nullptr, nullptr);
    }
    update_integer_scale();
    SDL_RenderPresent(w.renderer);
}

void window_set_fullscreen(bool on) {
    win().fullscreen_wanted = on;
    apply_fullscreen();
}
void window_set_scale_mode(ScaleMode mode) { win().scale = mode; }
ScaleMode window_get_scale_mode() { return win().scale; }
bool window_get_fullscreen() { return win().fullscreen_wanted && !win().windowed_forced; }
void window_set_cursor(int cursor) {
    if (win().window) SDL_ShowCursor(cursor == cr_none ? SDL_DISABLE : SDL_ENABLE);
}

} // namespace rt
