// Runs in the page before main(): brings the saved game back from IndexedDB
// and a settings.toml from beside the page, then lets main() start.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-game');
  FS.syncfs(true, function (err) {
    // Without it the game still plays; what it saves may not outlive the tab.
    if (err) console.error('wrenchworks: the saved game cannot be read from IndexedDB: ' + err);
    removeRunDependency('saved-game');
  });

  addRunDependency('settings');
  fetch('settings.toml', { cache: 'no-store' })
    .then(function (r) { return r.ok ? r.text() : null; })
    .then(function (text) { if (text !== null) FS.writeFile('/settings.toml', text); })
    .catch(function () { /* no file beside the page: the built-in settings */ })
    .finally(function () { removeRunDependency('settings'); });
});

// Called after every committed write of the preference store: IDBFS copies
// the files to IndexedDB in the background. One copy at a time; a commit
// during a copy asks for one more, so the last commit is always copied.
(function () {
  var busy = false, again = false;
  Module.wwSyncStorage = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('wrenchworks: the saved game cannot be written to IndexedDB: ' + err);
      if (again) { again = false; Module.wwSyncStorage(); }
    });
  };
  // Whether every commit so far is in IndexedDB.
  Module.wwStorageSynced = function () { return !busy && !again; };
})();

// SDL's audio asks Emscripten's library for two helpers that Emscripten
// 3.1.6 does not give it. dynCall: calls a C function pointer from
// JavaScript (the mixer's callback).
var dynCall = function (signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
};
// autoResumeAudioContext: browsers start audio suspended until the player
// does something on the page; the first key, click or touch resumes it.
var autoResumeAudioContext = function (ctx) {
  ['keydown', 'mousedown', 'touchstart', 'touchend'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (ctx.state === 'suspended') ctx.resume();
    }, { once: true, capture: true });
  });
};
