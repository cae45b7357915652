// The headless link for node: the game sees the process's environment (HOME, the XDG folders, the
// NIGHTACRE_ variables) as the desktop's build does, instead of emscripten's stand-in values.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
