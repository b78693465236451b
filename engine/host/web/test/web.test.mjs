// The web build in Debian's chromium, headless, with a phone's viewport and touch: the page loads
// cleanly and draws the front page, real taps reach a battle, the store outlives a reload, the
// autopilot plays a planet to its end, and the service worker starts the game offline.
//   QF_WEB_SITE=build-web/site node --test web.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const SITE = process.env.QF_WEB_SITE;
const CHROMIUM = process.env.QF_CHROMIUM || '/usr/bin/chromium';
// A phone: 390 x 844 CSS pixels at twice the density, touch only.
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The menu's node tags (menu/MenuScene.h).
const TAG = { conquest: 70, planet1: 31, shipRow0: 81, start: 6, topLine: 1 };
// Chromium's note when a synthetic touch could not be cancelled; it reports the test's input, not
// a fault of the page.
const TOUCH_INTERVENTION = /^Ignored attempt to cancel a touch\w+ event with cancelable=false/;
// QF_WEB_SHOTS=DIR keeps the screenshots the tests look at.
const SHOTS = process.env.QF_WEB_SHOTS;

let browser;
let server;
let siteUrl;
let profile;

before(async () => {
  assert.ok(SITE, 'QF_WEB_SITE names the built site');
  ({ server, url: siteUrl } = await serve(SITE, 0));
  profile = mkdtempSync(join(tmpdir(), 'quillfire-chromium-'));
  // WebGL in software (no GPU here); /tmp rather than a small /dev/shm for shared memory.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage',
    '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox cannot start as root (CI); anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
  const sizes = siteSizes(SITE);
  console.log(`site: ${(sizes.raw / 1e6).toFixed(2)} MB, ${(sizes.gzip / 1e6).toFixed(2)} MB gzip-compressed`);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

/// Bytes of the site's files as they are and gzip-compressed (as the server sends them; PNGs as is).
function siteSizes(dir) {
  let raw = 0;
  let gzip = 0;
  for (const name of readdirSync(dir)) {
    const bytes = readFileSync(join(dir, name));
    raw += bytes.length;
    gzip += name.endsWith('.png') ? bytes.length : gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip };
}

/// A new phone-sized tab that records its console and errors.
async function openPage(path = '') {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const log = { lines: [], errors: [] };
  page.on('console', (message) => {
    log.lines.push(message.text());
    if (message.type() === 'error' && !TOUCH_INTERVENTION.test(message.text())) log.errors.push(message.text());
  });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  await page.goto(siteUrl + path);
  return { page, log };
}

/// Waits for the game's first frame; returns the milliseconds from navigation to it.
async function firstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.quillfireStats && window.quillfireStats.firstFrameMs !== null,
    { timeout });
  return page.evaluate(() => window.quillfireStats.firstFrameMs);
}

async function framesDrawn(page) {
  return page.evaluate(() => window.quillfireStats.frameMs.length + window.quillfireStats.intervalMs.length);
}

/// The CSS-pixel centre of the running scene's node with `tag`, or null while there is none.
async function nodeOnPage(page, tag) {
  return page.evaluate((wanted) => {
    const at = Module.quillfireDebug.nodeOnCanvas(wanted);
    if (!at) return null;
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + at.x * box.width, y: box.top + at.y * box.height };
  }, tag);
}

/// Waits until the node with `tag` is shown and has kept still for a moment (pages slide in), then
/// taps it with a real touch.
async function tapNode(page, tag, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    const at = await nodeOnPage(page, tag);
    if (at && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) {
      await page.touchscreen.tap(at.x, at.y);
      return at;
    }
    last = at;
    assert.ok(Date.now() < deadline, `node ${tag} never settled on the page`);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
}

