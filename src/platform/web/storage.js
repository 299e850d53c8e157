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
  for (const name of ['rename', 'unlink']) {
    const original = FS[name];
    FS[name] = function () {
      const result = original.apply(this, arguments);
      if (loaded) scheduleSave();
      return result;
    };
  }

  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  FS.chdir(folder);
  addRunDependency('varnholt-storage');
  FS.syncfs(true, function (error) {
    if (error) Module.page.storageFailed('loading', error);
    loaded = true;
    removeRunDependency('varnholt-storage');
  });
});
