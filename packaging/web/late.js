// What the page fetches once the game is on screen: the whole fonts (the first download carries
// only the glyphs of the game's own texts; names in the rankings may use any) and the music
// (which plays only after a tap anyway). Each file is written over its place in the game's file
// system, then the game is told to look again. The offline copy (the service worker) is set up
// after that, so none of it competes with the start.
'use strict';
(function () {
  const LATE = @LATE_FILES@;  // [{url, path}], filled in by scripts/web/make_dist.py
  const game = window.Module;
  const start = game.onRuntimeInitialized;

  function fetchOne(file) {
    return fetch(file.url).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.writeFile(file.path, new Uint8Array(bytes));
      return true;
    }).catch(function (e) {
      console.warn('meteorward: ' + file.url + ' did not load (' + e + '); the game goes on without it');
      return false;
    });
  }

  function registerWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('meteorward: no offline copy:', e); });
  }

  function fetchLate() {
    game.meteorward.late = 'loading';
    Promise.all(LATE.map(fetchOne)).then(function (got) {
      if (got.some(Boolean)) {
        try { game._meteorward_files_arrived(); } catch (e) { console.warn('meteorward: the game has ended:', e); }
      }
      game.meteorward.late = got.every(Boolean) ? 'loaded' : 'partly';
      registerWorker();
    });
  }

  game.onRuntimeInitialized = function () {
    start.apply(this, arguments);
    // Two animation frames: the game's first frame has been drawn and shown.
    requestAnimationFrame(function () { requestAnimationFrame(function () { setTimeout(fetchLate, 0); }); });
  };
})();
