// The page around the game: the loading and "click to play" overlay (browsers start sound only after
// a click), full screen, the session's recording for download, and the game's options.
'use strict';
(function () {
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('overlay');
  var message = document.getElementById('message');
  var hint = document.getElementById('hint');
  var recordingFile = '/tmp/recording.txt';
  var state = 'loading'; // then 'ready' (the first frame is up), 'playing', 'ended'

  function say(text, small) {
    message.textContent = text;
    hint.textContent = small || '';
    overlay.classList.remove('hidden');
    document.body.classList.add('waiting');
  }

  // A window of the page (the browser decides full screen), the data preloaded at /data, and a
  // recording of the session. More options may follow in the address, for demos and tests:
  // nightacre.html?--autoplay&--seed=3 (and hurry-to=STEP runs the steps up to STEP at once, undrawn,
  // once the game is under way: the benchmark's way to a busy night).
  function gameArguments() {
    var args = ['--windowed', '--data-dir', '/data', '--record', recordingFile];
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (key.indexOf('--') !== 0) return;
      args.push(key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  function sound() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  function resumeSound() {
    var context = sound();
    if (context && context.state !== 'running') context.resume();
  }

  function tellFullscreen() {
    if (Module['_web_fullscreen_changed']) Module['_web_fullscreen_changed'](document.fullscreenElement ? 1 : 0);
  }

  var Module = (window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Emscripten's progress: "Downloading data... (done/total)".
    setStatus: function (text) {
      if (state !== 'loading' || !text) return;
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      say(m ? 'Loading… ' + Math.floor((100 * m[1]) / m[2]) + ' %' : 'Loading…');
    },
    onGameEvent: function (what, status) {
      if (what === 1 && state === 'loading') {
        state = 'ready';
        Module['firstFrameAt'] = performance.now(); // since the page began to load
        // Silent until the click, in every browser (some would let it play at once, some not).
        var context = sound();
        if (context) context.suspend();
        say('Click to play', 'F11 or the button at the top right: full screen');
      } else if (what === 2) {
        state = 'ended';
        say(status === 0 ? 'Thanks for playing' : 'Nightacre stopped (the browser’s console says why)',
            'Click to play again');
      }
    },
    setFullscreen: function (on) {
      var root = document.documentElement;
      if (on && !document.fullscreenElement && root.requestFullscreen) {
        // A refusal (no key press or click just before) leaves the game windowed, and it hears so.
        root.requestFullscreen().catch(tellFullscreen);
      } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(tellFullscreen);
      }
    },
    onAbort: function (why) {
      state = 'ended';
      say('Nightacre stopped: ' + why, 'Click to play again');
    },
  });

  // The page's own presses (on the overlay and its buttons) stay out of the game.
  ['mousedown', 'mouseup', 'pointerdown', 'pointerup'].forEach(function (type) {
    [overlay, document.getElementById('controls')].forEach(function (element) {
      element.addEventListener(type, function (e) { e.stopPropagation(); });
    });
  });
  overlay.addEventListener('click', function (e) {
    e.stopPropagation();
    if (state === 'ended') return location.reload();
    if (state !== 'ready') return;
    state = 'playing';
    overlay.classList.add('hidden');
    document.body.classList.remove('waiting');
    resumeSound();
    canvas.focus();
    var hurryTo = Number(new URLSearchParams(location.search).get('hurry-to'));
    if (hurryTo > 0) Module['_web_hurry_to'](hurryTo);
  });
  // A browser may hold the sound back again; any press in the game brings it back.
  ['keydown', 'mousedown'].forEach(function (type) {
    window.addEventListener(type, function () { if (state === 'playing') resumeSound(); });
  });
  // The game's right button is its own.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('fullscreenchange', tellFullscreen);

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (Module['_web_toggle_fullscreen']) Module['_web_toggle_fullscreen']();
  });
  document.getElementById('recording').addEventListener('click', function () {
    if (!Module['_web_flush_outputs']) return;
    Module['_web_flush_outputs']();
    // The session so far, ended where it stands: a replay stops at the step the page had reached.
    var text = Module['FS'].readFile(recordingFile, { encoding: 'utf8' }) +
        'end ' + Module['_web_steps']() + '\n';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'nightacre-recording.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  });
})();
