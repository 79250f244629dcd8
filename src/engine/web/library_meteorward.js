// The page's side of the browser platform layer, linked into the browser build. The page
// (packaging/web/boot.js) fills Module.meteorward before main runs; under node it is absent and
// each function answers "not a page".
mergeInto(LibraryManager.library, {
  // 1: this page holds the data folder; 0: another tab of the game does; 2: the browser keeps no
  // files for this page; -1: not a page (node).
  mw_web_data_lock: function () {
    var m = Module['meteorward'];
    if (!m) return -1;
    if (m.storage !== 'ok') return 2;
    return m.lockHeld ? 1 : 0;
  },

  // Why files written now will not last, or 0: set when writing them back to IndexedDB failed.
  mw_web_storage_problem: function () {
    var m = Module['meteorward'];
    if (!m || !m.problem) return 0;
    if (!m.problemPtr) m.problemPtr = allocateUTF8(m.problem);
    return m.problemPtr;
  },

  // Files of the data folder changed: write them back to IndexedDB (one write-back at a time; a
  // change during one asks for another after it).
  mw_web_files_changed: function () {
    var m = Module['meteorward'];
    if (m && m.syncData) m.syncData();
  },

  // 1 online, 0 offline (the browser's own answer), -1 not a page.
  mw_web_online: function () {
    if (typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean') return -1;
    return navigator.onLine ? 1 : 0;
  },

  // The platform as the browser names it, in lower-case letters and digits ("android", "linux").
  mw_web_platform: function () {
    if (typeof navigator === 'undefined') return 0;
    var name = (navigator.userAgentData && navigator.userAgentData.platform) || '';
    if (!name) {
      var ua = navigator.userAgent || '';
      name = /android/i.test(ua) ? 'android' : /iphone|ipad|ipod/i.test(ua) ? 'ios' : (navigator.platform || '');
      name = name.split(' ')[0];
    }
    name = name.toLowerCase().replace(/[^a-z0-9]/g, '').slice(0, 12) || 'browser';
    return allocateUTF8(name);
  },

  // 1: the screen's main pointer is a finger (a phone, a tablet); 0: a mouse; -1: not a page.
  mw_web_touch_first: function () {
    if (typeof window === 'undefined' || !window.matchMedia) return -1;
    return window.matchMedia('(pointer: coarse)').matches ? 1 : 0;
  },

  // A text field took the keyboard (its box in the canvas's CSS pixels) or let it go. The page's
  // hidden input (boot.js) takes the focus, so a phone shows its keyboard, and gives back what is
  // typed on it through send(kind, text) (meteorward_text, src/engine/sdl/PageKeyboard.cpp).
  mw_web_text_input__deps: ['free'],
  mw_web_text_input: function (on, x, y, width, height) {
    var m = Module['meteorward'];
    if (!m || !m.textInput) return;
    var send = function (kind, text) {
      var p = allocateUTF8(text || '');
      Module['_meteorward_text'](kind, p);
      _free(p);
    };
    m.textInput(!!on, { x: x, y: y, width: width, height: height }, send);
  },
});