/// RGBA of the screenshot's pixels at CSS-pixel points, decoded by the page's own image decoder.
async function pixelsAt(page, points, name) {
  const png = await page.screenshot({ encoding: 'base64' });
  if (SHOTS && name) {
    mkdirSync(SHOTS, { recursive: true });
    writeFileSync(join(SHOTS, name), Buffer.from(png, 'base64'));
  }
  return page.evaluate(async (data, wanted, scale) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return wanted.map((p) => Array.from(context.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data));
  }, png, points, PHONE.deviceScaleFactor);
}

/// Waits for a console line that `matches`; returns it.
async function waitForLine(log, matches, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const line = log.lines.find(matches);
    if (line) return line;
    assert.ok(Date.now() < deadline, 'the console line never came');
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
}

async function storedInt(page, key) {
  return page.evaluate((name) => Module.quillfireDebug.settingInt(name), key);
}

const green = ([r, g, b]) => g > 90 && g > r + 40 && g > b + 10;
const dark = ([r, g, b]) => r + g + b < 120;

let phone; // the tab the first tests share: one player's first visits

test('the page loads without console errors and draws the front page', async () => {
  phone = await openPage();
  const loadMs = await firstFrame(phone.page);
  console.log(`load to the first menu frame: ${Math.round(loadMs)} ms`);
  const conquest = await waitForNode(phone.page, TAG.conquest);
  const topLine = await nodeOnPage(phone.page, TAG.topLine);
  assert.ok(topLine, 'the front page has its top line');
  // The Conquest button's green frame left and right of its centre, dark space in the corners.
  // Rows left and right of the centre, across where its frame must be.
  const row = (from, to) => Array.from({ length: 16 }, (_, i) => ({ x: from + ((to - from) * i) / 15, y: conquest.y }));
  const pixels = await pixelsAt(phone.page, [
    ...row(conquest.x - 95, conquest.x - 55), ...row(conquest.x + 55, conquest.x + 95),
    { x: 4, y: PHONE.height * 0.3 }, { x: PHONE.width - 4, y: PHONE.height * 0.7 }, topLine,
  ], 'front-page.png');
  const [cornerTop, cornerBottom, line] = pixels.slice(32);
  assert.ok(pixels.slice(0, 16).some(green) && pixels.slice(16, 32).some(green),
    `the Conquest button's frame is drawn: ${JSON.stringify(pixels.slice(0, 32))}`);
  assert.ok(dark(cornerTop) && dark(cornerBottom), `space around it is dark: ${cornerTop} / ${cornerBottom}`);
  assert.ok(line[2] > 120 && line[2] > line[0] + 60, `the top line is cyan: ${line}`);
  assert.equal(await storedInt(phone.page, 'DataRunCount'), 1, 'the first load counts one run');
  assert.deepEqual(phone.log.errors, []);
});

/// Waits for the node to be shown and settled without tapping it; returns its centre.
async function waitForNode(page, tag, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    const at = await nodeOnPage(page, tag);
    if (at && last && Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) return at;
    last = at;
    assert.ok(Date.now() < deadline, `node ${tag} never settled on the page`);
    await new Promise((resolve) => setTimeout(resolve, 400));
  }
}

test('taps go through Conquest, planet 1, the first ship and Start into a running battle', async () => {
  const { page, log } = phone;
  await tapNode(page, TAG.conquest);
  await tapNode(page, TAG.planet1);
  await tapNode(page, TAG.shipRow0);
  await tapNode(page, TAG.start);
  // The menu leaves for the battle scene.
  await page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null,
    { timeout: 20000 }, TAG.start);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const before = await framesDrawn(page);
  const first = await page.screenshot({ encoding: 'base64' });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  assert.ok(await framesDrawn(page) > before + 10, 'frames advance in the battle');
  const second = await page.screenshot({ encoding: 'base64' });
  assert.notEqual(first, second, 'the battle moves');
  // The HUD's cyan line under its top bar crosses the whole screen: look for it in three columns.
  const columns = [50, 200, 330];
  const strip = columns.flatMap((x) => Array.from({ length: 15 }, (_, i) => ({ x, y: 18 + i })));
  const hud = await pixelsAt(page, strip, 'battle.png');
  const cyan = ([r, g, b]) => b > 150 && g > 100 && b > r + 60;
  for (let c = 0; c < columns.length; ++c)
    assert.ok(hud.slice(c * 15, c * 15 + 15).some(cyan), `the HUD line is drawn at x=${columns[c]}`);
  assert.deepEqual(log.errors, []);
});

