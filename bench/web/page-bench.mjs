// The page's figures in Debian's headless chromium (./web bench): what a first visit downloads
// before the first frame (as the server sends it, gzip where the browser takes it), the time from
// navigation to the menu, and the main thread's time per frame late in a bot game on a phone
// (390x844 CSS pixels at a device pixel ratio of 3). Prints one "name value" line per figure and
// the goals as ratios (figure / goal; at most 1 meets it).
//
// Environment: MW_NODE (the folder whose node_modules holds puppeteer-core), MW_URL (the page, on
// a server that sends gzip copies: the board server's web_root), MW_CHROMIUM (default
// /usr/bin/chromium), MW_GAME_SECONDS (how long the bot plays before frames are measured, 90),
// MW_RUNS (cold starts measured, 3), MW_SHOT (a PNG of the game's last frame measured).
import { createRequire } from 'node:module';
import os from 'node:os';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(path.join(process.env.MW_NODE || '.', 'package.json'));
const puppeteer = require('puppeteer-core');
const URL = process.env.MW_URL;
const CHROMIUM = process.env.MW_CHROMIUM || '/usr/bin/chromium';
const GAME_SECONDS = Number(process.env.MW_GAME_SECONDS || 90);
const RUNS = Number(process.env.MW_RUNS || 3);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';
const GOALS = { first_frame_bytes: 3e6, menu_ms: 2000, frame_main_thread_ms: 6 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-bench-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--mute-audio', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, protocolTimeout: 120000 });
  return { browser, close: async () => { await browser.close().catch(() => {}); fs.rmSync(profile, { recursive: true, force: true }); } };
}

// Marks the moment of the game's first frame (its probe reports a frame) on the page's own clock,
// checked at every display refresh.
function markFirstFrame() {
  const look = () => {
    const m = window.Module;
    if (m && m.calledRun && m._meteorward_probe) {
      const p = JSON.parse(UTF8ToString(m._meteorward_probe()));
      if (p.frame >= 1 && window.__firstFrame === undefined) window.__firstFrame = performance.now();
      if (p.scene === 0 && p.frame >= 1 && window.__menu === undefined) window.__menu = performance.now();
      if (window.__menu !== undefined) return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function newPage(browser) {
  // The browser's own first tab, in front: a tab in the background or without focus pauses the game.
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.bringToFront();
  // Headless, the window never has the system's focus; a game without it pauses, as on a desktop.
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.emulate({ viewport: PHONE, userAgent: AGENT });
  await page.evaluateOnNewDocument(markFirstFrame);
  return page;
}

async function probe(page) {
  const json = await page.evaluate(() => (window.Module && Module.calledRun && Module._meteorward_probe)
    ? UTF8ToString(Module._meteorward_probe()) : null);
  return json ? JSON.parse(json) : null;
}

// One first visit on a fresh profile: the bytes of every response finished before the first
// frame (headers and body as they came over the wire) and the time to the menu.
async function coldStart() {
  const { browser, close } = await launch();
  try {
    const page = await newPage(browser);
    await page.goto(URL, { waitUntil: 'load' });
    const end = Date.now() + 30000;
    while (Date.now() < end && await page.evaluate(() => window.__menu === undefined)) await sleep(50);
    const r = await page.evaluate(() => {
      const first = window.__firstFrame;
      const nav = performance.getEntriesByType('navigation')[0];
      let bytes = nav.transferSize, late = 0;
      const files = [[nav.name, nav.transferSize]];
      for (const e of performance.getEntriesByType('resource')) {
        if (e.responseEnd <= first) { bytes += e.transferSize; files.push([e.name, e.transferSize]); }
        else late += e.transferSize;
      }
      return { first, menu: window.__menu, bytes, late, files };
    });
    if (r.menu === undefined) throw new Error('the menu did not appear within 30 s');
    // What comes after: the whole fonts and the music.
    while (Date.now() < end + 30000 && await page.evaluate(() => !/loaded|partly/.test(Module.meteorward.late || ''))) await sleep(100);
    r.late = await page.evaluate((first) => performance.getEntriesByType('resource')
      .filter((e) => e.responseEnd > first).reduce((sum, e) => sum + e.transferSize, 0), r.first);
    return r;
  } finally {
    await close();
  }
}

// Main-thread busy time per frame over `seconds`, from the browser's own task accounting.
async function frameCost(page, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metric(), p0 = await probe(page), t0 = Date.now();
  await sleep(seconds * 1000);
  const after = await metric(), p1 = await probe(page), t1 = Date.now();
  const frames = p1.frame - p0.frame;
  return {
    frames, fps: frames / ((t1 - t0) / 1000),
    taskMs: (after.TaskDuration - before.TaskDuration) * 1000 / frames,
    scriptMs: (after.ScriptDuration - before.ScriptDuration) * 1000 / frames,
    score: p1.score, lives: p1.lives, scene: p1.scene, timeScale: p1.timeScale,
  };
}

async function lateGame() {
  const { browser, close } = await launch();
  try {
    const page = await newPage(browser);
    const args = encodeURIComponent(`--scene 1 --seed 3 --autoplay`);
    await page.goto(`${URL}?args=${args}`, { waitUntil: 'load' });
    const end = Date.now() + 30000;
    let p = null;
    while (Date.now() < end && !((p = await probe(page)) && p.onGame)) await sleep(100);
    if (!p || !p.onGame) throw new Error('the bot game did not start: ' + JSON.stringify(p));
    // A game begun from the page's flags opens on the pause panel (the page had no focus yet):
    // its Resume button, in the middle of the screen.
    await sleep(1000);
    if ((await probe(page)).timeScale === 0) {
      const cdp = await page.createCDPSession();
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: PHONE.width / 2, y: PHONE.height * 0.53, id: 0 }] });
      await sleep(100);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await sleep(1000);
    }
    if ((await probe(page)).timeScale === 0) throw new Error('the bot game stays paused');
    await sleep(GAME_SECONDS * 1000);
    const cost = await frameCost(page, 10);
    if (process.env.MW_SHOT) await page.screenshot({ path: process.env.MW_SHOT });
    return cost;
  } finally {
    await close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const starts = [];
for (let i = 0; i < RUNS; ++i) starts.push(await coldStart());
const bytes = median(starts.map((s) => s.bytes));
const menu = median(starts.map((s) => s.menu));
console.log(`first_frame_bytes ${bytes}`);
console.log(`first_frame_files ${starts[0].files.map(([n, b]) => `${n.replace(URL, '')}=${b}`).join(' ')}`);
console.log(`after_first_frame_bytes ${median(starts.map((s) => s.late))}`);
console.log(`menu_ms ${Math.round(menu)} (runs: ${starts.map((s) => Math.round(s.menu)).join(', ')})`);
const game = await lateGame();
console.log(`frame_main_thread_ms ${game.taskMs.toFixed(2)} (script ${game.scriptMs.toFixed(2)} ms, ${game.fps.toFixed(1)} fps over ${game.frames} frames after ${GAME_SECONDS} s of a bot game; score ${game.score}, lives ${game.lives}, time scale ${game.timeScale})`);
const ratios = { first_frame_bytes: bytes, menu_ms: menu, frame_main_thread_ms: game.taskMs };
for (const [name, value] of Object.entries(ratios))
  console.log(`ratio ${name} ${(value / GOALS[name]).toFixed(2)} (goal ${GOALS[name]})`);
