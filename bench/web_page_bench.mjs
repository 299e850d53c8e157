// What the browser version costs: the CPU time of the whole headless browser (every
// Chromium process, from /proc) over 8 s of a page that changes one character every frame
// (the floor: what any animated page costs here), of that page with the music playing, a
// gamepad listener and the game's scripted keys, then of the game's menu and of a scripted
// game, in the same browser; the bytes of the first screen gzipped; and how long after the
// first key the music plays over a 10 Mbit/s link.
//
// Usage: node bench/web_page_bench.mjs [dist folder ...]   (default dist/web; build it with
// scripts/web.sh, and install the driver with `cd tests/web && npm ci`). Several folders
// are measured in turn, for a before and after. VARNHOLT_BENCH_ROUNDS (default 2) sets how
// often each folder is measured.
import { readFileSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { deadlineMs, launch, pause, startGame, startUpToMenu, tap, waitForScreen } from '../tests/web/driver.mjs';
import { serveFolder } from '../tests/web/static_server.mjs';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const windowMs = 8000;
const rounds = Number(process.env.VARNHOLT_BENCH_ROUNDS || 2);
const viewport = { width: 1280, height: 1024 };
const ticksPerSecond = 100;  // USER_HZ: the unit of /proc/<pid>/stat's times on Linux

const floorPage = `<!DOCTYPE html><html><body style="background:#000;color:#c0c0c0">
<div id="c" style="font: 16px monospace">A</div>
<script>
let i = 0;
function step() {
  document.getElementById('c').textContent = String.fromCharCode(65 + (++i % 26));
  requestAnimationFrame(step);
}
requestAnimationFrame(step);
</script></body></html>`;

// The floor page plus what the game's page does besides drawing: the looping music with the
// same output latency, listening for gamepads, and taking the same scripted keys. The game
// against this floor is the cost of running the program and drawing its frames.
const busyFloorPage = floorPage.replace('</script>', `
let audio = null;
addEventListener('gamepadconnected', () => {});
addEventListener('keyup', (event) => event.preventDefault());
addEventListener('keydown', async (event) => {
  event.preventDefault();
  if (audio) return;
  audio = new AudioContext({ latencyHint: 'playback' });
  let response = await fetch('Sound/VozaderavMain.opus');
  if (!response.ok) response = await fetch('Sound/VozaderavMain.wav');
  const source = audio.createBufferSource();
  source.buffer = await audio.decodeAudioData(await response.arrayBuffer());
  source.loop = true;
  source.connect(audio.destination);
  source.start();
  window.musicPlaying = true;
});
</script>`);

// CPU ticks (user + system) of every process descended from this one, by pid.
function descendantTicks() {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    // The command name is in parentheses and may hold spaces: fields follow the last ')'.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  const result = new Map();
  for (const [pid, value] of ticks) {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) {
      if (p === process.pid) {
        result.set(pid, value);
        break;
      }
    }
  }
  return result;
}

// Share of one core the browser used while `during` ran for the measuring window.
async function cpuShare(during) {
  const before = descendantTicks();
  const start = process.hrtime.bigint();
  await during();
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [pid, value] of descendantTicks()) used += value - (before.get(pid) || 0);
  return used / ticksPerSecond / seconds;
}

const frames = (page) => page.evaluate(() => varnholtPage.state.presentations);

// Arrows held in turn and shots fired, with the powerless-enemies cheat on so that the
// ship lives through the window.
async function play(page) {
  const end = Date.now() + windowMs;
  let key = 'ArrowLeft';
  while (Date.now() < end) {
    await page.keyboard.down(key);
    for (let i = 0; i < 3; ++i) await tap(page, 'Space');
    await page.keyboard.up(key);
    key = key === 'ArrowLeft' ? 'ArrowRight' : 'ArrowLeft';
  }
}

