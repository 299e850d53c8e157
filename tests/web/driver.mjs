// Drives the browser version in the system's headless Chromium like a player: launching
// the browser on a profile, real key taps and typed lines, and waits for what the screen
// shows. Used by the browser tests and by the browser benchmark.
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// Generous: a loaded CI machine may be slow to compile the program or to start a frame.
export const deadlineMs = 20000;
const tapMs = 80;

// The browser: $CHROMIUM, or the chromium found on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not in this directory
      }
    }
  }
  throw new Error('no chromium on PATH (install it with scripts/ensure-packages.sh web-test)');
}

// A headless browser with software rendering on the profile folder `profile`; `options`
// go to the browser context (viewport, deviceScaleFactor ...).
export async function launch(profile, options = {}) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: 1200, height: 960 },
    ...options,
  });
}

export const screenText = (page) => page.evaluate(() => varnholtPage.screenText().join('\n'));

// Waits until the screen's text matches `pattern`; on time-out the error shows the screen.
export async function waitForScreen(page, pattern, what) {
  try {
    await page.waitForFunction(
      (source) => new RegExp(source, 'm').test(varnholtPage.screenText().join('\n')),
      pattern.source, { timeout: deadlineMs, polling: 10 });
  } catch (error) {
    throw new Error(`waiting for ${what} (${pattern}): ${error.message}\nscreen:\n` +
                    await screenText(page));
  }
}

// Waits until the page has taken `count` more frames from the program and the grid shows
// the newest of them (the grid is drawn once per display frame, the program's frames come
// faster; a frame the same as the one shown needs no drawing).
export async function waitForFrames(page, count) {
  const start = await page.evaluate(() => varnholtPage.state.presentations);
  await page.waitForFunction((target) => varnholtPage.state.presentations >= target,
                             start + count, { timeout: deadlineMs, polling: 5 });
  const newest = await page.evaluate(() => varnholtPage.state.presentations);
  await page.waitForFunction((target) => varnholtPage.state.shown >= target,
                             newest, { timeout: deadlineMs, polling: 5 });
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The files in the site's storage and their sizes, as a page of it reads them.
export const storedFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opening = indexedDB.open('/varnholt');
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const files = {};
    const store = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA');
    store.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) {
        opening.result.close();
        resolve(files);
        return;
      }
      if (cursor.value.contents) files[cursor.key.replace('/varnholt/', '')] = cursor.value.contents.length;
      cursor.continue();
    };
  };
}));

// A person's tap: down, held briefly, up, and a moment before the next key, so a screen
// that acts once per press sees every key up between two taps.
export async function tap(page, key) {
  await page.keyboard.press(key, { delay: tapMs });
  await pause(tapMs);
}

export async function typeLine(page, text) {
  for (const ch of text) await tap(page, ch);
  await tap(page, 'Enter');
}

// The ship whose panel the menu highlights (its name in the panel's frame), or null when
// OPTIONS or EXIT is highlighted.
async function highlightedShip(page) {
  const match = /┤ (\w+) ├/.exec(await screenText(page));
  return match ? match[1] : null;
}

// Moves the menu's highlight down until `wanted` (a ship's name, or null for OPTIONS,
// which follows the last ship) is highlighted.
export async function highlight(page, wanted) {
  for (let step = 0; step < 6; ++step) {
    const now = await highlightedShip(page);
    if (now === wanted && (wanted !== null || step > 0)) return;
    await tap(page, 'ArrowDown');
    await page.waitForFunction((before) => {
      const match = /┤ (\w+) ├/.exec(varnholtPage.screenText().join('\n'));
      return (match ? match[1] : null) !== before;
    }, now, { timeout: deadlineMs, polling: 10 });
  }
  throw new Error(`the menu never highlighted ${wanted}:\n${await screenText(page)}`);
}

export const menuPattern = /<\[\|\]>[\s\S]*OPTIONS[\s\S]*EXIT[\s\S]*Use your UP\/DOWN keys, hit enter/;

export async function startUpToMenu(page) {
  await waitForScreen(page, /^hi!/, 'the start-up demonstration');
  await waitForScreen(page, /Press a key to go on \. \. \./, 'the pause after the demonstration');
  await tap(page, 'Space');
  await waitForScreen(page, menuPattern, 'the menu');
}

// From the menu into a game of the Nemo flown by `callSign`.
export async function startGame(page, callSign) {
  await highlight(page, 'Nemo');
  await tap(page, 'Enter');
  await waitForScreen(page, /Call Sign/, 'the call sign prompt');
  await typeLine(page, callSign);
  await waitForScreen(page, new RegExp(`Welcome, ${callSign}`), 'the greeting');
  await waitForScreen(page, new RegExp(`Score:.*${callSign}[\\s\\S]*fps`), 'the game with its status bar');
}

// From the menu into the high-score browser.
export async function openHighScores(page) {
  await highlight(page, 'Nemo');
  await highlight(page, null);
  await tap(page, 'Enter');
  await waitForScreen(page, /Options[\s\S]*<HighScores>/, 'the options screen');
  await tap(page, 'Enter');
  await waitForScreen(page, /SCORES[\s\S]*BACK/, 'the high-score browser');
}
