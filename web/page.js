// The page side of the browser backend: shows the console frames the program hands over,
// queues key events for it, plays the music, reports storage and downloads, and starts
// the program.
'use strict';

const varnholtPage = (() => {
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('grid');
  const textLayer = document.getElementById('text');
  const cursor = document.getElementById('cursor');
  const notices = document.getElementById('notices');
  const status = document.getElementById('status');
  const downloads = document.getElementById('downloads');
  const tooSmall = document.getElementById('too-small');
  const endedPanel = document.getElementById('ended');
  const maxQueuedEvents = 1000;

  const state = {
    presentations: 0,  // frames the program handed over
    drawings: 0,       // display frames in which the grid was drawn
    shown: 0,          // the newest of the program's frames that the grid shows
    saves: 0,
    storageFailures: 0,
    music: 'off',  // off, waiting for a key, loading, playing, failed
    musicFile: null,  // the file the music plays from
  };
  let ended = false;

  function report(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
  }

  // ---- Screen -------------------------------------------------------------------------

  const fontFamily = '"Varnholt Mono", "DejaVu Sans Mono", monospace';
  const grid = new VarnholtGrid.Grid(canvas, fontFamily);
  const margin = 8;  // CSS pixels around the grid and between it and the notices
  const minCellHeight = 10;  // CSS pixels: below this the window is too small
  const columns = 80;
  const rowCount = 40;

  // The newest frame the program handed over, drawn at the next display frame.
  let frame = new Uint32Array(0);
  let frameColumns = 0;
  let frameRows = 0;
  const frameCursor = { x: 0, y: 0, visible: false };
  let frameRequested = false;
  let fontReady = false;
  const textRows = [];

  // Whether the program's frame is the one the grid shows, with the cursor where it is.
  function shownAlready(cells, cellColumns, cellRows, cursorX, cursorY, cursorVisible) {
    if (frameRequested || cells.length !== frame.length || cellColumns !== frameColumns ||
        cellRows !== frameRows || cursorVisible !== frameCursor.visible ||
        (cursorVisible && (cursorX !== frameCursor.x || cursorY !== frameCursor.y))) {
      return false;
    }
    for (let i = 0; i < cells.length; ++i) {
      if (cells[i] !== frame[i]) return false;
    }
    return true;
  }

  // The program hands over a frame at every pass, most often the same one on a screen that
  // waits for a key: those ask the browser for no display frame at all.
  function present(cells, cellColumns, cellRows, cursorX, cursorY, cursorVisible) {
    ++state.presentations;
    if (shownAlready(cells, cellColumns, cellRows, cursorX, cursorY, cursorVisible)) {
      state.shown = state.presentations;
      return;
    }
    if (frame.length !== cells.length) frame = new Uint32Array(cells.length);
    frame.set(cells);
    frameColumns = cellColumns;
    frameRows = cellRows;
    frameCursor.x = cursorX;
    frameCursor.y = cursorY;
    frameCursor.visible = cursorVisible;
    requestDrawing();
  }

  function requestDrawing() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(drawFrame);
  }

  // The text of row `y` of what the grid shows.
  function rowText(y) {
    const codes = new Array(grid.columns);
    const start = y * grid.columns * 2;
    for (let x = 0; x < grid.columns; ++x) codes[x] = grid.drawn[start + x * 2];
    return String.fromCodePoint(...codes);
  }

  // The text layer follows the grid once the screen has been still for a moment, and about
  // once a second while it keeps changing: laying its rows out at every display frame would
  // cost the browser more than drawing the grid itself.
  const textSettleMs = 100;
  const textIntervalMs = 1000;
  let textChanged = [];
  let textUpdatedAt = -Infinity;
  let textTimer = null;

  function updateText() {
    textTimer = null;
    textUpdatedAt = performance.now();
    for (let y = 0; y < grid.rows; ++y) {
      if (!textChanged[y]) continue;
      while (textRows.length <= y) {
        const row = document.createElement('div');
        row.className = 'row';
        textLayer.appendChild(row);
        textRows.push(row);
      }
      textRows[y].textContent = rowText(y);
    }
    while (textRows.length > grid.rows) textRows.pop().remove();
    textChanged = [];
  }

  function textFollows(changed) {
    if (!changed.includes(true)) return;
    changed.forEach((rowChanged, y) => {
      if (rowChanged) textChanged[y] = true;
    });
    clearTimeout(textTimer);
    const now = performance.now();
    if (now - textUpdatedAt >= textIntervalMs) updateText();
    else textTimer = setTimeout(updateText, Math.min(textSettleMs, textUpdatedAt + textIntervalMs - now));
  }

  function drawFrame() {
    frameRequested = false;
    if (!fontReady || frameColumns === 0) return;
    if (grid.columns !== frameColumns || grid.rows !== frameRows) {
      grid.resize(frameColumns, frameRows, grid.cellWidth, grid.cellHeight);
    }
    textFollows(grid.draw(frame));
    placeCursor();
    ++state.drawings;
    state.shown = state.presentations;
  }

  function placeCursor() {
    if (!frameCursor.visible) {
      if (!cursor.hidden) cursor.hidden = true;
      return;
    }
    cursor.hidden = false;
    const dpr = window.devicePixelRatio || 1;
    const thickness = Math.max(1, Math.round(grid.cellHeight * 0.15));
    cursor.style.left = (frameCursor.x * grid.cellWidth) / dpr + 'px';
    cursor.style.top = ((frameCursor.y + 1) * grid.cellHeight - thickness) / dpr + 'px';
    cursor.style.width = grid.cellWidth / dpr + 'px';
    cursor.style.height = thickness / dpr + 'px';
  }

  // The largest cells of whole device pixels at which the grid and the notices below it fit
  // the window; at the smallest size the page says the window is too small and scrolls.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    notices.style.width = (width - 2 * margin) + 'px';
    const spaceWidth = (width - 2 * margin) * dpr;
    const spaceHeight = (height - 3 * margin - notices.offsetHeight) * dpr;
    let cellWidth = Math.floor(spaceWidth / columns);
    let cellHeight = VarnholtGrid.heightForWidth(cellWidth);
    if (cellHeight * rowCount > spaceHeight) {
      cellHeight = Math.floor(spaceHeight / rowCount);
      cellWidth = Math.min(cellWidth, VarnholtGrid.widthForHeight(cellHeight));
    }
    const small = cellHeight < minCellHeight * dpr;
    if (small) {
      cellHeight = Math.ceil(minCellHeight * dpr);
      cellWidth = VarnholtGrid.widthForHeight(cellHeight);
    }
    if (small !== !tooSmall.hidden) {
      tooSmall.hidden = !small;
      tooSmall.textContent = small ? 'This window is too small for the game\'s 80 × 40 screen: ' +
        'make it at least ' + minimumWindow(dpr, cellWidth, cellHeight) + ' or zoom out.' : '';
    }
    const gridWidth = columns * cellWidth;
    const gridHeight = rowCount * cellHeight;
    // Whole device pixels from the page's corner, so the canvas is never resampled.
    const top = Math.round((margin + (small ? tooSmall.offsetHeight + margin : 0)) * dpr) / dpr;
    const left = Math.max(Math.round(margin * dpr), Math.floor((width * dpr - gridWidth) / 2)) / dpr;
    screen.style.left = left + 'px';
    screen.style.top = top + 'px';
    screen.style.width = gridWidth / dpr + 'px';
    screen.style.height = gridHeight / dpr + 'px';
    notices.style.top = top + gridHeight / dpr + margin + 'px';
    const fontSize = VarnholtGrid.fontSizeForHeight(cellHeight / dpr);
    textLayer.style.fontSize = fontSize + 'px';
    textLayer.style.lineHeight = cellHeight / dpr + 'px';
    textLayer.style.setProperty('--cell-height', cellHeight / dpr + 'px');
    textLayer.style.width = gridWidth / dpr + 'px';
    textLayer.style.letterSpacing = (cellWidth / dpr - VarnholtGrid.advanceForSize(fontSize)) + 'px';
    if (grid.cellWidth !== cellWidth || grid.cellHeight !== cellHeight) {
      grid.resize(frameColumns || columns, frameRows || rowCount, cellWidth, cellHeight);
      requestDrawing();
    }
  }

  // The window that holds the grid at its smallest cells, `cellWidth` x `cellHeight`.
  function minimumWindow(dpr, cellWidth, cellHeight) {
    const w = Math.ceil(columns * cellWidth / dpr) + 2 * margin;
    const h = Math.ceil(rowCount * cellHeight / dpr) + 3 * margin + notices.offsetHeight;
    return w + ' × ' + h;
  }

  function layoutChanged() {
    fit();
    requestDrawing();
  }

  document.addEventListener('selectionchange', () => {
    const selection = document.getSelection();
    screen.classList.toggle('selecting', !selection.isCollapsed &&
                            textLayer.contains(selection.anchorNode));
  });

  window.addEventListener('resize', layoutChanged);
  new ResizeObserver(layoutChanged).observe(notices);
  // Glyphs are drawn once into the grid's atlas: wait for the console font first.
  document.fonts.load('16px "Varnholt Mono"').catch(() => {}).then(() => {
    fontReady = true;
    layoutChanged();
  });

  // ---- Keys ---------------------------------------------------------------------------

  const keyEvents = [];

  // Keys left to the browser: shortcuts with Ctrl or Meta (not AltGr, which is Ctrl+Alt)
  // and the function keys the game has no use for. Everything else, F1-F3, the arrows,
  // Space, Backspace, Alt and its combinations included, goes to the game alone.
  function browserKey(event) {
    if (event.metaKey || (event.ctrlKey && !event.altKey)) return true;
    return /^F([4-9]|1[0-9]|2[0-4])$/.test(event.code);
  }

  function queue(event) {
    if (keyEvents.length < maxQueuedEvents) keyEvents.push(event);
  }

  function onKey(type, event) {
    if (ended) return;
    if (!browserKey(event)) event.preventDefault();
    queue({
      type,
      code: event.code,
      key: event.key,
      ctrl: event.ctrlKey,
      alt: event.altKey,
      meta: event.metaKey,
    });
  }

  window.addEventListener('keydown', (event) => {
    unlockAudio();
    onKey(1, event);
  });
  window.addEventListener('keyup', (event) => onKey(2, event));
  // Key-up events of keys held while the page loses focus never arrive.
  window.addEventListener('blur', () => queue({ type: 3 }));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') queue({ type: 3 });
  });

  // ---- Gamepads -----------------------------------------------------------------------

  // The places in navigator.getGamepads() that hold a pad, as the page's events tell them:
  // while there are none, the program's reads cost nothing.
  const gamepadPlaces = new Set();
  window.addEventListener('gamepadconnected', (event) => gamepadPlaces.add(event.gamepad.index));
  window.addEventListener('gamepaddisconnected', (event) => gamepadPlaces.delete(event.gamepad.index));

  // Connected pads of the standard mapping, the only one whose buttons are known.
  function standardGamepads() {
    if (gamepadPlaces.size === 0 || ended) return [];
    return Array.from(navigator.getGamepads()).filter(
      (pad) => pad && pad.connected && pad.mapping === 'standard');
  }

  // Writes three numbers per pad from heap[at] on: the pressed buttons as bits (bit i for
  // buttons[i], the first 17), the left stick's x and y. Returns how many pads it wrote.
  function readGamepads(heap, at, maxPads) {
    const pads = standardGamepads().slice(0, maxPads);
    pads.forEach((pad, n) => {
      let pressed = 0;
      pad.buttons.slice(0, 17).forEach((button, i) => {
        if (button.pressed) pressed += 2 ** i;
      });
      heap[at + n * 3] = pressed;
      heap[at + n * 3 + 1] = Number(pad.axes[0]) || 0;
      heap[at + n * 3 + 2] = Number(pad.axes[1]) || 0;
    });
    return pads.length;
  }

  const gamepadName = () => (standardGamepads()[0] || { id: '' }).id;

  // ---- Music --------------------------------------------------------------------------

  let audioContext = null;
  let wantedMusic = null;
  let musicSource = null;
  let musicRequest = 0;
  const musicBuffers = new Map();

  // Browsers start audio only after a user gesture: the first key press creates it.
  function unlockAudio() {
    if (!audioContext) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      // The music is all the page plays: a long output buffer wakes the audio threads
      // far less often than the default one, which is sized for instant effects.
      audioContext = new Context({ latencyHint: 'playback' });
    }
    if (audioContext.state === 'suspended') audioContext.resume();
    if (wantedMusic && !musicSource && state.music === 'waiting for a key') startMusic();
  }

  function stopSource() {
    if (musicSource) {
      musicSource.stop();
      musicSource.disconnect();
      musicSource = null;
    }
  }

  async function decodeFile(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const bytes = await response.arrayBuffer();
    return { url, buffer: await audioContext.decodeAudioData(bytes) };
  }

  // The track as the compressed copy next to the WAV the program names, or the WAV itself
  // where the compressed copy cannot be fetched or decoded.
  function loadMusic(url) {
    if (!musicBuffers.has(url)) {
      const compressed = url.replace(/\.wav$/i, '.opus');
      const loading = compressed === url ? decodeFile(url)
        : decodeFile(compressed).catch(() => decodeFile(url));
      musicBuffers.set(url, loading);
    }
    return musicBuffers.get(url);
  }

  function startMusic() {
    if (!audioContext) {
      state.music = 'waiting for a key';
      return;
    }
    const request = ++musicRequest;
    const url = wantedMusic;
    state.music = 'loading';
    loadMusic(url).then((loaded) => {
      if (request !== musicRequest) return;
      const source = audioContext.createBufferSource();
      source.buffer = loaded.buffer;
      source.loop = true;
      source.connect(audioContext.destination);
      source.start();
      musicSource = source;
      state.music = 'playing';
      state.musicFile = loaded.url;
    }).catch((error) => {
      musicBuffers.delete(url);
      if (request !== musicRequest) return;
      state.music = 'failed';
      report('The music could not be played (' + error.message + '); the game goes on without it.', true);
    });
  }

  function playMusic(path) {
    stopSource();
    wantedMusic = new URL(path, document.baseURI).href;
    startMusic();
  }

  function stopMusic() {
    ++musicRequest;
    wantedMusic = null;
    stopSource();
    state.music = 'off';
  }

  // ---- Storage and downloads ----------------------------------------------------------

  let storageFailing = false;

  function storageFailed(action, error) {
    ++state.storageFailures;
    storageFailing = true;
    const reason = error && error.message ? error.message : String(error);
    report('Browser storage failed while ' + action + ' the game\'s files (' + reason +
           '): settings and scores may not be kept after this page is closed.', true);
  }

  function storageSaved() {
    ++state.saves;
    if (storageFailing) {
      storageFailing = false;
      report('The game\'s files are saved in this browser again.', false);
    }
  }

  const downloadLinks = new Map();

  // An exported score table: its download starts at once (the key press that ended the
  // file name allows it), and a link to it stays below the screen.
  function offerDownload(name, bytes) {
    let link = downloadLinks.get(name);
    if (link) {
      URL.revokeObjectURL(link.href);
    } else {
      const item = document.createElement('li');
      link = document.createElement('a');
      item.appendChild(link);
      downloads.appendChild(item);
      downloadLinks.set(name, link);
    }
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = name;
    link.textContent = 'Download ' + name;
    link.click();
  }

  // ---- Recordings ---------------------------------------------------------------------

  // Every game played here is recorded as it goes; a recording chosen or dropped is kept in
  // this tab's session storage and replayed after a reload, in a program of its own.
  const replayKey = 'varnholt-replay';
  const maxReplayBytes = 3 * 1024 * 1024;  // what session storage holds, written as base64
  const saveRun = document.getElementById('save-run');
  const replayFile = document.getElementById('replay-file');
  let readRecording = null;

  // Taken when the page loads, so the program of a page that is being left cannot take a
  // recording meant for the next one.
  const pendingReplay = (() => {
    const stored = sessionStorage.getItem(replayKey);
    sessionStorage.removeItem(replayKey);
    try {
      return stored === null ? null : JSON.parse(stored);
    } catch {
      return null;
    }
  })();
  const replaying = pendingReplay ? pendingReplay.name : null;  // the recording replayed here
  if (replaying !== null) {
    report('Replaying ' + replaying + ': Esc ends the replay.', false);
  }

  function takeReplay() {
    if (!pendingReplay) return null;
    return Uint8Array.from(atob(pendingReplay.data), (c) => c.charCodeAt(0));
  }

  function offerRecording(read) {
    readRecording = read;
    saveRun.hidden = false;
  }

  saveRun.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([readRecording()], { type: 'application/octet-stream' }));
    const stamp = new Date().toISOString().slice(0, 16).replace(/[-:]/g, '').replace('T', '-');
    link.download = 'varnholt-' + stamp + '.rec';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  function replay(file) {
    if (!file) return;
    if (file.size > maxReplayBytes) {
      report(file.name + ' is too large to replay here (more than 3 MB).', true);
      return;
    }
    file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      let data = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        data += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      }
      sessionStorage.setItem(replayKey, JSON.stringify({ name: file.name, data: btoa(data) }));
      window.location.reload();
    }).catch((error) => report(file.name + ' could not be read: ' + error.message, true));
  }

  replayFile.addEventListener('change', () => replay(replayFile.files[0]));
  screen.addEventListener('dragover', (event) => event.preventDefault());
  screen.addEventListener('drop', (event) => {
    event.preventDefault();
    replay(event.dataTransfer.files[0]);
  });

  // The program's messages (how a replay ended, a recording refused) are shown.
  let programSpoke = false;
  function programSaid(text) {
    console.warn(text);
    if (!text.startsWith('varnholt: ')) return;
    programSpoke = true;
    report(text.slice(10).replace('/tmp/replay.rec', replaying || 'the recording'), false);
  }

  // ---- The end ------------------------------------------------------------------------

  function finish(message) {
    ended = true;
    stopMusic();
    screen.classList.add('ended');
    endedPanel.querySelector('p').textContent = message;
    endedPanel.hidden = false;
    document.getElementById('restart').focus({ preventScroll: true });
  }

  document.getElementById('restart').addEventListener('click', () => window.location.reload());

  function programEnded(code) {
    if (replaying === null) {
      finish('The game has ended.');
      return;
    }
    if (code === 0 && !programSpoke) {
      report('The replay of ' + replaying + ' came out as it was recorded.', false);
    }
    status.classList.toggle('failed', code !== 0);
    finish(code === 0 ? 'The replay has ended.'
      : code === 1 ? 'The replay left the recorded run.' : 'The recording could not be replayed.');
  }

  function programFailed(what) {
    finish('The game stopped with an error: ' + what);
  }

  // ---- Start --------------------------------------------------------------------------

  // Browsers load no WebAssembly into a page opened from a file: say how to serve it.
  function start() {
    fit();
    if (window.location.protocol === 'file:') {
      ended = true;
      screen.classList.add('ended');
      endedPanel.querySelector('p').textContent = 'This page has to be served over HTTP: ' +
        'run ./scripts/web.sh --serve in the game\'s source folder and open the address it ' +
        'prints, or serve this folder with any web server.';
      document.getElementById('restart').hidden = true;
      endedPanel.hidden = false;
      return;
    }
    const script = document.createElement('script');
    script.src = 'varnholt.js';
    script.onerror = () => programFailed('varnholt.js could not be loaded');
    document.body.appendChild(script);
  }

  return {
    state,
    start,
    present,
    takeKeyEvent: () => keyEvents.shift(),
    readGamepads,
    gamepadName,
    playMusic,
    stopMusic,
    storageFailed,
    storageSaved,
    offerDownload,
    programEnded,
    programFailed,
    takeReplay,
    offerRecording,
    programSaid,
    // What the grid shows, row by row (the text layer follows it within a moment).
    screenText: () => Array.from({ length: grid.drawn.length ? grid.rows : 0 }, (_, y) => rowText(y)),
    // The grid's cells in device pixels, for tests that look at its pixels.
    cellSize: () => ({ width: grid.cellWidth, height: grid.cellHeight }),
  };
})();

var Module = {
  page: varnholtPage,
  onAbort: (what) => varnholtPage.programFailed(what),
  print: (text) => console.log(text),
  printErr: (text) => varnholtPage.programSaid(text),
};

varnholtPage.start();
