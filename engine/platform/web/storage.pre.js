// The browser backend's player data: the folder the game keeps its data in
// ($XDG_DATA_HOME/skybeam) lives in IndexedDB. It is read back before main() starts;
// writes reach IndexedDB through storage.lib.js.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var root = '/persist';
  FS.mkdir(root);
  ENV['XDG_DATA_HOME'] = root;
  // No IndexedDB (a private window, site data blocked): the game plays on with its data
  // in memory, as on a desktop whose data folder cannot be written, and the page says so.
  // The folder then stays a plain in-memory one, so no write asks for IndexedDB again.
  function noStorage(why) {
    err('player data: cannot use IndexedDB (' + why + '); keeping it in memory only');
    try { FS.unmount(root); } catch (e) { /* never mounted */ }
    if (typeof Module['onStorage'] === 'function') Module['onStorage'](false);
  }
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB in this browser');
    FS.mount(IDBFS, {}, root);
  } catch (e) {
    noStorage(e.message || e);
    return;
  }
  addRunDependency('skybeam-persist');
  try {
    FS.syncfs(true, function (error) {
      if (error) noStorage(error.message || error);
      removeRunDependency('skybeam-persist');
    });
  } catch (e) {
    noStorage(e.message || e);
    removeRunDependency('skybeam-persist');
  }
});
