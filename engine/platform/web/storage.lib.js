// fsync() in the browser: Emscripten's in-memory files are already "on disk", so
// durability means copying the synced folder's mount to IndexedDB. The preference store
// flushes its temporary file and then the folder after the rename; both ask for one
// copy, made once the frame's code has returned. IDBFS writes a copy in one IndexedDB
// transaction, so what a reload finds is the whole old file or the whole new one.
mergeInto(LibraryManager.library, {
  $SkybeamPersist: {
    mounts: [],
    running: false,
    request: function (mount) {
      if (SkybeamPersist.mounts.indexOf(mount) < 0) SkybeamPersist.mounts.push(mount);
      if (!SkybeamPersist.running) {
        SkybeamPersist.running = true;
        Promise.resolve().then(SkybeamPersist.next);
      }
    },
    next: function () {
      var mount = SkybeamPersist.mounts.shift();
      if (!mount) {
        SkybeamPersist.running = false;
        return;
      }
      mount.type.syncfs(mount, false, function (error) {
        if (error) err('player data: cannot write IndexedDB (' + error + ')');
        SkybeamPersist.next();
      });
    },
  },
  fd_sync__deps: ['$SkybeamPersist'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    try {
      var mount = SYSCALLS.getStreamFromFD(fd).node.mount;
      if (mount.type.syncfs) SkybeamPersist.request(mount);
      return 0;
    } catch (e) {
      if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
