// Starts the page's server and Debian's Chromium, headless, with WebGL 2 on
// the CPU (SwiftShader) and a phone's touch screen emulated; every console
// line of the page is kept for the tests to read.
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../tools/serve-web.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (tools/install-web-deps.sh installs it)');
}

export const viewport = { width: 1280, height: 720, hasTouch: true, isMobile: false, deviceScaleFactor: 1 };

export async function startBrowser({ buildDir = process.env.WW_WEB_BUILD ?? path.join(here, '../../build-web'),
                                     files = {} } = {}) {
  const server = await serve(buildDir, 0, { quiet: true, files });
  const profile = mkdtempSync(path.join(tmpdir(), 'ww-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    `--user-data-dir=${profile}`, `--window-size=${viewport.width},${viewport.height}`,
    // Frames keep coming to a page nobody looks at.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ];
  // Chromium's sandbox cannot start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
                                           defaultViewport: viewport, userDataDir: profile });
  const base = `http://127.0.0.1:${server.address().port}/wrenchworks.html`;
  return {
    browser, base,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page whose console lines are collected in `page.lines`.
export async function openPage(session, query = '') {
  const page = await session.browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
  await page.goto(session.base + query);
  return page;
}

// Waits until a console line matches; fails with the lines seen so far.
export async function waitForLine(page, pattern, timeoutMs = 120000) {
  const started = Date.now();
  for (;;) {
    const found = page.lines.find((l) => pattern.test(l));
    if (found) return found;
    if (Date.now() - started > timeoutMs)
      throw new Error(`no console line matched ${pattern}; saw:\n${page.lines.slice(-40).join('\n')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
