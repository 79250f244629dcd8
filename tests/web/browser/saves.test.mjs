// The page's saves: kept over a reload, never overwritten by a second tab, and when the browser
// keeps no files (no IndexedDB, storage full) the game says so, plays on and loses nothing.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  PHONES, geometry, inGame, logLine, look, newPage, onMenu, openGame, probe, servePage, shot, sleep, startGame,
  storedFiles, sweep, toCss, touch, until, withBrowser, writtenBack,
} from './page.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.stop(); });

const SAVE = '/data/savedata.ren';
const device = PHONES.small;  // the saves do not depend on the screen: the lighter phone

async function menu(page, flags) {
  await openGame(page, server.url, flags);
  return until(page, onMenu, 'the menu');
}

// Plays one game until it is lost, and waits for its saves to reach IndexedDB when this tab
// writes. With `score`, the beam first breaks a meteorite, so the game sets a record (progress and
// a kept replay); else the weapon is left alone.
async function loseOneGame(page, { score = false } = {}) {
  await startGame(page);
  if (score) {
    let p = await until(page, (q) => inGame(q) && q.timeScale > 0, 'the game to run');
    const g = await geometry(page);
    const ends = p.ends.map((e) => toCss(g, e));
    await touch(page, 'touchStart', ends);
    await until(page, (q) => q.held === 2, 'both weapon ends held', 10000);
    p = await sweep(page, ends, (q) => q.score > 0);
    await touch(page, 'touchEnd', []);
    assert.ok(p.score > 0, 'the beam broke a meteorite');
  }
  await until(page, (q) => q.onGame === false, 'the game to be lost', 90000);
  await sleep(2000);
  await page.waitForFunction(() => !Module.meteorward.syncing, { timeout: 20000, polling: 100 });
}

// The saved files as a page of the same origin that runs no game reads them.
async function filesAtRest(browser) {
  const page = await browser.newPage();
  try {
    await page.goto(server.url + 'manifest.webmanifest');
    return await storedFiles(page);
  } finally { await page.close(); }
}

test('a reload keeps the player ID and the progress', { timeout: 180000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device });
  await menu(page);
  const id = logLine(page, 'my ID: ');
  assert.ok(id, 'a player ID on the first visit');
  await writtenBack(page);
  const first = await storedFiles(page);
  assert.ok(first[SAVE], 'the first save reached IndexedDB');

  await loseOneGame(page, { score: true });
  const played = await storedFiles(page);
  const replays = Object.keys(played).filter((k) => k.startsWith('/data/replays/'));
  assert.equal(replays.length, 1, 'the game\'s replay was written back');

  page.logs.length = 0;
  await page.reload({ waitUntil: 'load' });
  await until(page, onMenu, 'the menu after the reload');
  assert.equal(logLine(page, 'my ID: '), id, 'the same player after the reload');
  assert.ok(!page.logs.some((l) => l.includes('First Save')), 'no new player made');
  // Progress, settings and the replay as the game wrote them before the reload (the backups
  // beside them are made again by the saves a start makes).
  const kept = Object.keys(played).filter((f) => !f.endsWith('.bak') && !f.endsWith('.lock'));
  const readBack = JSON.parse(await look(page, `JSON.stringify(${JSON.stringify(kept)}.map((f) =>
    FS.analyzePath(f).exists ? btoa(String.fromCharCode.apply(null, FS.readFile(f))) : null))`));
  kept.forEach((f, i) => assert.ok(readBack[i] === played[f], `${f} read back as the game wrote it`));
}));

test('a second tab plays, shows the save notice and never writes; the first tab keeps saving', { timeout: 240000 }, async () => withBrowser(async (browser) => {
  const first = await newPage(browser, { device });
  await menu(first);
  await writtenBack(first);

  const second = await newPage(browser, { device });
  await menu(second);
  const p = await until(second, (q) => q.notice !== '', 'the save notice in the second tab', 15000);
  assert.match(p.blocked, /another copy of the game/);
  await shot(second, 'saves-second-tab');
  const before = await storedFiles(second);

  await loseOneGame(second);  // its progress would be saved, were it the first tab
  assert.deepEqual(await storedFiles(second), before, 'the second tab wrote nothing');
  assert.equal(await look(second, 'Module.meteorward.writes || 0'), 0);

  await first.bringToFront();
  assert.equal((await probe(first)).blocked, '', 'the first tab still saves');
  await loseOneGame(first, { score: true });
  const replays = (files) => Object.keys(files).filter((k) => k.startsWith('/data/replays/')).length;
  assert.equal(replays(await storedFiles(first)), replays(before) + 1, 'the first tab\'s game reached IndexedDB');
}));

test('without IndexedDB the game says it keeps nothing and plays on defaults', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, {
    device,
    before: (pg) => pg.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    }),
  });
  await menu(page);
  const p = await until(page, (q) => q.notice !== '', 'the save notice', 15000);
  assert.match(p.blocked, /keeps no files/);
  await shot(page, 'saves-no-indexeddb');
  await startGame(page);
}));

test('with the storage full the game says so, plays on, and the saved data stays as it was', { timeout: 240000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device });
  await menu(page);
  const id = logLine(page, 'my ID: ');
  await writtenBack(page);
  await sleep(1000);
  await page.close();
  const kept = await filesAtRest(browser);
  assert.ok(kept[SAVE], 'the first visit saved');

  // Every write to IndexedDB is refused as a full disk refuses it; reading still works.
  const full = await newPage(browser, {
    device,
    before: (pg) => pg.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    }),
  });
  await menu(full);
  assert.equal(logLine(full, 'my ID: '), id, 'the saved player is loaded');
  await loseOneGame(full);  // a whole game, its saves refused
  const p = await until(full, (q) => q.notice !== '', 'the save notice', 15000);
  assert.match(p.blocked, /storage for this page is full/);
  await shot(full, 'saves-storage-full');
  await full.close();

  assert.deepEqual(await filesAtRest(browser), kept, 'the saved files are as they were before the storage filled');
  const again = await newPage(browser, { device });
  await menu(again);
  assert.equal(logLine(again, 'my ID: '), id, 'the same player afterwards');
}));
