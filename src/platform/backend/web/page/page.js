// The page around the game: checks the browser can run it, shows the download, mounts the
// browser's lasting storage as the game's data folder before the game starts, passes the
// address's options on, and says when saves cannot be stored.
'use strict';

(function () {
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var message = document.getElementById('message');
  var problem = document.getElementById('problem');
  var dataFolder = '/data';

  function showProblem(text) {
    loading.style.display = 'none';
    canvas.style.display = 'none';
    problem.textContent = text;
    problem.style.display = 'flex';
  }

  function tell(text) {
    message.textContent = text;
    message.classList.add('shown');
  }

  function hasWebGl2() {
    try {
      var probe = document.createElement('canvas');
      return !!(window.WebGL2RenderingContext && probe.getContext('webgl2'));
    } catch (error) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('Rolvex needs WebAssembly, which this browser does not offer. Try a recent Chrome, Firefox or Safari.');
    window.Module = { noInitialRun: true, preRun: [function () { throw new Error('no WebAssembly'); }] };
    return;
  }
  if (!hasWebGl2()) {
    showProblem('Rolvex needs WebGL 2, which this browser or device does not offer (or has turned off).');
    window.Module = { noInitialRun: true, preRun: [function () { throw new Error('no WebGL 2'); }] };
    return;
  }

  // ?seed=7&autoplay becomes --seed 7 --autoplay; the data folder and assets are the page's own.
  function gameArguments() {
    var args = ['--data-dir', dataFolder, '--assets', '/assets'];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      if (key === 'data-dir' || key === 'assets') return;
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return args;
  }

  // No context menu, selection or page zoom on a long press or a pinch.
  ['contextmenu', 'selectstart', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, { passive: false });
  // A tap is a touch only: the mouse events a browser makes up after it would tap twice.
  ['touchstart', 'touchend'].forEach(function (type) {
    canvas.addEventListener(type, function (event) { event.preventDefault(); }, { passive: false });
  });

  var Module = {
    canvas: canvas,
    arguments: gameArguments(),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (progress) fill.style.width = (100 * Number(progress[1]) / Number(progress[2])).toFixed(1) + '%';
      if (text) statusLine.textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading…';
    },
    monitorRunDependencies: function (left) {
      if (left === 0) statusLine.textContent = 'Starting…';
    },
    preRun: [function () {
      // The saves live in IndexedDB: read back before the game starts, written by the game's syncs.
      FS.mkdir(dataFolder);
      FS.mount(IDBFS, {}, dataFolder);
      addRunDependency('rolvex-data');
      FS.syncfs(true, function (error) {
        if (error) tell('Saved games could not be read from this browser\u2019s storage; this session starts afresh and may not be kept.');
        else Module.rolvexDataMounted = true;
        removeRunDependency('rolvex-data');
      });
    }],
    // Runs after main: this animation frame comes after the game's first one.
    postRun: [function () {
      requestAnimationFrame(function () { window.rolvexFirstFrame = performance.now(); });
    }],
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      canvas.focus();
      window.rolvexStarted = performance.now();
    },
    rolvexStorageFailed: function (reason) {
      tell('Your progress could not be saved in this browser (' + reason + '). The game goes on; free some space or allow storage to keep it.');
      window.rolvexStorageFailures = (window.rolvexStorageFailures || 0) + 1;
    },
    rolvexStorageStored: function () {
      window.rolvexStorageSyncs = (window.rolvexStorageSyncs || 0) + 1;
      if (window.rolvexStorageFailures) message.classList.remove('shown');
    },
    onAbort: function (what) { showProblem('Rolvex stopped: ' + what); },
    quit: function (status, thrown) {
      if (thrown && thrown.name !== 'ExitStatus') console.error('Rolvex stopped: ' + (thrown.stack || thrown));
      if (status !== 0) showProblem('Rolvex stopped (status ' + status + '). The browser\u2019s console says why.');
    }
  };
  window.Module = Module;
  // For scripted players: the game's summary and the hero's lane, as JSON.
  window.rolvexState = function () {
    // Before the runtime is up the export is only a stand-in.
    if (!Module._rolvex_test_state || window.rolvexStarted === undefined) return {};
    return JSON.parse(UTF8ToString(Module._rolvex_test_state()));
  };
  window.addEventListener('error', function (event) {
    if (event && event.message && !window.rolvexStarted) statusLine.textContent = 'Could not load: ' + event.message;
  });
})();
