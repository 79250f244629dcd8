// The world rankings from the page: against a board that also serves the page (one origin), a
// board on another origin that allows the page's, and one that does not, where the page must show
// the network error and never a ranking. The boards are the real server, on ports probed free.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  DIST, ROOT, atShare, geometry, newPage, onMenu, openGame, shot, sleep, startServer, tap, until,
  withBrowser,
} from './page.mjs';

const BOARD = process.env.MW_BOARD || path.join(ROOT, 'build', 'meteorward-board');
// Shown by their display texts; hangul syllables none of the game's texts use are outside the
// page's first fonts and drawn once the whole ones have come.
const NAMES = [['Alpha', 3200], ['뷁쀍똠', 2100], ['Gamma', 900]];
const SPOT = { recordsTab: [0.625, 0.925], worldRanking: [0.5, 0.77], originalBoard: [0.5, 0.386] };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mw-rankings-'));
const servers = [];

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
  });
}

// A board server in its own folder on `port`, with `settings` added; its boards made first, with
// the game's settings for them written as the page would read them.
async function board(name, port, settings = '') {
  const dir = path.join(work, name);
  fs.mkdirSync(dir, { recursive: true });
  const ini = path.join(dir, 'board.ini');
  fs.writeFileSync(ini, `listen = 127.0.0.1\nport = ${port}\nsqlite_path = board.sqlite3\n${settings}`);
  const made = spawnSync(BOARD, ['--config', ini, '--new-boards', '--url', `http://127.0.0.1:${port}/lb/`], { encoding: 'utf8' });
  assert.equal(made.status, 0, made.stderr);
  const server = await startServer(BOARD, ['--config', ini]);
  servers.push(server);
  const codes = Object.fromEntries(made.stdout.split('\n').filter((l) => l.includes(' = ')).map((l) => l.split(' = ')));
  return { ...server, dir, online: made.stdout, codes, origin: `http://127.0.0.1:${port}` };
}

async function addScores(b) {
  for (const [name, score] of NAMES) {
    const r = await fetch(`${b.origin}/lb/${b.codes.private_code}/add/${encodeURIComponent(name)}/${score}/2/${encodeURIComponent(name + '_web')}`);
    assert.equal(await r.text(), 'OK');
  }
}

// A folder holding the built page and the given online.ini, for a board to serve as its web_root.
function pageWith(name, online) {
  const dir = path.join(work, name + '-page');
  // Copies: the server follows no link out of its folder.
  fs.cpSync(DIST, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'online.ini'), online);
  return dir;
}

let same, allowing, allowingPage, refusing, refusingPage;
before(async () => {
  const [p1, p2, p3, p4, p5] = await Promise.all([freePort(), freePort(), freePort(), freePort(), freePort()]);
  // One origin: the board serves the page and, from its own settings, the page's online.ini.
  same = await board('same', p1, `web_root = ${DIST}\nonline_ini = online.ini\n`);
  // Another origin, listed by the board: the page comes from a second server.
  allowing = await board('allowing', p2, `cors_origins = http://127.0.0.1:${p3}\n`);
  allowingPage = await board('allowing-host', p3, `web_root = ${pageWith('allowing', allowing.online)}\n`);
  // Another origin the board does not list.
  refusing = await board('refusing', p4, 'cors_origins = https://elsewhere.example\n');
  refusingPage = await board('refusing-host', p5, `web_root = ${pageWith('refusing', refusing.online)}\n`);
  await Promise.all([addScores(same), addScores(allowing), addScores(refusing)]);
});
after(async () => {
  for (const s of servers) await s.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

const logged = (page, text) => page.logs.find((l) => l.includes(text)) || null;

async function waitForLog(page, texts, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end && !texts.some((t) => logged(page, t))) await sleep(200);
}

// From the menu to the original mode's world ranking.
async function openRanking(page, url) {
  await openGame(page, url);
  await until(page, onMenu, 'the menu');
  // The whole fonts first, so every name is drawn as itself.
  await page.waitForFunction(() => /loaded|partly/.test(Module.meteorward.late || ''), { timeout: 30000, polling: 100 });
  const g = await geometry(page);
  await tap(page, atShare(g, ...SPOT.recordsTab));
  await sleep(1200);
  await tap(page, atShare(g, ...SPOT.worldRanking));
  // The pop-up opens once the board has answered a short check.
  await sleep(3000);
  if (logged(page, 'World ranking: no answer')) return;
  await tap(page, atShare(g, ...SPOT.originalBoard));
  await waitForLog(page, ['rows read', 'Error downloading'], 15000);
  await sleep(1000);
}

const rowsRead = (page) => logged(page, 'World ranking: 3 rows read');

for (const language of ['en', 'ja', 'ko']) {
  test(`the rankings open on the board that serves the page (${language})`, { timeout: 120000 }, async () => withBrowser(async (browser) => {
    const page = await newPage(browser, { language });
    await openRanking(page, same.url);
    await shot(page, `rankings-same-origin-${language}`);
    assert.ok(rowsRead(page), page.logs.slice(-20).join('\n'));
    assert.equal(logged(page, 'World ranking: no answer'), null);
  }));
}

test('the rankings open on a board of another origin that allows the page', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser);
  await openRanking(page, allowingPage.url);
  await shot(page, 'rankings-cors-allowed');
  assert.ok(rowsRead(page), page.logs.slice(-20).join('\n'));
}));

test('a board that does not allow the page shows the network error, not a ranking', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser);
  await openRanking(page, refusingPage.url);
  await shot(page, 'rankings-cors-refused');
  assert.ok(logged(page, 'World ranking: no answer from the leaderboard service'), page.logs.slice(-20).join('\n'));
  assert.equal(rowsRead(page), null);
}));

test('without the whole fonts the ranking still opens, unknown characters as boxes', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, {
    before: async (p) => {
      await p.setRequestInterception(true);
      p.on('request', (r) => (r.url().includes('/late/') ? r.abort() : r.continue()));
    },
  });
  await openRanking(page, same.url);
  await shot(page, 'rankings-first-fonts-only');
  assert.equal(await page.evaluate(() => Module.meteorward.late), 'partly');
  assert.ok(rowsRead(page), page.logs.slice(-20).join('\n'));
}));
