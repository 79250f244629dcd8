// Playing the page as a phone's player does: the picture at the device pixel ratio, taps on the
// buttons, two fingers on the weapon ends, sound after the first tap, a hidden tab pausing the game;
// and a desktop browser played with the mouse.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  DESKTOP, PHONES, SPOTS, atShare, geometry, inGame, look, newPage, onMenu, openGame, pixels, probe,
  servePage, shot, sleep, startGame, sweep, tap, toCss, touch, until, withBrowser,
} from './page.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.stop(); });

// The beam's cyan, told apart from the dark sky, the purple nebulae, white stars and the planet.
const isBeam = ([r, g, b]) => b > 170 && g > 140 && b - r > 60;

test('the picture fills the canvas at the device pixel ratio, and taps land on the buttons after a resize', { timeout: 150000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device: PHONES.large });
  await openGame(page, server.url);
  await until(page, onMenu, 'the menu');
  const cases = [
    ['portrait 390x844 at 3', PHONES.large],
    ['landscape 844x390 at 3', { ...PHONES.large, width: 844, height: 390 }],
    ['portrait 360x740 at 2', PHONES.small],
  ];
  for (const [name, device] of cases) {
    await page.setViewport(device);
    await sleep(700);
    const g = await geometry(page);
    assert.equal(g.width, Math.round(device.width * device.deviceScaleFactor), `${name}: canvas pixels across`);
    assert.equal(g.height, Math.round(device.height * device.deviceScaleFactor), `${name}: canvas pixels down`);
    // The play area is as large as the canvas allows: it spans the narrow side.
    const fills = device.width < device.height ? g.areaWidth === g.width : g.areaHeight === g.height;
    assert.ok(fills, `${name}: play area ${g.areaWidth}x${g.areaHeight} in a canvas of ${g.width}x${g.height}`);
  }
  const p = await probe(page);
  assert.equal(p.device, 'touch', 'a phone starts with the touch hints');

  // The page itself stays put under the fingers: no zoom, scroll, pull-to-refresh, long-press
  // menu or selection.
  await page.evaluate(() => {
    window.menus = [];
    window.addEventListener('contextmenu', (e) => window.menus.push(e.defaultPrevented), { capture: false });
  });
  if (!page.cdp) page.cdp = await page.createCDPSession();
  await page.cdp.send('Input.synthesizePinchGesture', { x: 180, y: 370, scaleFactor: 2.5, gestureSourceType: 'touch' });
  await page.cdp.send('Input.synthesizeScrollGesture', { x: 180, y: 200, yDistance: 400, gestureSourceType: 'touch', speed: 2000 });
  await touch(page, 'touchStart', [[180, 500]]);
  await sleep(1500);
  await touch(page, 'touchEnd', []);
  const still = await look(page, `JSON.stringify({ scale: visualViewport.scale, x: scrollX, y: scrollY,
    top: document.getElementById('canvas').getBoundingClientRect().top, selected: String(getSelection()),
    menus: window.menus })`);
  assert.deepEqual(JSON.parse(still), { scale: 1, x: 0, y: 0, top: 0, selected: '', menus: [] });
  // After the resizes the last layout maps a tap on the Start button to it.
  await startGame(page);
}));

