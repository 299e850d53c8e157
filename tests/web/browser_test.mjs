// The browser version end to end: dist/web served on 127.0.0.1 and played in the system's
// headless Chromium with real key down and key up events, checked by the screen's text.
//
// Environment: VARNHOLT_WEB_DIST (default dist/web), VARNHOLT_WEB_SCREENSHOTS (where the
// menu and gameplay screenshots go; default build-web/screenshots), CHROMIUM (the browser;
// default the chromium found on PATH).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  deadlineMs, launch, menuPattern, openHighScores, screenText, startGame, startUpToMenu,
  pause, storedFiles, tap, typeLine, waitForFrames, waitForScreen,
} from './driver.mjs';
import { serveFolder } from './static_server.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const dist = process.env.VARNHOLT_WEB_DIST || join(repo, 'dist/web');
const screenshots = process.env.VARNHOLT_WEB_SCREENSHOTS || join(repo, 'build-web/screenshots');
const testGamepad = join(repo, 'tests/web/fixtures/test_gamepad.js');

// The column of the Nemo's lowest line, or -1 while it is not on screen.
async function shipColumn(page) {
  const rows = await page.evaluate(() => varnholtPage.screenText());
  for (const row of rows.slice(0, -2)) {
    const x = row.indexOf('<[^]>');
    if (x >= 0) return x;
  }
  return -1;
}

