// The browser backend's player data: the folder the game keeps its data in
// ($XDG_DATA_HOME/skybeam) lives in IndexedDB. It is read back before main() starts;
// writes reach IndexedDB through storage.lib.js.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var root = '/persist';
  FS.mkdir(root);
  FS.mount(IDBFS, {}, root);
  ENV['XDG_DATA_HOME'] = root;
  addRunDependency('skybeam-persist');
  FS.syncfs(true, function (error) {
    // No IndexedDB (a private window, storage refused): the game plays on with its
    // data in memory, as on a desktop whose data folder cannot be written.
    if (error) err('player data: cannot read IndexedDB (' + error + '); keeping it in memory only');
    removeRunDependency('skybeam-persist');
  });
});