test('a game on a phone: sound after the first tap, two fingers hold both ends, the beam is drawn, the score moves', { timeout: 180000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device: PHONES.large });
  await openGame(page, server.url);
  await until(page, onMenu, 'the menu');
  const audio = () => look(page, 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
  assert.equal(await audio(), 'suspended', 'no sound before the player touches the page');
  let p = await startGame(page);
  assert.equal(await audio(), 'running', 'sound once the player has tapped');

  await until(page, (q) => inGame(q) && q.timeScale > 0, 'the game to run');
  await sleep(500);
  p = await probe(page);
  const g = await geometry(page);
  const ends = p.ends.map((e) => toCss(g, e));
  assert.equal(ends.length, 2, 'two weapon ends on the screen');
  // Points on the line between the ends, outside the planet in the middle.
  const onLine = [0.12, 0.2, 0.8, 0.88].map((t) => [
    (ends[0][0] + (ends[1][0] - ends[0][0]) * t) * g.dpr, (ends[0][1] + (ends[1][1] - ends[0][1]) * t) * g.dpr]);
  const around = (pts) => pts.flatMap(([x, y]) => [-3, -1, 0, 1, 3].map((d) => [x, y + d]));
  const beamSeen = async (png) => {
    const colours = await pixels(page, png, around(onLine));
    return onLine.map((_, i) => colours.slice(i * 5, i * 5 + 5).some(isBeam));
  };
  assert.deepEqual(await beamSeen(await shot(page, 'play-no-beam')), [false, false, false, false], 'no beam before both ends are held');

  await touch(page, 'touchStart', ends);
  p = await until(page, (q) => q.held === 2, 'both weapon ends held', 10000);
  assert.deepEqual(await beamSeen(await shot(page, 'play-beam')), [true, true, true, true], 'the beam between the two fingers');

  const score0 = p.score;
  await sweep(page, ends, () => false, 20);
  assert.equal((await probe(page)).held, 2, 'both ends still held while the fingers move');
  p = await sweep(page, ends, (q) => q.score > score0);
  assert.ok(p.score > score0, `the score moved: ${score0} -> ${p.score} (${JSON.stringify(p)})`);
  await touch(page, 'touchEnd', []);
}));

test('a hidden tab pauses the game, and Resume plays on', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device: PHONES.large });
  await openGame(page, server.url);
  await until(page, onMenu, 'the menu');
  await startGame(page);
  let p = await until(page, (q) => inGame(q) && q.timeScale > 0, 'the game to run');
  // Another tab in front hides this one: back again, the game waits on its pause panel.
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(1500);
  assert.equal(await look(page, 'document.visibilityState'), 'hidden');
  await page.bringToFront();
  p = await until(page, (q) => q.timeScale === 0, 'the pause panel after the tab was hidden', 10000);
  await sleep(1000);
  const later = await probe(page);
  assert.equal(later.score, p.score, 'nothing happens while paused');
  assert.ok(page.logs.some((l) => l.startsWith('Application Pause')), 'the game was told of the pause');
  await shot(page, 'play-paused');
  await tap(page, atShare(await geometry(page), ...SPOTS.resume));
  await until(page, (q) => q.timeScale > 0 && q.onGame, 'the game to go on after Resume', 10000);
}));

test('a desktop browser plays with the mouse as the window does', { timeout: 120000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device: DESKTOP });
  await openGame(page, server.url);
  let p = await until(page, onMenu, 'the menu');
  assert.equal(p.device, 'mouse', 'a desktop starts with the mouse hints');
  let g = await geometry(page);
  await page.mouse.click(...atShare(g, ...SPOTS.originalStart));
  await sleep(1500);
  if ((await probe(page)).scene === 0) await page.mouse.click(...atShare(g, ...SPOTS.notNow));
  p = await until(page, (q) => inGame(q) && q.timeScale > 0, 'a game started by clicks', 30000);
  g = await geometry(page);
  // A mouse drags one end; the other stays where it was.
  const [a, b] = p.ends.map((e) => toCss(g, e));
  await page.mouse.move(...a);
  await page.mouse.down();
  await until(page, (q) => q.held === 1, 'one end held by the mouse', 10000);
  await page.mouse.move(a[0] - 20, a[1] + 20, { steps: 5 });
  await sleep(500);
  const moved = (await probe(page)).ends.map((e) => toCss(g, e));
  await page.mouse.up();
  assert.ok(Math.hypot(moved[0][0] - (a[0] - 20), moved[0][1] - (a[1] + 20)) < 3, `the held end follows the mouse: ${moved[0]}`);
  assert.ok(Math.hypot(moved[1][0] - b[0], moved[1][1] - b[1]) < 1, 'the other end stays');
  assert.equal((await probe(page)).device, 'mouse');
}));
