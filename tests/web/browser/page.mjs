// What the page's browser tests share: Debian's chromium driven by puppeteer-core, the built page
// served from 127.0.0.1, a phone's viewport with touch, touches through the DevTools protocol, and
// the game's state as the page reports it (Module._meteorward_probe, src/app/PageProbe.cpp).
//
// Set by tests/web/browser-tests.sh: MW_ROOT (the source tree), MW_DIST (the built page),
// MW_NODE (the folder holding node_modules/puppeteer-core), MW_SHOTS (where screenshots go).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

if (!process.env.MW_NODE || !process.env.MW_DIST) {
  throw new Error('run the browser tests with ./web browser [FILE...] (it sets MW_ROOT, MW_DIST, MW_NODE and MW_SHOTS)');
}
const require = createRequire(path.join(path.resolve(process.env.MW_NODE), 'package.json'));
export const puppeteer = require('puppeteer-core');

export const ROOT = process.env.MW_ROOT;
export const DIST = process.env.MW_DIST;
export const SHOTS = process.env.MW_SHOTS || '';
export const CHROMIUM = process.env.MW_CHROMIUM || '/usr/bin/chromium';

// Phones the page is checked on (CSS pixels, device pixel ratio).
export const PHONES = {
  large: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  small: { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};
export const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Starts a server process and waits for the first http://127.0.0.1:PORT/ it prints.
export async function startServer(command, args, opts = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...opts });
  let log = '';
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${command} printed no URL in 20 s: ${log}`)), 20000);
    const onData = (chunk) => {
      log += chunk;
      const m = log.match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`${command} exited (${code}): ${log}`)); });
  });
  const stop = () => new Promise((r) => {
    if (child.exitCode !== null || child.signalCode !== null) return r();
    child.once('exit', r);
    child.kill('SIGTERM');
  });
  return { url, child, log: () => log, stop };
}

// The built page on a port the system picks.
export function servePage(dist = DIST) {
  return startServer('python3', [path.join(ROOT, 'scripts', 'web', 'serve.py'), '--root', dist, '--port', '0', '--quiet']);
}

// A browser with a fresh profile (no test sees another's storage), gone again with close().
export async function launch({ args = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-chromium-'));
  const all = ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--mute-audio', '--enable-unsafe-swiftshader',
    // As on a phone: sound may start only once the player has touched the page.
    '--autoplay-policy=document-user-activation-required',
    `--user-data-dir=${profile}`, ...args];
  if (process.getuid && process.getuid() === 0) all.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: all, protocolTimeout: 60000 });
  const close = async () => {
    await browser.close().catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close, profile };
}

// Runs fn(browser) with a browser of its own (a fresh profile), closed again however fn ends.
export async function withBrowser(fn, options) {
  const { browser, close } = await launch(options);
  try {
    return await fn(browser);
  } finally { await close(); }
}

// A new tab at a phone's size (or `device`), with the browser's languages set to `language`.
// page.logs collects the console and page errors.
export async function newPage(browser, { device = PHONES.large, language = 'en', before } = {}) {
  const page = await browser.newPage();
  await page.emulate({ viewport: device, userAgent: device.isMobile ? PHONE_AGENT : await browser.userAgent() });
  await page.evaluateOnNewDocument((lang) => {
    Object.defineProperty(navigator, 'language', { get: () => lang });
    Object.defineProperty(navigator, 'languages', { get: () => [lang] });
  }, language);
  if (before) await before(page);
  page.logs = [];
  page.on('console', (m) => page.logs.push(m.text()));
  page.on('pageerror', (e) => page.logs.push('pageerror: ' + e.message));
  return page;
}

// The page at `url` with the game's own flags; --verbose puts the game's log on the console.
export async function openGame(page, url, flags = []) {
  const args = ['--verbose', ...flags].join(' ');
  await page.goto(url + '?args=' + encodeURIComponent(args), { waitUntil: 'load' });
  return page;
}

// An expression's value in the page, evaluated as the page's own script would be: unlike
// page.evaluate it gives the page no user activation, so a test can tell what a tap starts.
export async function look(page, expression) {
  if (!page.cdp) page.cdp = await page.createCDPSession();
  const r = await page.cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}

export async function probe(page) {
  const json = await look(page, `(typeof Module !== 'undefined' && Module._meteorward_probe && Module.calledRun)
    ? UTF8ToString(Module._meteorward_probe()) : null`);
  return json ? JSON.parse(json) : null;
}

// Waits until the game's probe satisfies `ok`, checked every 100 ms.
export async function until(page, ok, what, ms = 30000) {
  const end = Date.now() + ms;
  let last = null;
  while (Date.now() < end) {
    last = await probe(page).catch(() => null);
    if (last && ok(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out after ${ms} ms waiting for ${what}; last probe ${JSON.stringify(last)}\n` +
    `page log:\n${page.logs.slice(-25).join('\n')}`);
}

