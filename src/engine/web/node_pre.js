// Under node the game and the tests see the host's environment (HOME, TMPDIR, XDG_DATA_HOME,
// SDL_AUDIODRIVER, LANG), as the native programs do.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});
