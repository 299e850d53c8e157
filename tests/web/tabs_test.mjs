// Two pages of one browser profile playing at once: the games finished in either are kept,
// and a table exported in one survives the other's saves.
//
// Environment: VARNHOLT_WEB_DIST (default dist/web), CHROMIUM (the browser).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  deadlineMs, launch, menuPattern, openHighScores, pause, startGame, startUpToMenu, storedFiles,
  tap, typeLine, waitForScreen,
} from './driver.mjs';
import { serveFolder } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.VARNHOLT_WEB_DIST || resolve(here, '../../dist/web');

// A game flown by `callSign` and left with Esc; the game over table must list `listed`.
async function playAndLeave(page, callSign, listed) {
  await startGame(page, callSign);
  await tap(page, 'Escape');
  await waitForScreen(page, /TOP 20 SCORES[\s\S]*Press a key to go on/, 'the game over table');
  const table = (await page.evaluate(() => varnholtPage.screenText())).join('\n');
  for (const name of listed) assert.match(table, new RegExp(`\\b${name}\\s+Nemo`), `${name} is not in the table`);
  await tap(page, 'Space');
  await waitForScreen(page, menuPattern, 'the menu after the game');
}

describe('two pages of one browser', () => {
  let server;
  let profile;
  let context;
  let first;
  let second;

  before(async () => {
    server = await serveFolder(dist);
    profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
    context = await launch(profile);
    first = context.pages()[0] || await context.newPage();
    second = await context.newPage();
    // Both start from the same stored folder, before either has played.
    await first.goto(server.url);
    await second.goto(server.url);
    await startUpToMenu(first);
    await startUpToMenu(second);
  });

  after(async () => {
    if (context) await context.close();
    if (server) await server.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  test('a game over adds to the table as stored then, whichever page played before', async () => {
    await playAndLeave(first, 'Ann', ['Ann']);
    await playAndLeave(second, 'Bob', ['Ann', 'Bob']);
    await playAndLeave(first, 'Cyd', ['Ann', 'Bob', 'Cyd']);
    // Three records of 52 bytes.
    assert.equal((await storedFiles(first))['scores.bin'], 3 * 52);
  });

  test('a table exported in one page survives the other page\'s saves', async () => {
    await openHighScores(first);
    await tap(first, 's');
    await waitForScreen(first, /How many records would you like to save\?/, 'the export count');
    await typeLine(first, '3');
    await waitForScreen(first, /File name to use/, 'the export file name');
    await typeLine(first, 'all');
    await waitForScreen(first, /records? written[\s\S]*Press a key to go on/, 'the export');
    for (const start = Date.now(); !(await storedFiles(first))['all.txt'];) {
      assert.ok(Date.now() - start < deadlineMs, 'the export was never stored');
      await pause(50);
    }

    await playAndLeave(second, 'Dee', ['Ann', 'Bob', 'Cyd', 'Dee']);
    const files = await storedFiles(second);
    assert.ok(files['all.txt'] > 0, `the export is gone: ${JSON.stringify(files)}`);
    assert.equal(files['scores.bin'], 4 * 52);
  });
});
