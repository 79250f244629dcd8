// The page installs its files with the service worker on the first visit, so a second visit with
// the network cut (the browser offline and the server gone) starts the game from them.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PHONES, launch, logLine, look, newPage, onMenu, openGame, servePage, shot, startGame, until } from './page.mjs';

test('a second visit with the network cut starts from the service worker', { timeout: 150000 }, async () => {
  const server = await servePage();
  const { browser, close } = await launch();
  try {
    const page = await newPage(browser, { device: PHONES.small });
    await openGame(page, server.url);
    await until(page, onMenu, 'the menu');
    const id = logLine(page, 'my ID: ');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 60000, polling: 200 });
    const cached = await look(page, 'caches.keys().then((k) => k.join(","))');
    assert.match(cached, /^meteorward-[0-9a-f]+$/, 'one cache, named by the version');

    await server.stop();
    await page.setOfflineMode(true);
    page.logs.length = 0;
    await page.reload({ waitUntil: 'load' });
    await until(page, onMenu, 'the menu with the network cut', 60000);
    assert.equal(logLine(page, 'my ID: '), id, 'the same player offline');
    await shot(page, 'offline-menu');
    await startGame(page);
  } finally {
    await close();
    await server.stop();
  }
});
