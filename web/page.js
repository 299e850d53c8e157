// The page side of the browser backend: draws the console frames the program hands over,
// queues key events for it, plays the music, and reports storage, downloads and the end.
'use strict';

const varnholtPage = (() => {
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const status = document.getElementById('status');
  const downloads = document.getElementById('downloads');
  const endedPanel = document.getElementById('ended');
  const rowHeightEm = 1.1640625;  // the console font's ascent plus descent
  const cellWidthEm = 0.6020508;  // its advance width
  const maxQueuedEvents = 1000;

  const rows = [];
  let previous = new Uint32Array(0);
  const keyEvents = [];
  let ended = false;

  const state = {
    presentations: 0,
    saves: 0,
    storageFailures: 0,
    music: 'off',  // off, waiting for a key, loading, playing, failed
  };

  function report(text, failed) {
    status.textContent = text;
    status.classList.toggle('failed', failed);
  }

  // ---- Screen -------------------------------------------------------------------------

  function rowElement(y) {
    while (rows.length <= y) {
      const row = document.createElement('div');
      row.className = 'row';
      screen.insertBefore(row, cursor);
      rows.push(row);
    }
    return rows[y];
  }

  // Rebuilds one row as runs of equal attributes; cells alternate character and attribute.
  function drawRow(row, cells, start, columns) {
    const fragment = document.createDocumentFragment();
    let x = 0;
    while (x < columns) {
      const attr = cells[start + x * 2 + 1] & 0xff;
      const text = [];
      while (x < columns && (cells[start + x * 2 + 1] & 0xff) === attr) {
        text.push(String.fromCodePoint(cells[start + x * 2]));
        ++x;
      }
      const span = document.createElement('span');
      span.className = 'f' + (attr & 15) + ' b' + (attr >> 4);
      span.textContent = text.join('');
      fragment.appendChild(span);
    }
    row.replaceChildren(fragment);
  }

  function rowChanged(cells, start, length) {
    if (previous.length !== cells.length) return true;
    for (let i = start; i < start + length; ++i) {
      if (previous[i] !== cells[i]) return true;
    }
    return false;
  }

  function present(cells, columns, rowCount, cursorX, cursorY, cursorVisible) {
    const rowLength = columns * 2;
    for (let y = 0; y < rowCount; ++y) {
      const start = y * rowLength;
      if (rowChanged(cells, start, rowLength)) drawRow(rowElement(y), cells, start, columns);
    }
    while (rows.length > rowCount) rows.pop().remove();
    previous = cells.slice();
    cursor.hidden = !cursorVisible;
    if (cursorVisible) {
      cursor.style.left = cursorX + 'ch';
      cursor.style.top = (cursorY * rowHeightEm + 0.9) + 'em';
    }
    ++state.presentations;
  }

  // The largest whole font size at which the 80 x 40 grid fits the window.
  function fit() {
    const width = window.innerWidth - 24;
    const height = window.innerHeight - 96;
    const size = Math.floor(Math.min(width / (80 * cellWidthEm), height / (40 * rowHeightEm)));
    screen.style.fontSize = Math.max(8, size) + 'px';
  }

  // ---- Keys ---------------------------------------------------------------------------

  // Keys left to the browser: shortcuts with Ctrl or Meta (not AltGr, which is Ctrl+Alt)
  // and the function keys the game has no use for. Everything else, F1-F3, the arrows,
  // Space and Backspace included, goes to the game alone.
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
      audioContext = new Context();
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

  function loadMusic(url) {
    if (!musicBuffers.has(url)) {
      musicBuffers.set(url, fetch(url).then((response) => {
        if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then((bytes) => audioContext.decodeAudioData(bytes)));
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
    loadMusic(url).then((buffer) => {
      if (request !== musicRequest) return;
      const source = audioContext.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(audioContext.destination);
      source.start();
      musicSource = source;
      state.music = 'playing';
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

  const downloadUrls = new Map();

  // An exported score table: offered as a file to save, next to its copy in storage.
  function offerDownload(name, bytes) {
    if (downloadUrls.has(name)) URL.revokeObjectURL(downloadUrls.get(name).href);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    let link = downloadUrls.get(name);
    if (!link) {
      const item = document.createElement('li');
      link = document.createElement('a');
      item.appendChild(link);
      downloads.appendChild(item);
      downloadUrls.set(name, link);
    }
    link.href = url;
    link.download = name;
    link.textContent = 'Download ' + name;
  }

  // ---- The end ------------------------------------------------------------------------

  function finish(message) {
    ended = true;
    stopMusic();
    screen.classList.add('ended');
    endedPanel.querySelector('p').textContent = message;
    endedPanel.hidden = false;
    document.getElementById('restart').focus();
  }

  document.getElementById('restart').addEventListener('click', () => window.location.reload());

  function programEnded() {
    finish('The game has ended.');
  }

  function programFailed(what) {
    finish('The game stopped with an error: ' + what);
  }

  window.addEventListener('resize', fit);
  fit();

  return {
    state,
    present,
    takeKeyEvent: () => keyEvents.shift(),
    playMusic,
    stopMusic,
    storageFailed,
    storageSaved,
    offerDownload,
    programEnded,
    programFailed,
    screenText: () => rows.map((row) => row.textContent),
  };
})();

var Module = {
  page: varnholtPage,
  onAbort: (what) => varnholtPage.programFailed(what),
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
