// Typing a display name on a phone: a tap on the settings' name field gives the page's hidden
// input the focus (so the phone's keyboard shows) without moving the page, the keyboard's letters,
// an input method's text and Backspace reach the field, and a tap elsewhere keeps the name and
// drops the keyboard again.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  PHONES, SPOTS, atShare, geometry, look, newPage, onMenu, openGame, servePage, shot, sleep, storedFiles, tap,
  until, withBrowser, writtenBack,
} from './page.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.stop(); });

// On the settings page at a phone's size, as shares of the play area from its top left.
const NAME_FIELD = [0.5, 0.649];
const TITLE = [0.5, 0.16];

const focused = (page) => look(page, `document.activeElement ? document.activeElement.id : ''`);
const logged = (page, prefix) => page.logs.filter((l) => l.startsWith(prefix));

test('a phone types its display name through the page\'s own input, in Latin letters and Japanese', { timeout: 150000 }, async () => withBrowser(async (browser) => {
  const page = await newPage(browser, { device: PHONES.large });
  await openGame(page, server.url);
  await until(page, onMenu, 'the menu');
  // The whole fonts come after the first frame; the typed name is drawn with them.
  for (let i = 0; i < 200 && !logged(page, "the page's later files have arrived").length; ++i) await sleep(100);
  const g = await geometry(page);
  await tap(page, atShare(g, ...SPOTS.settingsTab));
  await sleep(800);
  assert.notEqual(await focused(page), 'keys', 'no keyboard before the field is tapped');

  const at = atShare(g, ...NAME_FIELD);
  await tap(page, at);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keys', { timeout: 5000, polling: 50 });
  // The input lies over the field (where the phone puts its keyboard's suggestions) and the page
  // neither scrolled nor zoomed to show it.
  const placed = JSON.parse(await look(page, `JSON.stringify((() => {
    const k = document.getElementById('keys'), r = k.getBoundingClientRect(), s = getComputedStyle(k);
    return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, font: parseFloat(s.fontSize),
      scale: visualViewport.scale, x: scrollX, y: scrollY, canvasTop: document.getElementById('canvas').getBoundingClientRect().top };
  })())`));
  assert.ok(placed.left <= at[0] && at[0] <= placed.right && placed.top <= at[1] && at[1] <= placed.bottom,
    `the input ${JSON.stringify(placed)} covers the tapped field at ${at}`);
  assert.ok(placed.font >= 16, 'text of 16px or more: no zoom on focus');
  assert.deepEqual([placed.scale, placed.x, placed.y, placed.canvasTop], [1, 0, 0, 0], 'the page stays put');

  // Keys with letters (a hardware keyboard, or a phone keyboard sending key presses), Backspace;
  // then text an on-screen keyboard inserts without keys, an input method's composition committed,
  // and the erasure such a keyboard sends as an input event.
  await page.keyboard.type('Kaz');
  await page.keyboard.press('Backspace');
  await page.keyboard.sendCharacter('流');
  if (!page.cdp) page.cdp = await page.createCDPSession();
  await page.cdp.send('Input.imeSetComposition', { text: 'ほし', selectionStart: 2, selectionEnd: 2 });
  await sleep(300);
  await shot(page, 'textinput-composing');
  await page.cdp.send('Input.insertText', { text: '星' });
  await page.keyboard.sendCharacter('X');
  await look(page, `document.getElementById('keys').dispatchEvent(new InputEvent('beforeinput',
    { inputType: 'deleteContentBackward', cancelable: true, bubbles: true }))`);
  await sleep(500);
  assert.equal(await look(page, `document.getElementById('keys').value`), '', 'the input keeps nothing once sent');
  await shot(page, 'textinput-typed');

  await tap(page, atShare(g, ...TITLE));
  await page.waitForFunction(() => document.activeElement && document.activeElement.id !== 'keys', { timeout: 5000, polling: 50 });
  await sleep(300);
  assert.deepEqual(logged(page, 'Display name:'), ['Display name: set to "Ka流星"'], 'the name typed, kept once');
  await writtenBack(page);
  const saved = Object.entries(await storedFiles(page)).filter(([k]) => k.endsWith('settingsextra.txt'))
    .map(([, v]) => Buffer.from(v, 'base64').toString('utf8'));
  assert.ok(saved.length === 1 && saved[0].includes('Ka流星'), `the name saved: ${saved}`);
  await shot(page, 'textinput-kept');

  // Enter on the phone's keyboard ends the typing as well, and the keyboard goes.
  await tap(page, at);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'keys', { timeout: 5000, polling: 50 });
  await page.keyboard.type('!');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id !== 'keys', { timeout: 5000, polling: 50 });
}));
