// Recorded games in the browser version: a game recorded in a Linux terminal replays in the
// page to its recorded end, and a game played in the page is saved as a recording that
// replays there to the same game.
//
// Environment: as browser_test.mjs (VARNHOLT_WEB_DIST, CHROMIUM).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { deadlineMs, launch, startGame, startUpToMenu, tap, waitForScreen } from './driver.mjs';
import { serveFolder } from './static_server.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const dist = process.env.VARNHOLT_WEB_DIST || join(repo, 'dist/web');
// A replay keeps the recorded pace: the terminal game below takes about 35 s.
const replayMs = 90000;

async function withPage(run) {
  const server = await serveFolder(dist);
  const profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
  const context = await launch(profile, { acceptDownloads: true });
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.goto(server.url);
    await run(page, profile);
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Chooses `file` in the page's picker, waits for the replay to end by itself, and returns
// what the page then says of it.
async function replayToItsEnd(page, file, finalTable) {
  await page.setInputFiles('#replay-file', file);
  await page.locator('#status', { hasText: 'Replaying' }).waitFor({ timeout: deadlineMs });
  await waitForScreen(page, /^hi!/, 'the replayed start-up');
  await page.waitForFunction((source) => new RegExp(source).test(varnholtPage.screenText().join('\n')),
                             finalTable.source, { timeout: replayMs, polling: 20 });
  await page.locator('#ended', { hasText: 'The replay has ended.' }).waitFor({ timeout: replayMs });
  return page.locator('#status').innerText();
}

describe('recorded games in the browser', () => {
  test('a game recorded in a terminal replays to its recorded game over', async () => {
    await withPage(async (page) => {
      const said = await replayToItsEnd(
        page, join(repo, 'tests/recordings/random-call-sign-cheat-escape.rec'),
        /TOP 20 SCORES[\s\S]*Orixi\s+Valkyrie\s+148455\s+26 s/);
      assert.match(said, /came out as it was recorded/);
    });
  });

  test('a game played in the page is saved as a recording that replays to the same game', async () => {
    await withPage(async (page, profile) => {
      await startUpToMenu(page);
      await startGame(page, 'Webby');
      await tap(page, 'Escape');
      await waitForScreen(page, /TOP 20 SCORES[\s\S]*Webby\s+Nemo\s+\d+\s+\d+ s/, 'the game over table');
      const [download] = await Promise.all([
        page.waitForEvent('download', { timeout: deadlineMs }),
        page.click('#save-run'),
      ]);
      const saved = join(profile, 'saved.rec');
      await download.saveAs(saved);
      assert.match(readFileSync(saved).subarray(0, 30).toString('latin1'),
                   /^varnholt recording 1\nprogram /);
      // Saved while the program still runs: the recording ends there, after the table.
      const said = await replayToItsEnd(page, saved, /TOP 20 SCORES[\s\S]*Webby\s+Nemo\s+\d+\s+\d+ s/);
      assert.match(said, /where its run was cut short/);
    });
  });
});
