// The web game in a real browser: Debian's chromium, headless with software WebGL, driven by
// playwright-core, on the page served by scripts/serve-web over loopback HTTP. A phone's
// viewport (390x844 at three device pixels a CSS pixel) with touch.
//
//   node --test tests/Web/          (WK_WEB_DIR: the page's folder, default build-web/web;
//                                    WK_WEB_OUT: where screenshots go, default out/web)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { launchBrowser, startServer, chromiumArgs, chromiumPath, openGame, gameState, waitFor, within, phone, phoneLowDpi } from './support.mjs';

const outDir = process.env.WK_WEB_OUT || path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../out/web');
fs.mkdirSync(outDir, { recursive: true });

let server;
let browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

test('the page reaches the gameplay scene with no page error and no WebGL error', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, server.url);
  await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.frames > 30, 30000, 'the gameplay scene');
  const state = await gameState(game.page);
  assert.ok(Array.isArray(state.keeper), 'the keeper is in the scene');
  await game.page.waitForTimeout(1500);
  const shot = path.join(outDir, 'phone-390x844.png');
  await game.page.screenshot({ path: shot });
  assert.deepEqual(game.problems(), [], 'console errors, page errors or WebGL errors');
  // The page neither scrolls nor zooms under the thumb.
  const layout = await game.page.evaluate(() => ({
    scrollW: document.documentElement.scrollWidth, scrollH: document.documentElement.scrollHeight,
    w: window.innerWidth, h: window.innerHeight,
    canvasW: document.getElementById('canvas').width, dpr: window.devicePixelRatio,
    viewport: document.querySelector('meta[name=viewport]').content,
  }));
  assert.ok(layout.scrollW <= layout.w && layout.scrollH <= layout.h, JSON.stringify(layout));
  assert.equal(layout.canvasW, layout.w * layout.dpr, 'the canvas has the device pixels');
  assert.match(layout.viewport, /user-scalable=no/);
  await context.close();
});

test('a touch drag moves the keeper and a tap on the gear opens the settings panel', async () => {
  const context = await browser.newContext(phone);
  const game = await openGame(context, server.url);
  await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.frames > 30, 30000, 'the gameplay scene');
  const before = (await gameState(game.page)).keeper;
  const touch = await context.newCDPSession(game.page);
  const start = { x: 195, y: 600 };
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [start] });
  for (let i = 1; i <= 10; i++) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: start.x + 6 * i, y: start.y - 8 * i }] });
    await game.page.waitForTimeout(30);
  }
  await game.page.waitForTimeout(1500);  // held: the keeper walks
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const after = (await gameState(game.page)).keeper;
  const moved = Math.hypot(after[0] - before[0], after[1] - before[1]);
  assert.ok(moved > 1, `the keeper moved ${moved.toFixed(2)} m (from ${before} to ${after})`);
  assert.equal((await gameState(game.page)).settings_open, false);
  // The gear sits under the level badge at the top right; the canvas scales with the width.
  const s = phone.viewport.width / 1080;
  await game.page.touchscreen.tap(phone.viewport.width - 90 * s, 430 * s);
  await waitFor(game.page, (st) => st.settings_open === true, 5000, 'the settings panel');
  await game.page.screenshot({ path: path.join(outDir, 'phone-settings.png') });
  assert.deepEqual(game.problems(), []);
  await context.close();
});

test('the bot plays a minute in the page and earns', async () => {
  const context = await browser.newContext(phoneLowDpi);
  const game = await openGame(context, server.url, '--autoplay --seed 7');
  const state = await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.time >= 60, 120000, 'a minute of play');
  assert.ok(state.cash > 0 || state.wood > 0, `cash ${state.cash}, wood ${state.wood}`);
  await game.page.screenshot({ path: path.join(outDir, 'phone-bot-60s.png') });
  // A second tab on the same save is refused, as a second process is on a desktop.
  const second = await context.newPage();
  await second.goto(server.url + 'index.html');
  await second.waitForSelector('#message:not(.hidden)', { timeout: 10000 });
  assert.match(await second.textContent('#message-title'), /another tab/);
  assert.deepEqual(game.problems(), []);
  await context.close();
});

test('progress survives a tab closed right after a purchase, a reload and a closed browser', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wk-web-profile-'));
  const persistent = () => within(60000, 'a browser on the profile', browser.browserType().launchPersistentContext(profile, {
    ...phoneLowDpi, executablePath: chromiumPath(), args: chromiumArgs(), headless: true,
  }));
  let context;
  try {
    context = await persistent();
    let game = await openGame(context, server.url, '--autoplay --seed 7');
    // The first purchase: the bot pays wood into the tutorial's first lock.
    const locks = (s) => Object.entries(s.saved || {}).filter(([k]) => k.startsWith('Locked_Status'));
    const fresh = await waitFor(game.page, (s) => s.scene === 'GamePlay' && locks(s).length > 0, 30000, 'the locks');
    const unpaid = Object.fromEntries(locks(fresh));
    const paid = (s) => locks(s).filter(([k, v]) => unpaid[k] !== undefined && v !== unpaid[k]);
    const bought = await waitFor(game.page, (s) => paid(s).length > 0, 90000, 'a payment into a lock', 20);
    await within(20000, 'closing the tab', game.page.close());  // at once, inside the flush window
    game = await openGame(context, server.url);
    const reopened = await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.frames > 5, 30000, 'the game again');
    const kept = paid(reopened).map(([k]) => k);
    assert.ok(kept.length > 0, `the payment into ${paid(bought).map(([k]) => k)} was kept: ${JSON.stringify(locks(reopened))}`);

    // A reload, then the whole browser closed and opened again on the same profile.
    const before = reopened.saved;
    await within(30000, 'the reload', game.page.reload());
    const reloaded = await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.frames > 5, 30000, 'the game after a reload');
    for (const key of ['Wood', 'Currency', ...kept]) assert.equal(reloaded.saved[key], before[key], `${key} after a reload`);
    await within(30000, 'closing the browser', context.close());
    context = await persistent();
    game = await openGame(context, server.url);
    const relaunched = await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.frames > 5, 30000, 'the game in a new browser');
    for (const key of ['Wood', 'Currency', ...kept]) assert.equal(relaunched.saved[key], before[key], `${key} in a new browser`);
    assert.deepEqual(game.problems(), []);
  } finally {
    // Closed also after a failure: a browser left open keeps the test process alive.
    if (context) await within(30000, 'closing the browser', context.close()).catch(() => {});
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('a browser without WebGL 2 shows what is missing instead of a blank page', async () => {
  const context = await browser.newContext(phone);
  // As a browser whose WebGL 2 is switched off: no such context can be made.
  await context.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
    };
  });
  const page = await context.newPage();
  let scriptRequested = false;
  page.on('request', (r) => { if (r.url().endsWith('wildkeeper.js')) scriptRequested = true; });
  await page.goto(server.url + 'index.html');
  await page.waitForSelector('#message:not(.hidden)', { timeout: 10000 });
  assert.match(await page.textContent('#message-title'), /needs WebGL 2/);
  assert.equal(scriptRequested, false, 'the game is not downloaded where it cannot run');
  await page.screenshot({ path: path.join(outDir, 'phone-no-webgl2.png') });
  await context.close();
});
