// The whole program: the command line, the window or headless loop, scripted and recorded input,
// state dumps and screenshots.
#pragma once

#include "input/script.h"
#include "platform/engine.h"

namespace rt {

// Applies one input event now, and writes it to the --record file when recording.
void app_feed(const InputEvent& e);

// The whole program.
int app_main(int argc, char** argv, GameDef game);

} // namespace rt
