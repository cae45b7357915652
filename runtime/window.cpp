// The game's window: SDL events turned into the game's input, full screen on F11 or Alt+Enter,
// and a whole-multiple scale of the view while the window holds one.
#include "window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "app.h"
#include "gamepad.h"
#include "input.h"

namespace rt {
namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool fullscreen_wanted = false;
    bool windowed_forced = false;
    ScaleMode scale = ScaleMode::Sharp;
    bool focused = true; // as last reported: focus changes are fed once each
};

Window& win() {
    static Window w;
    return w;
}

} // namespace

// Letters, digits and arrows go by where the key sits (its scancode, named as on a US keyboard),
// so W A S D and the number row stay in one block on AZERTY, QWERTZ or Dvorak layouts.
int window_key_code(const SDL_Keysym& key) {
    SDL_Scancode sc = key.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return '0';
    if (sc == SDL_SCANCODE_LEFT) return vk_left;
    if (sc == SDL_SCANCODE_RIGHT) return vk_right;
    if (sc == SDL_SCANCODE_UP) return vk_up;
    if (sc == SDL_SCANCODE_DOWN) return vk_down;
    SDL_Keycode k = key.sym;
    if (k == SDLK_ESCAPE) return vk_escape;
    if (k == SDLK_SPACE) return vk_space;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return vk_enter;
    return -1;
}

namespace {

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
    w.focused = true;
    gamepad_open(); // without controller support the keyboard and mouse still play
    return true;
}

void window_close() {
    Window& w = win();
    gamepad_close();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.renderer = nullptr, w.window = nullptr;
}

SDL_Renderer* window_renderer() { return win().renderer; }

bool window_poll(long long next_step, bool feed_focus) {
    Window& w = win();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        InputEvent e;
        e.step = next_step;
        if (gamepad_handle_event(ev, next_step)) continue;
        switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT: {
            Uint8 we = ev.window.event;
            bool lost = we == SDL_WINDOWEVENT_FOCUS_LOST || we == SDL_WINDOWEVENT_MINIMIZED;
            bool back = we == SDL_WINDOWEVENT_FOCUS_GAINED || we == SDL_WINDOWEVENT_RESTORED;
            if ((lost && w.focused) || (back && !w.focused)) {
                w.focused = back;
                e.kind = back ? InputEvent::FocusGained : InputEvent::FocusLost;
                if (feed_focus) app_feed(e);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            bool down = ev.type == SDL_KEYDOWN;
            SDL_Keycode k = ev.key.keysym.sym;
            bool alt = ev.key.keysym.mod & KMOD_ALT;
            if (down && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))) {
                window_toggle_fullscreen();
                break;
            }
            if (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) break; // the Enter of Alt+Enter stays out
            int code = window_key_code(ev.key.keysym);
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
    update_integer_scale();
    SDL_RenderPresent(win().renderer);
}

void window_set_fullscreen(bool on) {
    win().fullscreen_wanted = on;
    apply_fullscreen();
}
void window_toggle_fullscreen() {
    Window& w = win();
    bool now = w.window ? (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0
                        : window_get_fullscreen();
    w.windowed_forced = false; // the player's choice wins over --windowed
    w.fullscreen_wanted = !now;
    apply_fullscreen();
}
void window_set_scale_mode(ScaleMode mode) { win().scale = mode; }
ScaleMode window_get_scale_mode() { return win().scale; }
bool window_get_fullscreen() { return win().fullscreen_wanted && !win().windowed_forced; }
void window_set_cursor(int cursor) {
    if (win().window) SDL_ShowCursor(cursor == cr_none ? SDL_DISABLE : SDL_ENABLE);
}

} // namespace rt
