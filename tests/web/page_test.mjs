// The page as the player sees it, with a known frame in place of the program
// (fixtures/test_card.js): screenshots checked cell by cell for ink and the console
// palette's colours, the layout at the window sizes people use, and the page opened from
// disk.
//
// Environment: VARNHOLT_WEB_DIST (default dist/web), CHROMIUM (the browser).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { deadlineMs, launch } from './driver.mjs';
import { serveFolder } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const dist = process.env.VARNHOLT_WEB_DIST || resolve(here, '../../dist/web');
const testCard = join(here, 'fixtures/test_card.js');

// The classic console colours by attribute nibble, as the player's console shows them.
const palette = [
  [0, 0, 0], [0, 0, 128], [0, 128, 0], [0, 128, 128],
  [128, 0, 0], [128, 0, 128], [128, 128, 0], [192, 192, 192],
  [128, 128, 128], [0, 0, 255], [0, 255, 0], [0, 255, 255],
  [255, 0, 0], [255, 0, 255], [255, 255, 0], [255, 255, 255],
];

// Runs `run(page, context)` on the page served from dist/web with the test card in place of
// the program, in a browser of its own with `options` (viewport, deviceScaleFactor).
async function withTestCard(options, run) {
  const server = await serveFolder(dist);
  const profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
  const context = await launch(profile, options);
  try {
    const page = context.pages()[0] || await context.newPage();
    await page.route('**/varnholt.js', (route) => route.fulfill({ path: testCard }));
    await page.goto(server.url);
    await page.waitForFunction(() => varnholtPage.state.drawings > 0 &&
                               varnholtPage.screenText().length === 40, null, { timeout: deadlineMs });
    await run(page, context);
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Checks a screenshot of the grid (PNG, device pixels) against the frame `cells`, cell by
// cell, in a page of its own that decodes it. Returns what is wrong, one line per cell.
async function checkCells(context, png, cells, cellWidth, cellHeight) {
  const checker = await context.newPage();
  try {
    return await checker.evaluate(async ({ base64, cells, cellWidth, cellHeight, palette }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const image = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const tolerance = 24;
      // How far a pixel is from the background towards the foreground (0 the background, 1
      // the foreground), or null when it is no mix of the two: an anti-aliased edge mixes
      // the cell's own two colours and nothing else.
      const mixOf = (p, fg, bg) => {
        let axis = 0;
        for (let c = 1; c < 3; ++c) if (Math.abs(fg[c] - bg[c]) > Math.abs(fg[axis] - bg[axis])) axis = c;
        const t = (p[axis] - bg[axis]) / (fg[axis] - bg[axis]);
        if (t < -0.1 || t > 1.1) return null;
        return bg.every((value, c) => Math.abs(p[c] - (value + t * (fg[c] - value))) <= tolerance) ? t : null;
      };
      const problems = [];
      const columns = 80;
      for (let y = 0; y < 40; ++y) {
        for (let x = 0; x < columns; ++x) {
          const i = (y * columns + x) * 2;
          const glyph = String.fromCodePoint(cells[i]);
          const fg = palette[cells[i + 1] & 15];
          const bg = palette[cells[i + 1] >> 4];
          let ink = 0;
          let paper = 0;
          let edge = 0;
          let foreign = 0;
          for (let py = y * cellHeight; py < (y + 1) * cellHeight; ++py) {
            for (let px = x * cellWidth; px < (x + 1) * cellWidth; ++px) {
              const at = (py * bitmap.width + px) * 4;
              const t = mixOf([image[at], image[at + 1], image[at + 2]], fg, bg);
              if (t === null) ++foreign;
              else if (t >= 0.9) ++ink;
              else if (t >= 0.4) ++edge;
              else if (t <= 0.1) ++paper;
            }
          }
          const area = cellWidth * cellHeight;
          const wrong = [];
          if (glyph === ' ') {
            if (paper !== area) wrong.push(`background in ${paper} of ${area} pixels`);
          } else if (glyph === '█') {
            if (ink !== area) wrong.push(`ink in ${ink} of ${area} pixels`);
          } else {
            // A stroke thinner than a pixel shows as a line of pixels most of the way to the ink.
            if (glyph === '_' ? ink < cellWidth : ink + edge === 0) wrong.push(`ink in ${ink + edge} pixels`);
            if (paper < area / 4) wrong.push(`background in ${paper} of ${area} pixels`);
          }
          if (foreign > 0) wrong.push(`${foreign} pixels of other colours`);
          if (wrong.length > 0) {
            problems.push(`cell (${x}, ${y}) '${glyph}' colours ${cells[i + 1] & 15} on ${cells[i + 1] >> 4}: ` +
                          wrong.join(', '));
          }
        }
      }
      return problems;
    }, { base64: png.toString('base64'), cells, cellWidth, cellHeight, palette });
  } finally {
    await checker.close();
  }
}

describe('the grid in pixels', () => {
  const windows = [
    { width: 800, height: 600, deviceScaleFactor: 1 },
    { width: 1366, height: 768, deviceScaleFactor: 1 },
    { width: 1920, height: 1080, deviceScaleFactor: 2 },
  ];
  for (const { width, height, deviceScaleFactor } of windows) {
    test(`every glyph is inked in its cell in the palette's colours at ${width}x${height}, ` +
         `${deviceScaleFactor} device pixels a pixel`, async () => {
      await withTestCard({ viewport: { width, height }, deviceScaleFactor }, async (page, context) => {
        const cell = await page.evaluate(() => varnholtPage.cellSize());
        const box = await page.locator('#grid').boundingBox();
        assert.equal(box.width * deviceScaleFactor, 80 * cell.width, 'the canvas is resampled');
        const png = await page.screenshot({ clip: box, scale: 'device' });
        const cells = await page.evaluate(() => Array.from(window.testCard.cells));
        const problems = await checkCells(context, png, cells, cell.width, cell.height);
        assert.deepEqual(problems.slice(0, 12), [], `${problems.length} cells are wrong`);
      });
    });
  }
});

describe('the screen\'s text', () => {
  test('is in the page as its rows, and selecting it shows and copies them', async () => {
    await withTestCard({}, async (page) => {
      const shown = await page.evaluate(() => varnholtPage.screenText());
      assert.equal(shown.length, 40);
      await page.waitForFunction((rows) => [...document.querySelectorAll('#text .row')]
        .map((row) => row.textContent).join('\n') === rows.join('\n'), shown, { timeout: deadlineMs });
      const selected = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('text'));
        document.getSelection().addRange(range);
        return document.getSelection().toString();
      });
      assert.equal(selected.trimEnd(), shown.join('\n').trimEnd());
      // The selection is drawn over the grid.
      await page.waitForFunction(() => document.getElementById('screen').classList.contains('selecting'),
                                 null, { timeout: deadlineMs });
    });
  });
});

