// Runs inside the game's script, before main: the save folder lives in IndexedDB (IDBFS), read
// in before the game starts, and copied back after the game commits a change (at most half a
// second later, batched) and at once when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (ENVIRONMENT_IS_NODE) {
    // Under node (tests, benchmarks) the machine's files are the game's: /host is the root.
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    ENV.HOME = '/tmp';
    return;
  }
  // The game keeps its store under $XDG_DATA_HOME/wildkeeper and its navigation cache under
  // $XDG_CACHE_HOME/wildkeeper: both inside the one mounted folder.
  var root = '/data/wildkeeper';
  ENV.XDG_DATA_HOME = '/data';
  ENV.XDG_CACHE_HOME = root + '/cache';
  FS.mkdirTree(root);
  FS.mount(IDBFS, {}, root);
  addRunDependency('wk-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('wildkeeper: the saved game could not be read from IndexedDB: ' + err);
    try {
      FS.mkdirTree(root + '/cache/wildkeeper');
    } catch (e) {}
    removeRunDependency('wk-save');
  });
});

(function () {
  var FLUSH_DELAY_MS = 500;
  var pending = false;  // a commit not yet copied to IndexedDB
  var running = false;  // a copy is under way
  var again = false;    // a commit came during the copy
  var timer = 0;

  function flush() {
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    if (!pending) return;
    if (running) {
      again = true;
      return;
    }
    pending = false;
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.warn('wildkeeper: the save could not be copied to IndexedDB: ' + err);
        pending = true;
      } else {
        Module.wkFlushes = (Module.wkFlushes || 0) + 1;
      }
      if (again) {
        again = false;
        pending = true;
        flush();
      } else if (pending && !timer) {
        timer = setTimeout(flush, FLUSH_DELAY_MS);
      }
    });
  }

  // Called by the game after every frame that committed saved data.
  Module.wkSaveChanged = function () {
    pending = true;
    if (running) again = true;
    else if (!timer) timer = setTimeout(flush, FLUSH_DELAY_MS);
  };
  // The page is going away or out of sight: copy now, do not wait for the timer.
  Module.wkSaveNow = function () {
    pending = true;
    flush();
  };
  Module.wkFlushes = 0;
})();
