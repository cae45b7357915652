// Being asked to stop from outside (SIGTERM, SIGINT, SIGHUP; on Windows Ctrl+C, Ctrl+Break and the
// console closing) ends the game as a quit does: after the step under way, with every output whole.
#pragma once

namespace rt {

// From now on such a request is noted instead of killing the game; a second one kills it, for a
// game that no longer answers.
void quit_signals_catch();
// Whether one has come.
bool quit_signal_caught();

} // namespace rt
