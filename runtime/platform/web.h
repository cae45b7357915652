// The game as a browser page runs it (builds for the browser only): the loop called once a display
// frame, the page's own controls, and the player's files kept in the browser.
#pragma once

#include "platform/engine.h"

namespace rt {

// True in a browser page; false in the headless link for node, which runs as on the desktop.
bool web_in_page();

// The whole program in a page: the run begins here and goes on, a display frame at a time, after
// this returns.
int web_run_page(int argc, char** argv, GameDef game);

// The player's files changed: the page copies them into the browser's storage.
void web_files_changed();

// Whether the browser's WebGL is drawn on the CPU (no GPU, or one it will not use).
bool web_gl_drawn_on_cpu();

// Asks the page for full screen, or to leave it. The browser may refuse (full screen needs a recent
// key press or click); the page tells the window what became of it.
void web_request_fullscreen(bool on);

} // namespace rt