test('a reload keeps the store: the second load counts two runs', async () => {
  const { page, log } = phone;
  await page.reload();
  await firstFrame(page);
  assert.equal(await storedInt(page, 'DataRunCount'), 2);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the autopilot plays planet 1 to its stage clear and prints its summary', async () => {
  const { page, log } = await openPage('?autopilot=1&planet=1&seed=1&speed=16');
  await firstFrame(page);
  const line = await waitForLine(log, (text) => text.startsWith('{"outcome"'), 600000);
  assert.equal(JSON.parse(line).outcome, 'stage_clear', line);
  assert.deepEqual(log.errors, []);
  await page.close();
});

test('the service worker is registered and the game starts with the network cut', async () => {
  const { page, log } = await openPage();
  await firstFrame(page);
  const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
  assert.equal(scope, siteUrl);
  await page.waitForFunction(async () => {
    const names = await caches.keys();
    if (!names.some((name) => name.startsWith('quillfire-'))) return false;
    const cache = await caches.open(names.find((name) => name.startsWith('quillfire-')));
    return (await cache.keys()).length >= 8;
  }, { timeout: 30000, polling: 500 });
  await page.setOfflineMode(true);
  await page.reload();
  await firstFrame(page);
  await waitForNode(page, TAG.conquest); // the front page is up again
  await page.setOfflineMode(false);
  assert.deepEqual(log.errors, []);
  await page.close();
});

/// Points around the debug view's 60 Hz line (app/debug/DebugOverlay.cpp: the graph's top at 0.82 of
/// the height, 0.12 of the width tall, the line half way up), in eight columns across the graph.
function budgetLineColumns() {
  const y = 0.18 * PHONE.height + 0.06 * PHONE.width;
  return Array.from({ length: 8 }, (_, c) => {
    const x = PHONE.width * (0.05 + 0.05 * c);
    return Array.from({ length: 9 }, (_, i) => ({ x, y: y - 4 + i }));
  });
}

/// True when most columns across the graph cross its red 60 Hz line.
async function showsDebugView(page, name) {
  const columns = budgetLineColumns();
  const pixels = await pixelsAt(page, columns.flat(), name);
  const red = ([r, g, b]) => r > 190 && g < 110 && b < 110;
  const crossed = columns.filter((column, c) => pixels.slice(c * 9, c * 9 + 9).some(red)).length;
  return crossed >= 6;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 700));

test('F3 shows the debug view, again adds the shapes, a third time takes it away; ?debug=1 opens with it', async () => {
  const { page, log } = await openPage();
  await firstFrame(page);
  await waitForNode(page, TAG.conquest);
  assert.equal(await showsDebugView(page), false, 'no debug view before F3');
  await page.keyboard.press('F3');
  await settle();
  assert.equal(await showsDebugView(page, 'debug-figures.png'), true, 'F3 shows the frame-time graph');
  await page.keyboard.press('F3');
  await settle();
  assert.equal(await showsDebugView(page), true, 'the second F3 keeps the graph and adds the shapes');
  await page.keyboard.press('F3');
  await settle();
  assert.equal(await showsDebugView(page), false, 'the third F3 takes the view away');
  assert.deepEqual(log.errors, []);
  await page.close();

  const opened = await openPage('?debug=1');
  await firstFrame(opened.page);
  await settle();
  assert.equal(await showsDebugView(opened.page), true, '?debug=1 opens with the view');
  assert.deepEqual(opened.log.errors, []);
  await opened.page.close();
});
