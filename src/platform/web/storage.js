// Linked in front of the program (emcc --pre-js). The game's working directory is a
// folder kept in the browser's IndexedDB one file per record, so several pages of the
// same site share it: before the program opens a file of the folder, the page takes the
// site's lock on the stored files (Web Locks) and brings its copy of the folder up to
// date; when the program next hands control back, the files it wrote or removed are
// stored one by one and the lock is given back. A game over thus adds its record to the
// score table as it is stored then, and no page removes a file it never had. Every
// failure is reported on the page.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const folder = '/varnholt';
  // The database and record layout of the folder as earlier versions of the page stored
  // it: key the file's path, value its time, mode and contents.
  const databaseName = folder;
  const databaseVersion = 21;
  const storeName = 'FILE_DATA';
  const lockName = 'varnholt-files';
  // Files the game keeps for itself; any other text file written is an exported table,
  // which the page also offers as a download.
  const ownFiles = ['Settings.txt', 'settings.txt', 'ships1.txt'];

  let database = null;     // the open database, or null while there is none
  let mirroring = false;   // the folder is being brought up to date: no write is the program's
  let holding = null;      // while this page holds the lock: the function that gives it back
  let taking = null;       // while the lock is being taken: the promise of it
  const stored = new Set();   // names of the files stored as this page last saw them
  const changed = new Set();  // names written or removed by the program since the last store

  const path = (name) => folder + '/' + name;

  function request(operation) {
    return new Promise((resolve, reject) => {
      operation.onsuccess = () => resolve(operation.result);
      operation.onerror = () => reject(operation.error);
    });
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('the save was aborted'));
    });
  }

  function openDatabase() {
    const opening = indexedDB.open(databaseName, databaseVersion);
    opening.onupgradeneeded = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains(storeName)) {
        db.createObjectStore(storeName).createIndex('timestamp', 'timestamp', { unique: false });
      }
    };
    return request(opening);
  }

  function isFile(name) {
    try {
      return FS.isFile(FS.stat(path(name)).mode);
    } catch (error) {
      return false;
    }
  }

  function sameBytes(name, bytes) {
    if (!isFile(name)) return false;
    const now = FS.readFile(path(name));
    return now.length === bytes.length && now.every((value, i) => value === bytes[i]);
  }

  // Makes the folder what is stored: files stored by another page appear or change, and a
  // file this page saw stored and another page removed goes; a file this page changed and
  // has not stored yet stays as it is.
  async function mirror() {
    const transaction = database.transaction(storeName, 'readonly');
    const store = transaction.objectStore(storeName);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    const now = new Set();
    mirroring = true;
    try {
      keys.forEach((key, i) => {
        const entry = values[i];
        if (typeof key !== 'string' || !key.startsWith(folder + '/') || !entry ||
            !FS.isFile(entry.mode)) {
          return;
        }
        const name = key.slice(folder.length + 1);
        if (name.includes('/')) return;
        now.add(name);
        // What this page wrote and could not store yet stays as it wrote it.
        if (changed.has(name)) return;
        const bytes = new Uint8Array(entry.contents);
        if (!sameBytes(name, bytes)) FS.writeFile(path(name), bytes);
      });
      for (const name of stored) {
        if (!now.has(name) && !changed.has(name) && isFile(name)) FS.unlink(path(name));
      }
    } finally {
      mirroring = false;
    }
    stored.clear();
    now.forEach((name) => stored.add(name));
  }

  // Stores each file the program changed, or removes it where the program removed it. What
  // could not be stored is tried again at the next store.
  async function store() {
    const names = [...changed];
    changed.clear();
    try {
      const transaction = database.transaction(storeName, 'readwrite');
      const done = finished(transaction);
      try {
        const files = transaction.objectStore(storeName);
        for (const name of names) {
          if (isFile(name)) {
            const stat = FS.stat(path(name));
            files.put({ timestamp: new Date(), mode: stat.mode, contents: FS.readFile(path(name)) },
                      path(name));
          } else {
            files.delete(path(name));
          }
        }
      } catch (error) {
        transaction.abort();
        done.catch(() => {});
        throw error;
      }
      await done;
    } catch (error) {
      names.forEach((name) => changed.add(name));
      throw error;
    }
    names.forEach((name) => (isFile(name) ? stored.add(name) : stored.delete(name)));
  }

  // The site-wide lock, where the browser has one; `granted` runs while it is held.
  function lock(granted) {
    if (navigator.locks) return navigator.locks.request(lockName, granted);
    return granted();
  }

  // Called (asynchronously) before the program opens a file of the folder: takes the lock
  // and brings the folder up to date, unless this page holds it already. The lock is
  // given back once the program hands control back to the page.
  function take() {
    if (holding || !database) return Promise.resolve();
    if (!taking) {
      taking = new Promise((granted) => {
        lock(() => new Promise((giveBack) => {
          holding = giveBack;
          mirror().catch((error) => Module.page.storageFailed('loading', error)).then(granted);
        }));
      }).then(() => {
        taking = null;
        setTimeout(release, 0);
      });
    }
    return taking;
  }

  // Stores what the program changed, also while the store was under way (the program runs
  // on meanwhile), then gives the lock back.
  async function release() {
    try {
      const saving = changed.size > 0;
      while (changed.size > 0) await store();
      if (saving) Module.page.storageSaved();
    } catch (error) {
      Module.page.storageFailed('saving', error);
    }
    const giveBack = holding;
    holding = null;
    giveBack();
  }

  function inFolder(target) {
    return typeof target === 'string' && (target === folder || target.startsWith(folder + '/'));
  }

  function nameIn(target) {
    const name = target.slice(folder.length + 1);
    return name.length > 0 && !name.includes('/') ? name : null;
  }

  function written(target) {
    const name = nameIn(target);
    if (name === null) return;
    changed.add(name);
    if (name.endsWith('.txt') && !ownFiles.includes(name)) {
      Module.page.offerDownload(name, FS.readFile(target));
    }
  }

  const close = FS.close;
  FS.close = function (stream) {
    const target = stream.path;
    const writable = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
    const result = close.apply(this, arguments);
    if (!mirroring && writable && inFolder(target)) written(target);
    return result;
  };
  // Files are often written under a temporary name and renamed over the real one. The
  // calls hand their paths over as the program wrote them, relative or not.
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    const result = rename.apply(this, arguments);
    if (mirroring) return result;
    const source = PATH_FS.resolve(oldPath);
    const target = PATH_FS.resolve(newPath);
    if (inFolder(source) && nameIn(source) !== null) changed.add(nameIn(source));
    if (inFolder(target)) written(target);
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (target) {
    const result = unlink.apply(this, arguments);
    const resolved = PATH_FS.resolve(target);
    if (!mirroring && inFolder(resolved) && nameIn(resolved) !== null) changed.add(nameIn(resolved));
    return result;
  };

  // For the program's file opening (web_files.cpp).
  Module.varnholtFiles = {
    needed: (target) => database !== null && !holding && inFolder(PATH_FS.resolve(target)),
    take,
  };

  FS.mkdir(folder);
  FS.chdir(folder);
  // Without IndexedDB (some private windows, storage switched off) the folder stays in
  // memory: the game runs, and the page says that nothing will be kept.
  if (typeof indexedDB === 'undefined' || indexedDB === null) {
    Module.page.storageFailed('opening', new Error('this browser offers no IndexedDB'));
    return;
  }
  addRunDependency('varnholt-storage');
  openDatabase().then((db) => {
    database = db;
    return lock(() => mirror());
  }).catch((error) => {
    Module.page.storageFailed(database ? 'loading' : 'opening', error);
  }).then(() => removeRunDependency('varnholt-storage'));
});
