// Shared by the browser tests and the figures script: the page's server, Debian's chromium
// with the flags a headless machine needs, and the game's state as the page reports it.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const here = path.dirname(new URL(import.meta.url).pathname);
export const repoRoot = path.resolve(here, '../..');
export const pageDir = process.env.WK_WEB_DIR || path.join(repoRoot, 'build-web', 'web');

// A phone: 390x844 CSS pixels at three device pixels each, with touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// The same phone at one device pixel a CSS pixel, for the long runs: software GL draws a ninth
// of the pixels, so a machine with two cores keeps up.
export const phoneLowDpi = { ...phone, deviceScaleFactor: 1 };

export function chromiumPath() {
  // Debian's chromium on the PATH: playwright then downloads no browser of its own.
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('chromium is not on the PATH (apt-get install chromium)');
}

export function chromiumArgs() {
  // playwright adds --no-sandbox itself when it runs as root.
  return ['--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic'];
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs() });
}

// scripts/serve-web on a free loopback port; resolves once it prints its address.
export function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(path.join(repoRoot, 'scripts', 'serve-web'), ['--port', '0', '--dir', pageDir],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (m) resolve({ url: m[1], stop: () => child.kill('SIGTERM') });
    });
    child.on('exit', (code) => reject(new Error(`serve-web exited with ${code}: ${out}`)));
  });
}

// Opens the page (with `args` for the game) and collects what would show a fault: page
// errors, console errors and any WebGL error the browser reports.
export async function openGame(context, url, args) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    const text = m.text();
    if (m.type() === 'error') problems.push('console error: ' + text);
    else if (/WebGL: |GL_INVALID|GL error/i.test(text)) problems.push('WebGL: ' + text);
  });
  await page.goto(url + 'index.html' + (args ? '?args=' + encodeURIComponent(args) : ''));
  return { page, problems: () => problems.slice() };
}

// Resolves as `promise` does, or fails naming `what` after `ms`: a page that stops answering
// fails the test instead of hanging it.
export function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms / 1000} s`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

export async function gameState(page) {
  return within(15000, 'the game\'s state', page.evaluate(() => {
    if (!window.Module || !Module.calledRun) return {};
    return JSON.parse(Module.ccall('wk_state', 'string', [], []));
  }));
}

// Polls the game's state until `ok(state)`; the last state, or a failure naming `what`.
export async function waitFor(page, ok, timeoutMs, what, everyMs = 200) {
  const end = Date.now() + timeoutMs;
  let state = {};
  while (Date.now() < end) {
    state = await gameState(page);
    if (ok(state)) return state;
    await page.waitForTimeout(everyMs);
  }
  const { saved, ...shown } = state;
  throw new Error(`no ${what} within ${timeoutMs / 1000} s; the game: ${JSON.stringify(shown)}`);
}
