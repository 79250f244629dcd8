// Screenshots of the page at two phone sizes in English, Japanese and Korean, for a person to look
// at: the menu, the settings, a game with the beam, the pause panel. They go to MW_SHOTS
// (build-web/shots) as LANGUAGE-PHONE-SCREEN.png. Each is checked to be the picture asked for.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  PHONES, SPOTS, atShare, geometry, inGame, newPage, onMenu, openGame, probe, servePage, shot, sleep, startGame, tap,
  toCss, touch, until, withBrowser,
} from './page.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.stop(); });

for (const language of ['en', 'ja', 'ko']) {
  test(`screenshots in ${language}: menu, settings, a game with the beam, the pause panel`, { timeout: 240000 }, async () => {
    await withBrowser(async (browser) => {
      for (const [phone, device] of Object.entries(PHONES)) {
        const page = await newPage(browser, { device, language });
        await openGame(page, server.url);
        await until(page, onMenu, 'the menu');
        await sleep(1500);
        const name = (screen) => `${language}-${phone}-${screen}`;
        await shot(page, name('menu'));
        const g = await geometry(page);
        await tap(page, atShare(g, ...SPOTS.settingsTab));
        await sleep(1500);
        await shot(page, name('settings'));
        await tap(page, atShare(g, ...SPOTS.playTab));
        await sleep(1500);

        let p = await startGame(page);
        p = await until(page, (q) => inGame(q) && q.timeScale > 0, 'the game to run');
        const ends = p.ends.map((e) => toCss(g, e));
        await touch(page, 'touchStart', ends);
        await until(page, (q) => q.held === 2, 'both ends held', 10000);
        await sleep(1000);
        await shot(page, name('game'));
        await touch(page, 'touchEnd', []);

        const other = await browser.newPage();
        await other.bringToFront();
        await sleep(800);
        await page.bringToFront();
        await until(page, (q) => q.timeScale === 0, 'the pause panel', 10000);
        await sleep(800);
        await shot(page, name('paused'));
        assert.equal((await probe(page)).scene > 0, true);
        await other.close();
        await page.close();
      }
    });
  });
}
