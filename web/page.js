// The page around the game: checks that the browser can run it, holds the save for this tab
// alone, shows a loading bar while the data downloads, starts sound on the first touch, and
// copies the save to IndexedDB when the page is hidden or closed. Arguments for the game may
// come in the address: index.html?args=--autoplay%20--seed%207
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var barFill = document.getElementById('bar-fill');
  var loadingText = document.getElementById('loading-text');

  function showMessage(title, text) {
    loading.classList.add('hidden');
    canvas.style.visibility = 'hidden';
    document.getElementById('message-title').textContent = title;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').classList.remove('hidden');
  }

  function hasWebGL2() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGL2RenderingContext && probe.getContext('webgl2'));
    } catch (e) {
      return false;
    }
  }

  function gameArguments() {
    var given = new URLSearchParams(window.location.search).get('args');
    var args = given ? given.trim().split(/\s+/).filter(function (a) { return a.length > 0; }) : [];
    // The window the game lays itself out for: the page's size in CSS pixels (the canvas has
    // the device's pixels).
    if (args.indexOf('--size') < 0) {
      args.push('--size', Math.max(1, Math.round(window.innerWidth)) + 'x' + Math.max(1, Math.round(window.innerHeight)));
    }
    return args;
  }

  // One tab per save, as one process per store on a desktop: a second tab would play on an
  // old copy and overwrite the first one's progress.
  function holdSave(start, refuse) {
    if (navigator.locks && navigator.locks.request && window.AbortController) {
      // A tab that was just closed holds the save until its last copy to IndexedDB is done:
      // wait for it a moment, then refuse.
      var abort = new AbortController();
      var waiting = setTimeout(function () { abort.abort(); }, 4000);
      loadingText.textContent = 'Opening the saved game…';
      navigator.locks.request('wildkeeper-save', { signal: abort.signal }, function () {
        clearTimeout(waiting);
        start();
        return new Promise(function () {});  // held while the page lives
      }).catch(function (e) {
        if (e && e.name === 'AbortError') refuse();
        else console.warn('wildkeeper: ' + e);
      });
      return;
    }
    // No Web Locks (plain HTTP from another device): ask the other tabs whether one holds it.
    if (!window.BroadcastChannel) {
      start();
      return;
    }
    var channel = new BroadcastChannel('wildkeeper-save');
    var held = false, refused = false;
    channel.onmessage = function (e) {
      if (e.data === 'who-holds' && held) channel.postMessage('held');
      if (e.data === 'held' && !held) refused = true;
    };
    channel.postMessage('who-holds');
    setTimeout(function () {
      if (refused) {
        refuse();
        return;
      }
      held = true;
      start();
    }, 300);
  }

  function resumeAudio() {
    var sdl = window.Module && Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
    if (ctx && ctx.state === 'running') {
      ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
        document.removeEventListener(type, resumeAudio, true);
      });
    }
  }

  function watchFirstFrame() {
    // The page's own panel gives way to the game's loading scene at its first frame; the
    // first frame of the gameplay scene is noted for the load-time figure.
    function poll() {
      var state;
      try {
        state = JSON.parse(Module.ccall('wk_state', 'string', [], []));
      } catch (e) {
        state = {};
      }
      if (state.frames > 0 && !window.wkFirstFrameMs) {
        window.wkFirstFrameMs = performance.now();
        loading.classList.add('hidden');
      }
      if (state.scene === 'GamePlay' && state.frames > 0) {
        window.wkFirstGameplayFrameMs = performance.now();
        return;
      }
      requestAnimationFrame(poll);
    }
    requestAnimationFrame(poll);
  }

  function start() {
    window.Module = {
      canvas: canvas,
      arguments: gameArguments(),
      print: function (text) { console.log(text); },
      printErr: function (text) {
        if (/^warning: /.test(text)) console.warn(text);
        else if (/^error: |^wildkeeper: /.test(text)) console.error(text);
        else console.log(text);
      },
      setStatus: function (text) {
        // "Downloading data... (1234/5678)" while the data comes in
        var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) {
          var done = Number(m[1]), total = Number(m[2]);
          barFill.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + '%';
          loadingText.textContent = 'Loading… ' + Math.round(done / 1048576 * 10) / 10 + ' of ' +
            Math.round(total / 1048576 * 10) / 10 + ' MB';
        } else if (text) {
          loadingText.textContent = 'Starting…';
        }
      },
      onRuntimeInitialized: function () {
        barFill.style.width = '100%';
        loadingText.textContent = 'Starting…';
        watchFirstFrame();
      },
      wkStopped: function () {
        showMessage('The game stopped', 'Something went wrong while playing. Reload the page to go on from your last save.');
      },
      onAbort: function (what) {
        showMessage('The game stopped', 'It could not go on (' + what + '). Reload the page to go on from your last save.');
      },
    };
    ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, resumeAudio, true);
    });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && Module.wkSaveNow) Module.wkSaveNow();
    });
    window.addEventListener('pagehide', function () {
      if (Module.wkSaveNow) Module.wkSaveNow();
    });
    // Ask the browser to keep the save when storage runs short (it may say no).
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    var script = document.createElement('script');
    script.src = 'wildkeeper.js';
    script.async = true;
    script.onerror = function () {
      showMessage('The game did not load', 'Its files could not be fetched. Check the connection and reload the page.');
    };
    document.body.appendChild(script);
  }

  // No pinch or double-tap zoom, no scrolling of the page under the thumb.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  if (!hasWebGL2()) {
    showMessage('Wildkeeper needs WebGL 2',
      'This browser cannot draw the game: WebGL 2 is missing or switched off. Open this page in an up-to-date ' +
      'Chrome, Firefox, Safari or Samsung Internet, and check that hardware acceleration is turned on.');
    return;
  }
  holdSave(start, function () {
    showMessage('Already open in another tab',
      'Wildkeeper is already running in another tab or window of this browser. Close it there to play here: ' +
      'one game at a time keeps your progress safe.');
  });
})();
