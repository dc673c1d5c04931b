// Runs inside the game's script, before main: the save folder lives in IndexedDB (IDBFS), read
// in before the game starts, and copied back after the game commits a change (at most half a
// second later, batched) and at once when the page is hidden or closed. IndexedDB is written
// asynchronously, and a tab being closed may be gone before that copy lands, so the page also
// leaves a copy of the store in localStorage (written at once) when it is hidden or closed; the
// next start takes whichever of the two is newer.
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
  var root = WK_SAVE_ROOT;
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
    wkRestoreQuickCopy();
    removeRunDependency('wk-save');
  });
});

var WK_SAVE_ROOT = '/data/wildkeeper';
var WK_QUICK_KEY = 'wildkeeper-save';
var WK_SEQ_FILE = WK_SAVE_ROOT + '/.saved-at';

// The store's files (not the navigation cache, not the analytics log).
function wkStoreFiles() {
  return FS.readdir(WK_SAVE_ROOT).filter(function (n) {
    return /^settings\.db(-wal)?$/.test(n) && FS.isFile(FS.stat(WK_SAVE_ROOT + '/' + n).mode);
  });
}

function wkReadSeq() {
  try {
    return Number(FS.readFile(WK_SEQ_FILE, { encoding: 'utf8' })) || 0;
  } catch (e) {
    return 0;
  }
}

// Stamps the files about to be copied to IndexedDB, so a start can tell which copy is newer.
function wkStamp(seq) {
  FS.writeFile(WK_SEQ_FILE, String(seq));
}

function wkBase64(bytes) {
  var text = '';
  for (var i = 0; i < bytes.length; i += 32768) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
  return btoa(text);
}

// The store as it is now, into localStorage, synchronously. Skipped (IndexedDB only) when it
// would not fit.
function wkWriteQuickCopy(seq) {
  try {
    var files = {};
    var size = 0;
    wkStoreFiles().forEach(function (n) {
      var bytes = FS.readFile(WK_SAVE_ROOT + '/' + n);
      size += bytes.length;
      files[n] = wkBase64(bytes);
    });
    if (size > 2 * 1024 * 1024) return;
    localStorage.setItem(WK_QUICK_KEY, JSON.stringify({ seq: seq, files: files }));
  } catch (e) {
    console.warn('wildkeeper: no quick copy of the save: ' + e);
  }
}

function wkRestoreQuickCopy() {
  var copy;
  try {
    copy = JSON.parse(localStorage.getItem(WK_QUICK_KEY) || 'null');
  } catch (e) {
    copy = null;
  }
  if (!copy || !copy.files) return;
  if (copy.seq <= wkReadSeq()) {
    localStorage.removeItem(WK_QUICK_KEY);  // IndexedDB has it, or something newer
    return;
  }
  // The tab closed before its last copy reached IndexedDB: the quick copy is the newer save.
  wkStoreFiles().forEach(function (n) { FS.unlink(WK_SAVE_ROOT + '/' + n); });
  try {
    FS.unlink(WK_SAVE_ROOT + '/settings.db-shm');
  } catch (e) {}
  Object.keys(copy.files).forEach(function (n) {
    var text = atob(copy.files[n]);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    FS.writeFile(WK_SAVE_ROOT + '/' + n, bytes);
  });
  wkStamp(copy.seq);
  Module.wkRestoredQuickCopy = true;
  console.log('wildkeeper: the save was taken from the copy the closed tab left');
}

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
    wkStamp(Date.now());
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.warn('wildkeeper: the save could not be copied to IndexedDB: ' + err);
        pending = true;
      } else {
        Module.wkFlushes = (Module.wkFlushes || 0) + 1;
        // IndexedDB holds the latest now; a quick copy left by an earlier hide is old.
        if (!pending && !again) {
          try {
            localStorage.removeItem(WK_QUICK_KEY);
          } catch (e) {}
        }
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
  // The page is going away or out of sight: a quick copy at once, and IndexedDB now, not at
  // the timer.
  Module.wkSaveNow = function () {
    if (!Module.calledRun) return;
    var seq = Date.now();
    wkWriteQuickCopy(seq);
    pending = true;
    if (running) {
      again = true;
      return;
    }
    if (timer) {
      clearTimeout(timer);
      timer = 0;
    }
    pending = false;
    running = true;
    wkStamp(seq);
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        pending = true;
        return;
      }
      Module.wkFlushes = (Module.wkFlushes || 0) + 1;
      if (again) {
        again = false;
        pending = true;
        flush();
      }
    });
  };
  Module.wkFlushes = 0;
})();
