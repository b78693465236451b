// Drives the site in Debian's chromium as a phone: a touch screen of 390 x 844 CSS pixels on a
// phone-sized screen (see web.test.mjs for why the screen matters), the page's console recorded.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const CHROMIUM = process.env.QF_CHROMIUM || '/usr/bin/chromium';
export const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The menu's node tags (menu/MenuScene.h) and the ship's in the battle layer (combat/Player.h).
export const TAG = { conquest: 70, planet1: 31, shipRow0: 81, start: 6, topLine: 1 };
export const SHIP_TAG = 200;
// Chromium's note when a synthetic touch could not be cancelled: the test's input, not the page's fault.
const TOUCH_INTERVENTION = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/;

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// A headless chromium of its own profile; `extraArgs` add to the usual ones (`--lang=ko`, say).
export async function launchPhoneBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'quillfire-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage',
    '--autoplay-policy=no-user-gesture-required', `--screen-info={${PHONE.width}x${PHONE.height}}`, ...extraArgs];
  // Chromium's sandbox cannot start as root (CI); anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// A new tab of `context` (phone-sized unless `viewport` says otherwise) that records its console
/// and errors, at `url`; `prepare(page)` runs before the page loads.
export async function openPage(context, url, { prepare = null, viewport = PHONE } = {}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  if (prepare) await prepare(page);
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    log.lines.push(message.text());
    if (message.type() === 'error' && !TOUCH_INTERVENTION.test(message.text())) log.errors.push(message.text());
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  await page.goto(url);
  return { page, log };
}

/// Waits for the game's first frame.
export async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.quillfireStats && window.quillfireStats.firstFrameMs !== null, { timeout });
}

/// The CSS-pixel centre of the running scene's node with `tag`, or null while there is none.
export async function nodeOnPage(page, tag) {
  return page.evaluate((wanted) => {
    const at = Module.quillfireDebug.nodeOnCanvas(wanted);
    if (!at) return null;
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + at.x * box.width, y: box.top + at.y * box.height };
  }, tag);
}

/// Waits until the node with `tag` is shown and has kept still for a moment (pages slide in).
export async function waitForNode(page, tag, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    const at = await nodeOnPage(page, tag);
    if (at && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) return at;
    last = at;
    assert.ok(Date.now() < deadline, `node ${tag} never settled on the page`);
    await pause(400);
  }
}

/// Taps the node with `tag` with a real touch once it has settled.
export async function tapNode(page, tag) {
  const at = await waitForNode(page, tag);
  await page.touchscreen.tap(at.x, at.y);
}

/// Taps through Conquest, planet 1, the first ship and Start, and waits for the ship to fly in.
export async function startBattle(page) {
  for (const tag of [TAG.conquest, TAG.planet1, TAG.shipRow0, TAG.start]) await tapNode(page, tag);
  await page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null, { timeout: 20000 }, TAG.start);
  const deadline = Date.now() + 20000;
  let last = null;
  for (;;) {
    const at = await nodeOnPage(page, SHIP_TAG);
    const shown = at && at.y > 0 && at.y < PHONE.height * 0.95;
    if (shown && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) return at;
    last = shown ? at : null;
    assert.ok(Date.now() < deadline, 'the ship never flew in');
    await pause(400);
  }
}

/// True while the game's frames advance (not paused, not counting down).
export async function animating(page) {
  return (await page.evaluate(() => Module._quillfire_is_animating())) === 1;
}