describe('the browser version', () => {
  let server;
  let profile;
  let context;
  let page;
  const pageErrors = [];

  before(async () => {
    mkdirSync(screenshots, { recursive: true });
    server = await serveFolder(dist);
    profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
    context = await launch(profile);
    page = context.pages()[0] || await context.newPage();
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(server.url);
  });

  after(async () => {
    if (context) await context.close();
    if (server) await server.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  test('starts with the demonstration and shows the menu with its panels and music', async () => {
    await startUpToMenu(page);
    const text = await screenText(page);
    for (const panel of ['Valkyrie', 'OPTIONS', 'EXIT']) assert.match(text, new RegExp(panel));
    // The ship panels below the highlighted one show their ships.
    assert.match(text, /<\[\|_\|\]>/);
    assert.match(text, /<\[\^\]>/);
    await page.waitForFunction(() => varnholtPage.state.music === 'playing', null,
                               { timeout: deadlineMs });
    // From the compressed copy, which this browser decodes.
    assert.match(await page.evaluate(() => varnholtPage.state.musicFile), /\/Sound\/VozaderavMain\.opus$/);
    await page.screenshot({ path: join(screenshots, 'menu.png') });

    // The menu waits for a key: the program keeps handing over the same frame, and the page
    // draws none of them.
    await waitForFrames(page, 3);
    const before = await page.evaluate(() => ({ ...varnholtPage.state }));
    await pause(500);
    const still = await page.evaluate(() => ({ ...varnholtPage.state }));
    assert.ok(still.presentations - before.presentations >= 20,
              `${still.presentations - before.presentations} frames handed over in 0.5 s`);
    assert.equal(still.drawings, before.drawings, 'the unchanged menu was drawn again');
  });

  test('starts a game with a typed call sign and flies the ship with a held arrow', async () => {
    await startGame(page, 'Zed');
    await page.waitForFunction(() => varnholtPage.screenText().some((r) => r.includes('<[^]>')),
                               null, { timeout: deadlineMs, polling: 10 });

    // Fly away from the nearer edge, so the ship is not stopped by the window frame.
    const start = await shipColumn(page);
    const key = start >= 40 ? 'ArrowLeft' : 'ArrowRight';
    const sign = key === 'ArrowLeft' ? -1 : 1;
    const framesBefore = await page.evaluate(() => varnholtPage.state.presentations);
    await page.keyboard.down(key);
    const pressedAt = Date.now();
    // The key is held for the 0.4 s being measured.
    await new Promise((resolve) => setTimeout(resolve, 400));
    const atRelease = await shipColumn(page);
    await page.keyboard.up(key);
    const heldMs = Date.now() - pressedAt;
    const frames = await page.evaluate(() => varnholtPage.state.presentations) - framesBefore;
    const moved = (atRelease - start) * sign;
    assert.ok(moved >= 25, `the ship moved ${moved} cells in 0.4 s (from ${start} to ${atRelease})`);

    // Released: after the frame that was under way, the ship stays where it is.
    await waitForFrames(page, 3);
    const settled = await shipColumn(page);
    await waitForFrames(page, 30);
    assert.equal(await shipColumn(page), settled, 'the ship keeps moving after the key is up');
    assert.ok(Math.abs(settled - atRelease) <= 3, `the ship drifted from ${atRelease} to ${settled}`);

    // Focus lost while an arrow is held: its key-up never arrives, and the ship stops all
    // the same.
    const back = key === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
    await page.keyboard.down(back);
    await page.waitForFunction((from) => varnholtPage.screenText().slice(0, -2)
      .some((row) => row.includes('<[^]>') && Math.abs(row.indexOf('<[^]>') - from) >= 3),
    settled, { timeout: deadlineMs, polling: 5 });
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitForFrames(page, 3);
    const afterBlur = await shipColumn(page);
    await waitForFrames(page, 30);
    assert.equal(await shipColumn(page), afterBlur, 'the ship keeps moving after the focus is lost');
    await page.keyboard.up(back);

    const status = (await page.evaluate(() => varnholtPage.screenText())).at(-1);
    const fps = /(\d+) fps/.exec(status);
    assert.ok(fps, `no frame rate in the status bar: ${status}`);
    console.log(`frame rate shown in play: ${fps[1]} fps; while the arrow was held ` +
                `${heldMs} ms: ${frames} frames drawn ` +
                `(${Math.round(frames * 1000 / heldMs)} per second), the ship moved ${moved} cells`);
    await page.screenshot({ path: join(screenshots, 'gameplay.png') });
  });

  test('Esc ends the game with the top 20 and the files are saved to browser storage', async () => {
    const savesBefore = await page.evaluate(() => varnholtPage.state.saves);
    await tap(page, 'Escape');
    await waitForScreen(page, /TOP 20 SCORES[\s\S]*Zed\s+Nemo[\s\S]*Press a key to go on/,
                        'the game over table');
    await page.waitForFunction((before) => varnholtPage.state.saves > before, savesBefore,
                               { timeout: deadlineMs });
    await tap(page, 'Space');
    await waitForScreen(page, menuPattern, 'the menu after the game');
    assert.equal(await page.evaluate(() => varnholtPage.state.storageFailures), 0);
  });

  test('after a reload the high-score table still holds the game, and exports it', async () => {
    await page.reload();
    await startUpToMenu(page);
    await openHighScores(page);
    await waitForScreen(page, /SCORES[\s\S]*1\.\s+Zed\s+Nemo/, 'the high-score browser');

    await tap(page, 's');
    await waitForScreen(page, /How many records would you like to save\?/, 'the export count');
    await typeLine(page, '1');
    await waitForScreen(page, /File name to use/, 'the export file name');
    // The download starts at once, and the link to it stays.
    const download = page.waitForEvent('download', { timeout: deadlineMs });
    await typeLine(page, 'best');
    await waitForScreen(page, /record written[\s\S]*Press a key to go on/, 'the export');
    assert.equal((await download).suggestedFilename(), 'best.txt');
    const link = page.locator('#downloads a', { hasText: 'best.txt' });
    await link.waitFor({ timeout: deadlineMs });
    const exported = await link.evaluate((a) => fetch(a.href).then((r) => r.text()));
    assert.match(exported, /^Zed\tNemo\t/m);
    await tap(page, 'Space');
  });

  test('the sound entry of the options screen stops and restarts the music', async () => {
    await waitForScreen(page, /BACK\s+<Scores 9-1>\s+Scores 1-9\s+Name A-Z\s+Name Z-A/, 'the browser again');
    await tap(page, 'Escape');
    await waitForScreen(page, /<HighScores>/, 'the options screen');
    // The help screen names the page's keys; the keypad fires whatever NumLock says.
    await tap(page, 'i');
    await waitForScreen(page, /Keyboard input: browser keys\s*\n.*Keypad keys: fire with NumLock on or off/,
                        'the help screen');
    await tap(page, 'Space');
    await waitForScreen(page, /<Readme\/Help>/, 'the options screen');
    await tap(page, 'ArrowUp');
    await tap(page, 'ArrowUp');
    await waitForScreen(page, /<Sound>/, 'the sound entry');
    await tap(page, 'Enter');
    await page.waitForFunction(() => varnholtPage.state.music === 'off', null,
                               { timeout: deadlineMs });
    await tap(page, 'Enter');
    await page.waitForFunction(() => varnholtPage.state.music === 'playing', null,
                               { timeout: deadlineMs });
  });

  test('leaving from the menu ends the program and the page offers a new start', async () => {
    await tap(page, 'ArrowDown');
    await tap(page, 'ArrowDown');
    await tap(page, 'ArrowDown');
    await waitForScreen(page, /<Back>/, 'the back entry');
    await tap(page, 'Enter');
    await waitForScreen(page, menuPattern, 'the menu');

    // The cheat keys are the game's alone; the function keys it does not use stay the
    // browser's.
    await page.evaluate(() => {
      window.prevented = {};
      window.addEventListener('keydown', (e) => { window.prevented[e.code] = e.defaultPrevented; });
    });
    for (const key of ['F1', 'F2', 'F3', 'F12']) await tap(page, key);
    assert.deepEqual(await page.evaluate(() => window.prevented),
                     { F1: true, F2: true, F3: true, F12: false });

    await tap(page, 'Escape');
    const restart = page.getByRole('button', { name: 'Start again' });
    await restart.waitFor({ timeout: deadlineMs });
    assert.match(await page.locator('#ended').innerText(), /The game has ended\./);
    // The focused button is in view already: nothing scrolls to it.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    await restart.click();
    await waitForScreen(page, /Press a key to go on/, 'the demonstration of the new start');
    assert.deepEqual(pageErrors, []);
  });
});

// Opens dist/web in a browser of its own, with `prepare(page)` run before the page loads.
async function withFreshPage(prepare, run) {
  const server = await serveFolder(dist);
  const profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
  const context = await launch(profile);
  try {
    const page = context.pages()[0] || await context.newPage();
    await prepare(page);
    await page.goto(server.url);
    await run(page);
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

describe('what the page gets over', () => {
  test('a browser without storage is told so and the game still starts', async () => {
    await withFreshPage(
      (page) => page.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined });
      }),
      async (page) => {
        await page.locator('#status.failed', { hasText: 'Browser storage failed while opening' })
          .waitFor({ timeout: deadlineMs });
        await startUpToMenu(page);
      });
  });

  test('music the browser cannot decode is played from the WAV', async () => {
    await withFreshPage(
      (page) => page.addInitScript(() => {
        const decode = BaseAudioContext.prototype.decodeAudioData;
        BaseAudioContext.prototype.decodeAudioData = function (bytes, ...rest) {
          const ogg = new TextDecoder().decode(new Uint8Array(bytes, 0, 4)) === 'OggS';
          if (ogg) return Promise.reject(new DOMException('Unable to decode audio data', 'EncodingError'));
          return decode.call(this, bytes, ...rest);
        };
      }),
      async (page) => {
        await startUpToMenu(page);
        await page.waitForFunction(() => varnholtPage.state.music === 'playing', null,
                                   { timeout: deadlineMs });
        assert.match(await page.evaluate(() => varnholtPage.state.musicFile), /\/Sound\/VozaderavMain\.wav$/);
      });
  });

  test('a save that fails is reported, and what it missed is stored by the next', async () => {
    await withFreshPage(async () => {}, async (page) => {
      await waitForScreen(page, /Press a key to go on/, 'the demonstration');
      // Storage refuses every write for a while; the menu's arrival writes the ship file.
      await page.evaluate(() => {
        window.put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = () => {
          throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        };
      });
      await tap(page, 'Space');
      await waitForScreen(page, menuPattern, 'the menu');
      await page.locator('#status.failed', { hasText: 'failed while saving' })
        .waitFor({ timeout: deadlineMs });
      assert.equal((await storedFiles(page))['ships1.txt'], undefined);

      // Storage works again: the launch's settings save stores the ship file with them.
      await page.evaluate(() => { IDBObjectStore.prototype.put = window.put; });
      await startGame(page, 'Eve');
      await page.locator('#status', { hasText: 'saved in this browser again' })
        .waitFor({ timeout: deadlineMs });
      const files = await storedFiles(page);
      assert.ok(files['ships1.txt'] > 0 && files['Settings.txt'] > 0, JSON.stringify(files));
    });
  });
});

