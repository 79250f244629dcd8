// Starts the game in the page: the saved data folder (IndexedDB), the lock that lets one tab write
// it, the deployment's online.ini, the service worker, then main(). Module.meteorward is what the
// game's browser platform layer reads (src/engine/web/library_meteorward.js).
'use strict';
(function () {
  const DATA = '/data';
  const LOCK = 'meteorward-data';
  const statusBox = document.getElementById('status');
  const state = { storage: 'ok', lockHeld: true, problem: '', syncing: false, again: false };

  function status(text) {
    statusBox.textContent = text;
    statusBox.style.display = text ? 'block' : 'none';
  }

  // One write-back to IndexedDB at a time; a change meanwhile asks for another after it.
  state.syncData = function () {
    if (state.storage !== 'ok' || !state.lockHeld) return;
    if (state.syncing) { state.again = true; return; }
    state.syncing = true;
    FS.syncfs(false, function (err) {
      state.syncing = false;
      if (err) {
        const full = String(err && (err.name || err.message || err)).match(/quota/i);
        state.problem = full ? "the browser's storage for this page is full" : 'the browser did not keep the saved files (' + err + ')';
        console.warn('meteorward: saving to IndexedDB failed:', err);
        return;
      }
      state.problem = '';
      state.writes = (state.writes || 0) + 1;
      if (state.again) { state.again = false; state.syncData(); }
    });
  };

  // The lock on the data folder: the first tab holds it until it closes; another tab reads and
  // plays but never writes. Without the Web Locks API the page is taken to be alone.
  function takeLock() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        return lock ? new Promise(function () {}) : undefined;  // held for the page's life
      }).catch(function () { resolve(true); });
    });
  }

  function indexedDbWorks() {
    return new Promise(function (resolve) {
      try {
        if (!window.indexedDB) return resolve(false);
        const req = indexedDB.open('meteorward-probe');
        req.onsuccess = function () { req.result.close(); resolve(true); };
        req.onerror = function () { resolve(false); };
      } catch (e) { resolve(false); }
    });
  }

  function loadData() {
    return indexedDbWorks().then(function (works) {
      if (!works) { state.storage = 'unavailable'; return; }
      try {
        FS.mkdir(DATA);
        FS.mount(IDBFS, {}, DATA);
      } catch (e) { state.storage = 'unavailable'; return; }
      return new Promise(function (resolve) {
        FS.syncfs(true, function (err) {
          if (err) state.storage = 'unavailable';
          resolve();
        });
      });
    }).then(function () {
      if (state.storage !== 'ok') {
        try { FS.mkdir(DATA); } catch (e) {}
        return;
      }
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
      return takeLock().then(function (held) { state.lockHeld = held; });
    });
  }

  // The deployment's settings (board address and codes), served beside the page when it has one.
  function loadOnlineSettings() {
    return fetch('online.ini', { cache: 'no-store' }).then(function (r) {
      return r.ok ? r.text() : '';
    }).catch(function () { return ''; }).then(function (text) {
      if (!text) return false;
      FS.writeFile('/online.ini', text);
      return true;
    });
  }

  // Test and tool runs pass the game's own flags in the query: ?args=--scene%201%20--seed%203
  function extraArgs() {
    const q = new URLSearchParams(location.search).get('args');
    return q ? q.split(' ').filter(Boolean) : [];
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    meteorward: state,
    preRun: [function () {
      addRunDependency('meteorward-data');
      Promise.all([loadData(), loadOnlineSettings()]).then(function (r) {
        state.online = r[1];
        removeRunDependency('meteorward-data');
      });
    }],
    onRuntimeInitialized: function () {
      status('');
      const args = ['--data-dir', DATA];
      if (state.online) args.push('--online', '/online.ini');
      Module.callMain(args.concat(extraArgs()));
    },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    setStatus: function (t) { if (t) status(t.replace(/\(\d+\/\d+\)/, '')); },
    onAbort: function (what) { status('The game stopped: ' + what); },
  };

  // Sound may start only from a gesture the browser counts as one: on a phone that is a touch's
  // end, not its start (where emscripten's own resume is tried). Any later gesture tries again.
  function resumeSound() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // While a text field of the game has the keyboard (state.textInput, called by the game), the
  // hidden input #keys holds the focus, so a phone shows its on-screen keyboard, and what is typed
  // there goes to the game: committed text, an input method's composition, Backspace. A desktop
  // keyboard's keys still reach the game through SDL's own listeners on the window (they take its
  // key presses, which so never reach the input). Emptied after each piece of text, the input
  // holds only what is being typed now.
  const keys = document.getElementById('keys');
  const typing = { wanted: false, composing: false, committing: false, send: null };
  function focusKeys() {
    if (document.activeElement !== keys) keys.focus({ preventScroll: true });
  }
  // A field taking the keyboard, or the one that has it moving (the page was resized), or letting
  // it go. What is being composed survives a move.
  state.textInput = function (on, box, send) {
    const moved = on && typing.wanted;
    typing.wanted = on;
    typing.send = send;
    if (!moved) {
      typing.composing = false;
      typing.committing = false;
      keys.value = '';
    }
    if (!on) {
      if (document.activeElement === keys) keys.blur();
      return;
    }
    const c = Module.canvas.getBoundingClientRect();
    keys.style.left = (c.left + box.x) + 'px';
    keys.style.top = (c.top + box.y) + 'px';
    keys.style.width = Math.max(box.width, 1) + 'px';
    keys.style.height = Math.max(box.height, 1) + 'px';
    focusKeys();
  };
  keys.addEventListener('beforeinput', function (e) {
    if (!typing.wanted || typing.composing || e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') { e.preventDefault(); typing.send(2); }
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') { e.preventDefault(); typing.send(3); }
  });
  // What is in the input is new: it is sent and the input emptied. An input method's text goes as
  // its composition while it is composed; its end commits what the input then holds, whether the
  // browser puts the text in before the composition's end or just after it.
  function commit() {
    typing.committing = false;
    if (typing.wanted) typing.send(0, keys.value);
    keys.value = '';
  }
  keys.addEventListener('input', function (e) {
    if (typing.composing || e.isComposing) return;
    if (typing.committing || (typing.wanted && keys.value)) commit();
    else keys.value = '';
  });
  keys.addEventListener('compositionstart', function () { typing.composing = true; });
  keys.addEventListener('compositionupdate', function (e) {
    if (typing.wanted) typing.send(1, e.data || '');
  });
  keys.addEventListener('compositionend', function () {
    typing.composing = false;
    typing.committing = true;
    setTimeout(function () { if (typing.committing && !typing.composing) commit(); }, 0);
  });
  // A phone raises its keyboard only for a focus given while a touch is being handled; the game
  // asks a frame after the tap. When the focus did not take (or the player closed the keyboard),
  // the next touch gives it.
  document.addEventListener('touchend', function () {
    if (typing.wanted) focusKeys();
  }, { capture: true, passive: true });

  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  // The service worker is registered by late.js, once the game is on screen.
})();
