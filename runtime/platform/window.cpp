// The game's window: SDL events turned into the game's input (keys and mouse buttons through the
// player's controls, platform/control_map.h), full screen on F11 or Alt+Enter, and the frame shown
// by one scaled copy: through a GPU's renderer (with a whole-multiple enlargement for the sharp
// scale), or without a GPU written straight into the window's pixels.
#include "platform/window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/printable.h"
#include "draw/png.h"
#include "draw/screen_picture.h"
#include "draw/sharp_scale.h"
#include "input/input.h"
#include "input/script.h"
#include "platform/app.h"
#include "platform/control_map.h"
#include "platform/gamepad.h"
#ifdef __EMSCRIPTEN__
#include "platform/web.h"
#endif

namespace rt {
namespace {

struct Window {
    SDL_Window* window = nullptr;
    // Without a GPU the picture is written into the window's own pixels, only where it changed,
    // and SDL puts those parts on the display (from shared memory on X11): no renderer at all.
    bool on_cpu = false;
    ScreenPicture picture;
    const SDL_Surface* screen = nullptr; // the window's pixels the picture was last written into
    int screen_w = 0, screen_h = 0;
    bool screen_stale = true; // they may not hold it: a new, resized or uncovered window
    // Otherwise a renderer shows it.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;    // the frame as the renderer holds it, refreshed every frame shown
    SDL_Texture* enlarged = nullptr; // the frame at a whole multiple, for the sharp scale's smooth step
    int enlarged_whole = 0;
    SDL_Texture* scaled = nullptr; // without a GPU: the smooth picture, scaled on the CPU in one pass
    int scaled_w = 0, scaled_h = 0;
    SharpScaler scaler;
    bool software = false;                            // the renderer draws on the CPU
    Uint32 texture_format = SDL_PIXELFORMAT_ARGB8888; // the frame's layout, named as the window's own
    int max_texture_w = 0, max_texture_h = 0;         // the renderer's limit; 0 for none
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

void apply_fullscreen() {
    Window& w = win();
    if (!w.window) return;
    bool on = w.fullscreen_wanted && !w.windowed_forced;
#ifdef __EMSCRIPTEN__
    // In a browser the whole page goes full screen (its bars and overlays with it), through the page.
    web_request_fullscreen(on);
#else
    SDL_SetWindowFullscreen(w.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
}

// Whether the window is full screen now, as the system shows it.
bool shown_fullscreen() {
#ifdef __EMSCRIPTEN__
    return window_get_fullscreen(); // kept as the page reports it
#else
    SDL_Window* window = win().window;
    return window ? (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0
                  : window_get_fullscreen();
#endif
}

void free_textures() {
    Window& w = win();
    for (SDL_Texture* t : {w.enlarged, w.frame, w.scaled})
        if (t) SDL_DestroyTexture(t);
    w.enlarged = nullptr, w.frame = nullptr, w.scaled = nullptr;
    w.enlarged_whole = w.scaled_w = w.scaled_h = 0;
}

ViewLayout current_layout(int& out_w, int& out_h) {
    Window& w = win();
    out_w = out_h = 0;
    if (w.on_cpu)
        SDL_GetWindowSizeInPixels(w.window, &out_w, &out_h);
    else
        SDL_GetRendererOutputSize(w.renderer, &out_w, &out_h);
    return view_layout(out_w, out_h, w.scale);
}

// Where a pointer at window coordinates points in the view. The renderer's output is measured in
// pixels and the window in its own units, which differ on high-DPI screens.
ViewPoint pointer_in_view(int x, int y) {
    Window& w = win();
    int ow = 0, oh = 0, ww = 0, wh = 0;
    ViewLayout layout = current_layout(ow, oh);
    SDL_GetWindowSize(w.window, &ww, &wh);
    return view_point_from_window(x, y, layout, ww, wh, ow, oh);
}

// The frame enlarged by nearest neighbour to `whole` times, or null where that cannot be made
// (then the frame is scaled smoothly in one step, which is softer but still whole).
SDL_Texture* enlarged_frame(int whole) {
    Window& w = win();
    while (whole > 1 && ((w.max_texture_w && whole * kViewW > w.max_texture_w) ||
                         (w.max_texture_h && whole * kViewH > w.max_texture_h)))
        --whole;
    if (whole <= 1) return nullptr;
    if (w.enlarged_whole != whole) {
        if (w.enlarged) SDL_DestroyTexture(w.enlarged);
        w.enlarged = SDL_CreateTexture(w.renderer, w.texture_format, SDL_TEXTUREACCESS_TARGET, whole * kViewW,
                                       whole * kViewH);
        w.enlarged_whole = whole;
        if (!w.enlarged) return nullptr;
        SDL_SetTextureBlendMode(w.enlarged, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(w.enlarged, SDL_ScaleModeLinear);
    }
    if (!w.enlarged || SDL_SetRenderTarget(w.renderer, w.enlarged) != 0) return nullptr;
    SDL_SetTextureScaleMode(w.frame, SDL_ScaleModeNearest);
    SDL_RenderCopy(w.renderer, w.frame, nullptr, nullptr);
    SDL_SetRenderTarget(w.renderer, nullptr);
    return w.enlarged;
}

// On the CPU the two steps of a smooth scale cost several times one pass that gives the same
// picture: the frame is scaled straight into a texture of the picture's size and copied as it is.
SDL_Texture* scaled_on_cpu(const Frame& frame, const ViewLayout& l) {
    Window& w = win();
    if (w.scaled_w != l.w || w.scaled_h != l.h) {
        if (w.scaled) SDL_DestroyTexture(w.scaled);
        w.scaled = SDL_CreateTexture(w.renderer, w.texture_format, SDL_TEXTUREACCESS_STREAMING, l.w, l.h);
        w.scaled_w = l.w, w.scaled_h = l.h;
        if (!w.scaled) return nullptr;
        SDL_SetTextureBlendMode(w.scaled, SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!w.scaled || SDL_LockTexture(w.scaled, nullptr, &pixels, &pitch) != 0) return nullptr;
    w.scaler.scale(frame.pixels, frame.pitch, kViewW, kViewH, static_cast<std::uint32_t*>(pixels), pitch, l.w,
                   l.h, l.whole);
    SDL_UnlockTexture(w.scaled);
    return w.scaled;
}

// True for a GL renderer whose GL is a CPU rasteriser (Mesa's llvmpipe, softpipe or swr).
bool gl_drawn_on_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* name =
        get_string ? reinterpret_cast<const char*>(get_string(0x1F01 /* GL_RENDERER */)) : nullptr;
    if (!name) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "swr", "SWR"})
        if (std::strstr(name, cpu)) return true;
    return false;
}

// Whether the machine has a GPU an X server could draw with. Linux shows one as a DRM device
// (/dev/dri/card*, renderD*), NVIDIA's driver also by its own; without any, GL could only be
// Mesa's rasteriser on the CPU, and loading it (libLLVM and a thread per core) is not worth it.
bool gpu_device_present() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return std::filesystem::exists("/dev/nvidiactl", ec);
}

// The window's own pixels, when they are 32-bit words the frame's pixels can be written into as
// they are (0x..RRGGBB); else null.
SDL_Surface* cpu_screen(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return nullptr;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888 ? s : nullptr;
}

void set_icon(SDL_Window* window, const std::string& png) {
    if (png.empty()) return;
    Image icon;
    std::string why;
    SDL_Surface* s = nullptr;
    if (png_read(png, icon, why)) {
        s = SDL_CreateRGBSurfaceWithFormatFrom(icon.px.data(), icon.w, icon.h, 32, icon.w * 4,
                                               SDL_PIXELFORMAT_ARGB8888);
        if (!s) why = SDL_GetError();
    }
    if (!s) {
        // The game plays as well without it; the desktop shows a stand-in.
        std::fprintf(stderr, "nightacre: warning: the window has no icon: cannot load %s: %s\n",
                     printable(png).c_str(), printable(why).c_str());
        return;
    }
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

} // namespace

Presenter choose_presenter(std::string_view asked_renderer, std::string_view video_driver, bool gpu_device) {
    if (asked_renderer == "software") return Presenter::Cpu;
    if (!asked_renderer.empty()) return Presenter::Named;
    // X11 takes the window's pixels straight from shared memory. Other systems give a window no
    // pixels of its own but through a renderer, so there a GPU is tried whatever the machine.
    if (video_driver == "x11" && !gpu_device) return Presenter::Cpu;
    return Presenter::Gpu;
}

bool window_open(bool windowed, std::string& error, const WindowLook& look) {
    Window& w = win();
    // The window's class (X11) or application id (Wayland) names the menu entry, so docks and task
    // bars show the entry's icon and name and group the window with it; a class set by the user holds.
    if (!look.app_id.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", look.app_id.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", look.app_id.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window (no display?): ") + SDL_GetError();
        return false;
    }
    // SDL falls back to an invisible off-screen driver when there is no display; a player would see
    // nothing, so that only counts when asked for explicitly.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && *asked)) {
        error = "cannot open a window: no display found (is DISPLAY or WAYLAND_DISPLAY set?)";
        return false;
    }
    w.windowed_forced = windowed;
    // Decided before anything loads GL: where no GPU can draw, Mesa's GL on the CPU would cost more
    // memory, threads and start-up time than the one copy a frame needs.
    const char* asked_renderer = SDL_getenv("SDL_RENDER_DRIVER");
#ifdef __EMSCRIPTEN__
    // A browser's WebGL may be drawn on the CPU as well (no GPU): SDL's software renderer into a 2D
    // canvas is then cheaper by far. A page's canvas keeps the first kind of context it is given, so
    // this is settled before any renderer is made.
    if (!(asked_renderer && *asked_renderer) && web_gl_drawn_on_cpu()) {
        asked_renderer = "software";
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked_renderer);
    }
#endif
    const Presenter how =
        choose_presenter(asked_renderer ? asked_renderer : "", driver ? driver : "", gpu_device_present());
    // The window's own pixels go to the display as they are (X11: from shared memory), not through
    // a GL texture: that would load GL after all.
    if (how == Presenter::Cpu || (driver && !std::strcmp(driver, "x11")))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    set_icon(w.window, look.icon_png);
    w.on_cpu = how == Presenter::Cpu && cpu_screen(w.window);
    w.screen_stale = true;
    if (!w.on_cpu) {
        const Uint32 kind = how == Presenter::Named ? 0 : SDL_RENDERER_ACCELERATED;
        w.renderer = SDL_CreateRenderer(w.window, -1, kind | SDL_RENDERER_PRESENTVSYNC);
        // A GPU driver may still be drawn on the CPU (Mesa's llvmpipe behind a remote or virtual
        // display): then the CPU's own way is cheaper, as it is where no GPU was found at all.
        if (w.renderer && how == Presenter::Gpu && gl_drawn_on_cpu(w.renderer)) {
            SDL_DestroyRenderer(w.renderer);
            w.renderer = nullptr;
            w.on_cpu = cpu_screen(w.window);
        }
    }
    if (!w.on_cpu && !w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.on_cpu && !w.renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (w.renderer && SDL_GetRendererInfo(w.renderer, &info) == 0) {
        w.max_texture_w = info.max_texture_width, w.max_texture_h = info.max_texture_height;
        w.software = info.flags & SDL_RENDERER_SOFTWARE;
    }
    // The frame's pixels are 0xAARRGGBB. A window of 0x..RRGGBB has the same layout with the top byte
    // unused; naming the textures so lets a CPU renderer copy rows as they are instead of converting
    // every pixel.
    w.texture_format = SDL_GetWindowPixelFormat(w.window) == SDL_PIXELFORMAT_RGB888
                           ? SDL_PIXELFORMAT_RGB888
                           : SDL_PIXELFORMAT_ARGB8888;
    w.focused = true;
    gamepad_open(); // without controller support the keyboard and mouse still play
    return true;
}

void window_close() {
    Window& w = win();
    gamepad_close();
    free_textures();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.renderer = nullptr, w.window = nullptr;
    w.on_cpu = false, w.screen = nullptr, w.screen_stale = true;
}

SDL_Window* window_sdl() { return win().window; }

std::string window_summary() {
    Window& w = win();
    if (!w.window) return "no window";
    int pw = 0, ph = 0;
    if (w.on_cpu)
        SDL_GetWindowSizeInPixels(w.window, &pw, &ph);
    else
        SDL_GetRendererOutputSize(w.renderer, &pw, &ph);
    SDL_RendererInfo info{};
    const std::string by = w.on_cpu ? "drawn on the CPU"
                           : SDL_GetRendererInfo(w.renderer, &info) == 0
                               ? std::string("SDL's ") + info.name + " renderer"
                               : "a renderer";
    const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    return std::to_string(pw) + "x" + std::to_string(ph) + (full ? " full screen, " : " window, ") + by;
}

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
            // A browser tab that is hidden reports the window hidden.
            bool lost = we == SDL_WINDOWEVENT_FOCUS_LOST || we == SDL_WINDOWEVENT_MINIMIZED ||
                        we == SDL_WINDOWEVENT_HIDDEN;
            bool back = we == SDL_WINDOWEVENT_FOCUS_GAINED || we == SDL_WINDOWEVENT_RESTORED;
            // The window's pixels were remade or the display lost them: the picture is written anew.
            if (we == SDL_WINDOWEVENT_EXPOSED || we == SDL_WINDOWEVENT_SIZE_CHANGED ||
                we == SDL_WINDOWEVENT_SHOWN || we == SDL_WINDOWEVENT_RESTORED)
                w.screen_stale = true;
            if ((lost && w.focused) || (back && !w.focused)) {
                w.focused = back;
                e.kind = back ? InputEvent::FocusGained : InputEvent::FocusLost;
                if (feed_focus) app_feed(e);
            }
            break;
        }
        case SDL_RENDER_DEVICE_RESET: // the renderer lost its textures; they are made again when next shown
            free_textures();
            break;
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
            control_key(ev.key.keysym.scancode, window_key_code(ev.key.keysym), down, next_step);
            break;
        }
        case SDL_MOUSEMOTION: {
            ViewPoint p = pointer_in_view(ev.motion.x, ev.motion.y);
            e.kind = InputEvent::MouseMove;
            e.x = p.x, e.y = p.y;
            app_feed(e);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const int b = sdl_button(ev.button.button); b >= 0)
                control_mouse(b, ev.type == SDL_MOUSEBUTTONDOWN, next_step);
            break;
        default:
            break;
        }
    }
    return true;
}