// Runs `run(page, context, url)` in a browser of its own with dist served at `url`.
async function withBrowser(dist, run) {
  const server = await serveFolder(dist);
  const profile = mkdtempSync(join(tmpdir(), 'varnholt-bench-'));
  const context = await launch(profile, { viewport });
  try {
    return await run(context.pages()[0] || await context.newPage(), context, server.url);
  } finally {
    await context.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

function measureCpu(dist) {
  return withBrowser(dist, async (page, context, url) => {
    await page.route('**/floor.html', (route) => route.fulfill({ contentType: 'text/html', body: floorPage }));
    await page.route('**/busy-floor.html', (route) => route.fulfill({ contentType: 'text/html', body: busyFloorPage }));
    await page.goto(url + 'floor.html');
    await pause(1000);
    const floor = await cpuShare(() => pause(windowMs));

    await page.goto(url + 'busy-floor.html');
    await tap(page, 'Space');
    await page.waitForFunction(() => window.musicPlaying === true, null, { timeout: deadlineMs });
    await pause(1000);
    const busyFloor = await cpuShare(() => play(page));

    await page.goto(url);
    await startUpToMenu(page);
    await pause(1000);
    const menu = await cpuShare(() => pause(windowMs));

    await startGame(page, 'Bench');
    await tap(page, 'F3');
    await pause(1500);
    const framesBefore = await frames(page);
    const startMs = Date.now();
    const game = await cpuShare(() => play(page));
    const passes = (await frames(page) - framesBefore) * 1000 / (Date.now() - startMs);
    await waitForScreen(page, /Score:.*Bench[\s\S]*fps/, 'the game still going at the end');
    return { floor, busyFloor, menu, game, passes };
  });
}

// The files the page fetched until the demonstration shows, gzipped as a server would send
// them; and the time from the first key to the music playing at 10 Mbit/s.
function measureLoad(dist) {
  return withBrowser(dist, async (page, context, url) => {
    const session = await context.newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8,
    });
    const fetched = [];
    page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    await page.goto(url);
    await waitForScreen(page, /Press a key to go on/, 'the demonstration');
    let gzipped = 0;
    for (const path of new Set(fetched)) {
      const file = join(dist, path.endsWith('/') ? path + 'index.html' : path);
      gzipped += gzipSync(readFileSync(file)).length;
    }
    const firstFiles = [...new Set(fetched)].join(' ');
    const keyAt = Date.now();
    await tap(page, 'Space');
    await page.waitForFunction(() => varnholtPage.state.music === 'playing', null,
                               { timeout: 60000, polling: 10 });
    return { gzipped, firstFiles, musicMs: Date.now() - keyAt };
  });
}

const percent = (share) => (share * 100).toFixed(1) + ' %';

const folders = process.argv.slice(2);
if (folders.length === 0) folders.push(join(repo, 'dist/web'));
for (const dist of folders) {
  console.log(`== ${dist}`);
  for (let round = 1; round <= rounds; ++round) {
    const cpu = await measureCpu(dist);
    console.log(`round ${round}: floor ${percent(cpu.floor)} of a core; ` +
                `menu ${percent(cpu.menu)} (${(cpu.menu / cpu.floor).toFixed(2)} x floor); ` +
                `game ${percent(cpu.game)} (${(cpu.game / cpu.floor).toFixed(2)} x floor), ` +
                `${cpu.passes.toFixed(0)} frames a second; floor with music, gamepads and keys ` +
                `${percent(cpu.busyFloor)} (${(cpu.busyFloor / cpu.floor).toFixed(2)} x floor; game ` +
                `${(cpu.game / cpu.busyFloor).toFixed(2)} x it)`);
  }
  const load = await measureLoad(dist);
  console.log(`first screen: ${(load.gzipped / 1024).toFixed(0)} KiB gzipped (${load.firstFiles}); ` +
              `music playing ${load.musicMs} ms after the first key at 10 Mbit/s`);
}