export const onMenu = (p) => p.scene === 0 && p.frame > 20;
export const inGame = (p) => p.scene !== 0 && p.onGame === true;

// Touches in CSS pixels: every finger down now, by its position in `points` (its id).
export async function touch(page, type, points) {
  if (!page.cdp) page.cdp = await page.createCDPSession();
  await page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

export async function tap(page, [x, y]) {
  await touch(page, 'touchStart', [[x, y]]);
  await sleep(80);
  await touch(page, 'touchEnd', []);
}

// Where the game's picture lies on the page: the canvas's box, its pixels and the play area.
export async function geometry(page) {
  const p = await probe(page);
  const c = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, cssWidth: r.width, cssHeight: r.height, width: canvas.width,
      height: canvas.height, dpr: devicePixelRatio, innerWidth, innerHeight };
  });
  return { ...c, areaWidth: p.width, areaHeight: p.height };
}

// A play-area point (the game's pixels, origin lower left, y up) as a CSS point of the page.
export function toCss(g, [x, y]) {
  const offX = (g.width - g.areaWidth) / 2, offY = (g.height - g.areaHeight) / 2;
  return [g.left + (offX + x) * g.cssWidth / g.width, g.top + (offY + g.areaHeight - y) * g.cssHeight / g.height];
}

// A point of the play area by its share of the width and height from the top left, as a CSS point.
export function atShare(g, sx, sy) {
  return toCss(g, [sx * g.areaWidth, (1 - sy) * g.areaHeight]);
}

// Places on the screens the tests tap, as shares of the play area from its top left.
export const SPOTS = {
  originalStart: [0.5, 0.334],
  notNow: [0.5, 0.626],
  resume: [0.53, 0.534],
  settingsTab: [0.875, 0.925],
  playTab: [0.125, 0.925],
};

// The saved files as IndexedDB holds them now (path -> bytes as base64), read past the game.
// The game's log (meteorward.log) is left out: it changes with every run.
export async function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return resolve({}); }
      const out = {};
      const cursor = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); return resolve(out); }
        if (String(c.key).endsWith('.log')) return c.continue();
        const v = c.value;
        try {
          if (v.contents) {
            const bytes = new Uint8Array(v.contents.buffer, v.contents.byteOffset, v.contents.length);
            let s = '';
            for (const b of bytes) s += String.fromCharCode(b);
            out[c.key] = btoa(s);
          }
        } catch (e) { db.close(); return reject(e); }
        c.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    };
  }));
}

// Waits until the page has written its data folder back to IndexedDB at least `count` times and
// no write-back is running.
export async function writtenBack(page, count = 1, ms = 20000) {
  await page.waitForFunction((n) => Module.meteorward && !Module.meteorward.syncing && (Module.meteorward.writes || 0) >= n,
    { timeout: ms, polling: 100 }, count);
}

export function logLine(page, prefix) {
  return page.logs.find((l) => l.startsWith(prefix)) || null;
}

// Saves a screenshot under MW_SHOTS (when set) and returns its bytes.
export async function shot(page, name) {
  const file = SHOTS ? path.join(SHOTS, name + '.png') : undefined;
  if (file) fs.mkdirSync(SHOTS, { recursive: true });
  return page.screenshot({ path: file });
}

// Colours of a screenshot's pixels (device pixels from its top left), decoded by the browser.
export async function pixels(page, png, points) {
  return page.evaluate(async (b64, pts) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return pts.map(([x, y]) => Array.from(ctx.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)));
  }, Buffer.from(png).toString('base64'), points);
}

// From the menu into a game of the original mode; a first visit's tutorial offer is declined.
export async function startGame(page) {
  const g = await geometry(page);
  await tap(page, atShare(g, ...SPOTS.originalStart));
  await sleep(1500);
  if ((await probe(page)).scene === 0) await tap(page, atShare(g, ...SPOTS.notNow));
  return until(page, inGame, 'a game to start', 30000);
}

// With two fingers down on the weapon ends (CSS points), spreads them and sweeps the beam round
// the planet until the probe satisfies `ok` or the game ends; the fingers stay down.
export async function sweep(page, ends, ok, steps = 600) {
  const [cx, cy] = [(ends[0][0] + ends[1][0]) / 2, (ends[0][1] + ends[1][1]) / 2];
  const r = 1.5 * Math.hypot(ends[1][0] - ends[0][0], ends[1][1] - ends[0][1]) / 2;
  let p = await probe(page);
  for (let i = 0; i < steps && !ok(p) && p.onGame; ++i) {
    const t = i / 6;
    await touch(page, 'touchMove', [[cx - r * Math.cos(t), cy - r * Math.sin(t)], [cx + r * Math.cos(t), cy + r * Math.sin(t)]]);
    await sleep(50);
    if (i % 10 === 0) p = await probe(page);
  }
  return p;
}