namespace {

void present_on_cpu(const Frame& frame) {
    Window& w = win();
    SDL_Surface* s = SDL_GetWindowSurface(w.window);
    if (!s) return;
    if (s != w.screen || s->w != w.screen_w || s->h != w.screen_h) w.screen_stale = true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const std::vector<Rect>& changed =
        w.picture.show(frame, {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch},
                       view_layout(s->w, s->h, w.scale), w.screen_stale);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    w.screen = s, w.screen_w = s->w, w.screen_h = s->h, w.screen_stale = false;
    if (changed.empty()) return; // the same picture as before: nothing to put on the display
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const Rect& r : changed) rects.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(w.window, rects.data(), int(rects.size()));
}

} // namespace

void window_present(const Frame& frame) {
    Window& w = win();
    if (!frame.pixels) return;
    if (w.on_cpu) return present_on_cpu(frame);
    if (!w.renderer) return;
    int ow = 0, oh = 0;
    ViewLayout layout = current_layout(ow, oh);
    // Only the bars are cleared: the picture covers the rest.
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    for (const Rect& bar : letterbox_bars(layout, ow, oh)) {
        SDL_Rect r{bar.x, bar.y, bar.w, bar.h};
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(w.renderer, &r);
    }
    SDL_Rect dst{layout.x, layout.y, layout.w, layout.h};
    SDL_Texture* done = w.software && layout.smooth && layout.w > 0 ? scaled_on_cpu(frame, layout) : nullptr;
    if (done) {
        SDL_RenderCopy(w.renderer, done, nullptr, &dst);
    } else if (layout.w > 0 && layout.h > 0) {
        if (!w.frame) {
            w.frame =
                SDL_CreateTexture(w.renderer, w.texture_format, SDL_TEXTUREACCESS_STREAMING, kViewW, kViewH);
            if (!w.frame) return;
            SDL_SetTextureBlendMode(w.frame, SDL_BLENDMODE_NONE); // the frame replaces what was shown
        }
        SDL_UpdateTexture(w.frame, nullptr, frame.pixels, frame.pitch);
        SDL_Texture* src = layout.smooth && layout.whole > 1 ? enlarged_frame(layout.whole) : nullptr;
        if (!src) src = w.frame;
        SDL_SetTextureScaleMode(src, layout.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopy(w.renderer, src, nullptr, &dst);
    }
    SDL_RenderPresent(w.renderer);
}

void window_set_fullscreen(bool on) {
    win().fullscreen_wanted = on;
    apply_fullscreen();
}
void window_toggle_fullscreen() {
    Window& w = win();
    bool now = shown_fullscreen();
    w.windowed_forced = false; // the player's choice wins over --windowed
    w.fullscreen_wanted = !now;
    apply_fullscreen();
}
void window_fullscreen_changed(bool on) {
    Window& w = win();
    w.windowed_forced = false;
    w.fullscreen_wanted = on;
}
void window_set_scale_mode(ScaleMode mode) { win().scale = mode; }
ScaleMode window_get_scale_mode() { return win().scale; }
bool window_get_fullscreen() { return win().fullscreen_wanted && !win().windowed_forced; }
void window_set_cursor(int cursor) {
    if (win().window) SDL_ShowCursor(cursor == cr_none ? SDL_DISABLE : SDL_ENABLE);
}

} // namespace rt
