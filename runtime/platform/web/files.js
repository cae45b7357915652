// The page's link: the player's files (settings, best results) live in the home folder, which is
// kept in the browser's IndexedDB. It is read in before the game starts, and written back each time
// the game has changed a file there.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var home = '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('saved files');
  FS.syncfs(true, function (err) {
    // Without IndexedDB (some private windows) the game still plays; its files last the page's life.
    if (err) console.warn('nightacre: the saved settings and best results cannot be read: ' + err);
    removeRunDependency('saved files');
  });
});

// One copy at a time: a change made while one is under way is copied by another straight after.
var naFilesCopying = false;
var naFilesChangedAgain = false;
Module['filesSaved'] = 0; // copies finished, for whoever waits for one
Module['onFilesChanged'] = function () {
  if (naFilesCopying) {
    naFilesChangedAgain = true;
    return;
  }
  naFilesCopying = true;
  FS.syncfs(false, function (err) {
    naFilesCopying = false;
    if (err) console.warn('nightacre: the settings and best results cannot be kept in this browser: ' + err);
    else Module['filesSaved']++;
    if (naFilesChangedAgain) {
      naFilesChangedAgain = false;
      Module['onFilesChanged']();
    }
  });
};