describe('a gamepad', () => {
  // Standard-mapping button indexes.
  const [A, B, back, down, left, right] = [0, 1, 8, 13, 14, 15];

  test('a standard pad starts the game, chooses a ship, flies, fires and leaves', async () => {
    await withFreshPage((page) => page.addInitScript({ path: testGamepad }), async (page) => {
      const hold = (button, held) => page.evaluate(([b, h]) => window.testGamepad.hold(b, h), [button, held]);
      const press = async (button) => {
        await hold(button, true);
        await pause(80);
        await hold(button, false);
        await pause(80);
      };

      await waitForScreen(page, /Press a key to go on \. \. \./, 'the pause after the demonstration');
      await press(A);
      await waitForScreen(page, menuPattern, 'the menu');
      for (let step = 0; step < 4 && !/┤ Nemo ├/.test(await screenText(page)); ++step) {
        await press(down);
        await pause(100);
      }
      await waitForScreen(page, /┤ Nemo ├/, 'the Nemo highlighted with the d-pad');
      await press(A);
      await waitForScreen(page, /Call Sign/, 'the call sign prompt');
      await press(A);  // an empty call sign: the game draws one
      await waitForScreen(page, /Score:[\s\S]*fps/, 'the game with its status bar');
      await page.waitForFunction(() => varnholtPage.screenText().some((r) => r.includes('<[^]>')),
                                 null, { timeout: deadlineMs, polling: 10 });

      // A held d-pad direction flies the ship, away from the nearer edge.
      const start = await shipColumn(page);
      const sign = start >= 40 ? -1 : 1;
      await hold(sign < 0 ? left : right, true);
      await pause(400);
      const moved = (await shipColumn(page) - start) * sign;
      await hold(sign < 0 ? left : right, false);
      assert.ok(moved >= 10, `the ship moved ${moved} cells in 0.4 s of held d-pad`);

      // A held fires the main gun: bullets stand in a column above the muzzle.
      await hold(A, true);
      await page.waitForFunction(() => {
        const rows = varnholtPage.screenText().slice(0, -2);
        const y = rows.findIndex((row) => row.includes('<[^]>'));
        if (y < 0) return false;
        const muzzle = rows[y].indexOf('<[^]>') + 2;
        return rows.slice(0, y).filter((row) => row[muzzle] === '·').length >= 3;
      }, null, { timeout: deadlineMs, polling: 10 });
      await hold(A, false);

      await press(back);
      await waitForScreen(page, /TOP 20 SCORES[\s\S]*Press a key to go on/, 'the game over table');
      await press(A);
      await waitForScreen(page, menuPattern, 'the menu after the game');
      await pause(300);
      await press(B);  // the menu's Esc: the program ends
      await page.getByRole('button', { name: 'Start again' }).waitFor({ timeout: deadlineMs });
    });
  });
});
