// The game in a browser page: the program's passes run from the browser's animation frames, and the
// page is told what becomes of the run, of full screen and of the player's files.
#include "platform/web.h"

#include <emscripten.h>

#include "platform/app.h"
#include "platform/window.h"

// The page's side (nightacre.html): each is a no-op where the page does not listen.
// clang-format off
EM_JS(int, na_in_page, (), { return typeof window !== 'undefined' && typeof document !== 'undefined'; });
// The time of the animation frame being drawn: the same for every callback of one frame, so it moves
// by whole display frames, unlike the time a callback happens to be called at.
EM_JS(double, na_frame_time, (), {
    var t = document.timeline ? document.timeline.currentTime : null;
    return typeof t === 'number' ? t : performance.now();
});
EM_JS(void, na_page_event, (int what, int status), { if (Module['onGameEvent']) Module['onGameEvent'](what, status); });
EM_JS(void, na_files_changed, (), { if (Module['onFilesChanged']) Module['onFilesChanged'](); });
EM_JS(void, na_fullscreen, (int on), { if (Module['setFullscreen']) Module['setFullscreen'](!!on); });
// WebGL drawn by a CPU rasteriser (the browser's SwiftShader without a GPU, Mesa's llvmpipe): the
// browser says so to a context that asks to fail on a major performance caveat, or names it.
EM_JS(int, na_gl_drawn_on_cpu, (), {
    var quick = document.createElement('canvas').getContext('webgl', {failIfMajorPerformanceCaveat: true});
    if (!quick) return 1;
    var named = quick.getExtension('WEBGL_debug_renderer_info');
    var name = named ? String(quick.getParameter(named.UNMASKED_RENDERER_WEBGL)) : "";
    var lose = quick.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext(); // a page has only a few contexts: this one is let go at once
    return /SwiftShader|llvmpipe|softpipe|SWR|Basic Render Driver/i.test(name) ? 1 : 0;
});
// clang-format on

namespace rt {
namespace {

enum PageEvent { kFirstFrameShown = 1, kRunEnded = 2 };

bool first_shown = false;
long long hurry_to = 0; // steps run undrawn, as fast as the page stays responsive, up to this one

// One display frame: every step that is due, then back to the browser.
void frame() {
    app_set_frame_time(na_frame_time() / 1000);
    const bool hurry = engine_step_count() < hurry_to;
    app_set_unpaced(hurry);
    const double hurry_until = emscripten_get_now() + 20;
    double wait = 0;
    while (!hurry || (engine_step_count() < hurry_to && emscripten_get_now() < hurry_until)) {
        const AppTick tick = app_tick(wait);
        if (tick == AppTick::Ended) {
            emscripten_cancel_main_loop();
            na_page_event(kRunEnded, app_finish());
            return;
        }
        if (tick == AppTick::Waiting) return;
        if (!first_shown) na_page_event(kFirstFrameShown, 0), first_shown = true;
    }
}

} // namespace

bool web_in_page() { return na_in_page(); }

int web_run_page(int argc, char** argv, GameDef game) {
    int status = 0;
    if (!app_start(argc, argv, std::move(game), status)) {
        na_page_event(kRunEnded, status);
        return status;
    }
    app_pace_display_frames();
    // 0 frames a second: called from the browser's animation frames, at the display's own rate.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}

void web_files_changed() { na_files_changed(); }
void web_request_fullscreen(bool on) { na_fullscreen(on); }
bool web_gl_drawn_on_cpu() { return na_gl_drawn_on_cpu(); }

} // namespace rt

// What the page calls.
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_toggle_fullscreen() { rt::window_toggle_fullscreen(); }

// The browser entered or left full screen by itself (its own Escape key, a refused request).
EMSCRIPTEN_KEEPALIVE void web_fullscreen_changed(int on) { rt::window_fullscreen_changed(on != 0); }

// The recording (and any dump) so far, written out so the page can offer it for download.
EMSCRIPTEN_KEEPALIVE void web_flush_outputs() { rt::app_flush_outputs(); }

// Runs the steps up to `step` at once, undrawn (a benchmark's way to a busy night), then goes on as
// usual.
EMSCRIPTEN_KEEPALIVE void web_hurry_to(double step) { rt::hurry_to = (long long)step; }

// Steps run so far, for whoever watches the page.
EMSCRIPTEN_KEEPALIVE double web_steps() { return double(rt::engine_step_count()); }
}
