// Linked in front of the program (emcc --pre-js). The game's working directory is a
// folder kept in the browser's IndexedDB: it is loaded before the program starts and
// written back after every file the program writes, renames or removes, so settings,
// ships and scores survive a reload. Every failure is reported on the page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = '/varnholt';
  // Files the game keeps for itself; any other text file written is an exported table,
  // which the page also offers as a download.
  const ownFiles = ['Settings.txt', 'settings.txt', 'ships1.txt'];
  // Loading the folder writes its files too; only the program's own writes are saved.
  let loaded = false;
  let persistent = false;  // the folder is backed by IndexedDB
  let syncing = false;
  let syncAgain = false;

  function save() {
    FS.syncfs(false, function (error) {
      if (error) {
        Module.page.storageFailed('saving', error);
      } else {
        Module.page.storageSaved();
      }
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        scheduleSave();
      }
    });
  }

  // Writes come in bursts (a temporary file, then its rename): one save after the burst.
  function scheduleSave() {
    if (!persistent) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    setTimeout(save, 0);
  }

  function inFolder(path) {
    return typeof path === 'string' && path.startsWith(folder + '/');
  }

  function written(path) {
    scheduleSave();
    const name = path.slice(folder.length + 1);
    if (name.endsWith('.txt') && !name.includes('/') && !ownFiles.includes(name)) {
      Module.page.offerDownload(name, FS.readFile(path));
    }
  }

  const close = FS.close;
  FS.close = function (stream) {
    const path = stream.path;
    const writable = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    const result = close.apply(this, arguments);
    if (loaded && writable && inFolder(path)) written(path);
    return result;
  };
  // Files are often written under a temporary name and renamed over the real one.
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    const result = rename.apply(this, arguments);
    // The rename call hands its paths over as the program wrote them, relative or not.
    const target = PATH_FS.resolve(newPath);
    if (loaded && inFolder(target)) written(target);
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function () {
    const result = unlink.apply(this, arguments);
    if (loaded) scheduleSave();
    return result;
  };

  FS.mkdir(folder);
  FS.chdir(folder);
  // Without IndexedDB (some private windows, storage switched off) the folder stays in
  // memory: the game runs, and the page says that nothing will be kept.
  if (typeof indexedDB === 'undefined' || indexedDB === null) {
    Module.page.storageFailed('opening', new Error('this browser offers no IndexedDB'));
    loaded = true;
    return;
  }
  FS.mount(IDBFS, {}, folder);
  persistent = true;
  addRunDependency('varnholt-storage');
  FS.syncfs(true, function (error) {
    if (error) Module.page.storageFailed('loading', error);
    loaded = true;
    removeRunDependency('varnholt-storage');
  });
});