describe('the page in the window', () => {
  test('the grid and the notices are in view with nothing to scroll, down to the smallest grid', async () => {
    const sizes = [
      { width: 800, height: 600, fits: true },
      { width: 1280, height: 1024, fits: true },
      { width: 1366, height: 768, fits: true },
      { width: 1440, height: 900, fits: true },
      { width: 1920, height: 1080, fits: true },
      { width: 2560, height: 1440, fits: true },
      { width: 640, height: 400, fits: false },
    ];
    await withTestCard({}, async (page) => {
      // The page's longest notice and a few exported files.
      await page.evaluate(() => {
        varnholtPage.storageFailed('saving', new Error('The quota has been exceeded.'));
        for (const name of ['best.txt', 'top ten.txt', 'everything.txt']) {
          varnholtPage.offerDownload(name, new TextEncoder().encode('x'));
        }
      });
      const failures = [];
      for (const { width, height, fits } of sizes) {
        await page.setViewportSize({ width, height });
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const seen = await page.evaluate(() => {
          const page = document.scrollingElement;
          const inView = (element) => {
            const r = element.getBoundingClientRect();
            return r.width > 0 && r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight;
          };
          const grid = document.getElementById('grid').getBoundingClientRect();
          return {
            scrolls: page.scrollHeight > page.clientHeight || page.scrollWidth > page.clientWidth,
            inView: ['grid', 'status', 'downloads'].every((id) => inView(document.getElementById(id))) &&
              [...document.querySelectorAll('#downloads a')].every(inView),
            share: Math.max(grid.width / innerWidth, grid.height / innerHeight),
            tooSmall: !document.getElementById('too-small').hidden,
            message: document.getElementById('too-small').textContent,
          };
        });
        const wanted = fits ? { scrolls: false, inView: true, tooSmall: false }
          : { tooSmall: true };
        const got = fits ? { scrolls: seen.scrolls, inView: seen.inView, tooSmall: seen.tooSmall }
          : { tooSmall: seen.tooSmall };
        try {
          assert.deepEqual(got, wanted);
          if (fits) assert.ok(seen.share >= 0.75, `the grid fills ${seen.share} of the window`);
          else assert.match(seen.message, /too small.*at least \d+ × \d+/);
        } catch (error) {
          failures.push(`${width}x${height}: ${error.message}`);
        }
      }
      assert.deepEqual(failures, []);
    });
  });

  test('opened from disk, the page says how to serve it', async () => {
    const profile = mkdtempSync(join(tmpdir(), 'varnholt-chromium-'));
    const context = await launch(profile);
    try {
      const page = context.pages()[0] || await context.newPage();
      await page.goto(pathToFileURL(join(dist, 'index.html')).href);
      await page.locator('#ended', { hasText: 'scripts/web.sh --serve' }).waitFor({ timeout: deadlineMs });
    } finally {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
