// The web build's figures, measured on this machine and printed as JSON (not a test):
//   node tests/Web/figures.mjs [--runs 5] [--seconds 20]
// - bytes: the page's files as served compressed (gzip -9 of each);
// - first gameplay frame: navigation to the first frame of the gameplay scene, phone viewport;
// - fps: frames a second in the page at 540x960 with the bot playing, software WebGL.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launchBrowser, startServer, openGame, waitFor, gameState, pageDir, phone } from './support.mjs';

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
};
const runs = arg('--runs', 5);
const seconds = arg('--seconds', 20);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const sizes = {};
let total = 0;
for (const f of fs.readdirSync(pageDir)) {
  if (!/\.(wasm|data|js|html|css)$/.test(f)) continue;
  const gz = zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length;
  sizes[f] = gz;
  total += gz;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const firstFrame = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext(phone);
    const game = await openGame(context, server.url);
    await game.page.waitForFunction(() => window.wkFirstGameplayFrameMs > 0, null, { timeout: 30000 });
    const t = await game.page.evaluate(() => window.wkFirstGameplayFrameMs);
    firstFrame.push(Math.round(t));
    await context.close();
  }

  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
  const game = await openGame(context, server.url, '--autoplay --seed 7');
  await waitFor(game.page, (s) => s.scene === 'GamePlay' && s.time > 5, 30000, 'the gameplay scene');
  // Frames counted by the page itself over the window, against its own clock.
  const fps = await game.page.evaluate((ms) => new Promise((resolve) => {
    let frames = 0;
    const t0 = performance.now();
    const step = () => {
      frames++;
      if (performance.now() - t0 < ms) requestAnimationFrame(step);
      else resolve(frames / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
  const state = await gameState(game.page);
  await context.close();

  console.log(JSON.stringify({
    gzip_bytes: sizes, gzip_total_bytes: total, gzip_total_mb: Math.round(total / 1048576 * 100) / 100,
    first_gameplay_frame_ms: { runs: firstFrame, median: median(firstFrame) },
    fps_540x960_bot: Math.round(fps * 10) / 10, bot_game_seconds: Math.round(state.time),
    bot_cash: state.cash, bot_wood: state.wood,
  }, null, 1));
} finally {
  await browser.close();
  server.stop();
}
