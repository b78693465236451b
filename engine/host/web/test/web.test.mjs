// The web build in Debian's chromium, headless, with a phone's viewport and touch: the page loads
// cleanly and draws the front page, real taps reach a battle, the store outlives a reload, the
// autopilot plays a planet to its end, and the service worker starts the game offline.
//   QF_WEB_SITE=build-web/site node --test web.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { cpSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { PHONE, SHIP_TAG, TAG, launchPhoneBrowser, nodeOnPage, openPage as openPhonePage, pause, waitForNode } from './phone.mjs';
import { serve } from './serve.mjs';

const SITE = process.env.QF_WEB_SITE;
// QF_WEB_SHOTS=DIR keeps the screenshots the tests look at.
const SHOTS = process.env.QF_WEB_SHOTS;

let browser;
let phoneBrowser;
let server;
let siteUrl;

before(async () => {
  assert.ok(SITE, 'QF_WEB_SITE names the built site');
  ({ server, url: siteUrl } = await serve(SITE, 0));
  // WebGL in software (no GPU here); /tmp rather than a small /dev/shm for shared memory. The
  // screen is the phone's: in full screen the page's compositor takes the screen's size, and with
  // headless chromium's own 800 x 600 screen under a 390 x 844 phone the touch regions it keeps end
  // at 600 px, so no touch lower down reaches the page (its touchstart arrives non-cancelable and
  // its touchmoves never come). A phone's screen is its viewport.
  phoneBrowser = await launchPhoneBrowser();
  browser = phoneBrowser.browser;
});

after(async () => {
  if (phoneBrowser) await phoneBrowser.close();
  if (server) server.close();
});

/// A new phone-sized tab that records its console and errors. `context` is the browser's (one
/// profile) unless given; `prepare(page)` runs before the page loads.
function openPage(path = '', { context = browser, prepare = null, viewport = PHONE } = {}) {
  return openPhonePage(context, siteUrl + path, { prepare, viewport });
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
async function pixelsAt(page, points, name, scale = PHONE.deviceScaleFactor) {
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
  }, png, points, scale);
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
  // The menu's track is not in the pack: it arrives after the first frame and starts then.
  await phone.page.waitForFunction(() => Module._quillfire_music_playing() === 1, { timeout: 30000 });
  assert.deepEqual(phone.log.errors, []);
});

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

/// Drags `finger` (a touch already down at `from`) by `by` CSS pixels in small steps, one every few
/// frames, as a finger moves.
async function dragBy(finger, from, by, steps = 12) {
  for (let i = 1; i <= steps; ++i) {
    await finger.move(from.x + (by.x * i) / steps, from.y + (by.y * i) / steps);
    await pause(60);
  }
}

/// Waits until the ship has flown in: on the screen and still.
async function waitForShip(page, timeout = 20000) {
  const deadline = Date.now() + timeout;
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

/// The ship's move in CSS pixels while `act` runs.
async function shipMoveDuring(page, act) {
  const before = await nodeOnPage(page, SHIP_TAG);
  assert.ok(before, 'the ship is on the screen');
  await act();
  await pause(200);
  const after = await nodeOnPage(page, SHIP_TAG);
  return { x: after.x - before.x, y: after.y - before.y, before };
}

/// The ship steers by the finger's movement (scaled by the game's steering factor, 1.1), wherever
/// the finger is; moves that land in one frame count once, so it may fall a little short.
function assertSteeredBy(moved, by, what) {
  for (const axis of ['x', 'y']) {
    if (by[axis] === 0) continue;
    const ratio = moved[axis] / by[axis];
    assert.ok(ratio > 0.5 && ratio < 1.6, `${what}: the ship moved ${moved[axis].toFixed(1)} px on ${axis} for a drag of ${by[axis]} px`);
  }
}

test('after the full-screen request a drag steers the ship, with one finger and with two', async () => {
  const { page, log } = phone;
  await waitForShip(page);
  // The first tap of the visit asked for the full screen.
  assert.equal(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.tagName), 'HTML');
  // One finger, put down away from the ship: the ship follows its movement, not its place.
  // Low on the screen, where a thumb rests.
  const oneFrom = { x: PHONE.width * 0.3, y: PHONE.height * 0.85 };
  const oneBy = { x: 60, y: -40 };
  const one = await shipMoveDuring(page, async () => {
    const finger = await page.touchscreen.touchStart(oneFrom.x, oneFrom.y);
    await pause(100);
    await dragBy(finger, oneFrom, oneBy);
    await finger.end();
  });
  assert.ok(Math.abs(one.before.x - oneFrom.x) > 20, 'the finger went down away from the ship');
  assertSteeredBy(one, oneBy, 'one finger');
  await pause(800); // no double tap with the next touch
  // Two fingers: one rests, the other drags; the moving one steers.
  const rest = { x: PHONE.width * 0.2, y: PHONE.height * 0.5 };
  const twoFrom = { x: PHONE.width * 0.75, y: PHONE.height * 0.8 };
  const twoBy = { x: -70, y: 0 };
  const two = await shipMoveDuring(page, async () => {
    const still = await page.touchscreen.touchStart(rest.x, rest.y);
    await pause(100);
    const moving = await page.touchscreen.touchStart(twoFrom.x, twoFrom.y);
    await pause(100);
    await dragBy(moving, twoFrom, twoBy);
    await moving.end();
    await still.end();
  });
  assertSteeredBy(two, twoBy, 'two fingers');
  assert.deepEqual(log.errors, []);
});

test('a hidden page pauses: the sound stops, and back on the page the pause screen holds the battle', async () => {
  const { page, log } = phone;
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 5000 });
  await page.waitForFunction(() => !Module.SDL2 || !Module.SDL2.audioContext || Module.SDL2.audioContext.state !== 'running',
    { timeout: 5000 });
  await page.bringToFront();
  await other.close();
  await page.waitForFunction(() => !document.hidden, { timeout: 5000 });
  await pause(1000);
  assert.equal(await page.evaluate(() => Module._quillfire_is_animating()), 0, 'the battle waits on the pause screen');
  const ship = await nodeOnPage(page, SHIP_TAG);
  const finger = await page.touchscreen.touchStart(PHONE.width * 0.3, PHONE.height * 0.7);
  await dragBy(finger, { x: PHONE.width * 0.3, y: PHONE.height * 0.7 }, { x: 50, y: 0 });
  await finger.end();
  const still = await nodeOnPage(page, SHIP_TAG);
  assert.ok(Math.abs(still.x - ship.x) < 1, 'a drag on the pause screen does not steer the ship');
  // Resume (the pause screen's upper button, in the middle just below the centre): the battle goes
  // on only after the 3-2-1 count.
  await page.touchscreen.tap(PHONE.width * 0.5, PHONE.height * 0.52);
  await pause(700);
  assert.equal(await page.evaluate(() => Module._quillfire_is_animating()), 0, 'the count runs first');
  await page.waitForFunction(() => Module._quillfire_is_animating() === 1, { timeout: 10000 });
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

/// Taps the middle of the page element matching `selector` with a finger.
async function tapElement(page, selector) {
  const box = await (await page.waitForSelector(selector, { visible: true, timeout: 20000 })).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

const panelText = (page) => page.$eval('#elsewhere .text', (element) => element.textContent);

test('two tabs: the second plays only after taking over, the first stops, and no launch is lost', async () => {
  // A profile of their own: the lock and the store are the two tabs' alone.
  const context = await browser.createBrowserContext();
  const first = await openPage('', { context });
  await firstFrame(first.page);
  const runs = await storedInt(first.page, 'DataRunCount');
  assert.equal(runs, 1);
  const second = await openPage('', { context });
  await second.page.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
  assert.match(await panelText(second.page), /open in another tab/);
  assert.equal(await second.page.evaluate(() => window.quillfireStats.firstFrameMs), null, 'the second tab waits');
  await tapElement(second.page, '#elsewhere button');
  await firstFrame(second.page);
  assert.equal(await storedInt(second.page, 'DataRunCount'), runs + 1, 'the second launch counts on the first one');
  await first.page.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
  assert.match(await panelText(first.page), /taken over/);
  await first.page.bringToFront();
  const stopped = await first.page.evaluate(() => window.quillfireStats.count);
  await pause(500);
  assert.equal(await first.page.evaluate(() => window.quillfireStats.count), stopped, 'the first tab draws no more');
  // Back in the first tab: it reloads, finds the game open elsewhere, and takes it back.
  await tapElement(first.page, '#elsewhere button');
  await first.page.waitForFunction(() => document.getElementById('elsewhere').style.display === 'flex', { timeout: 20000 });
  assert.match(await panelText(first.page), /open in another tab/);
  await tapElement(first.page, '#elsewhere button');
  await first.page.waitForFunction(() => window.quillfireStats.firstFrameMs !== null, { timeout: 60000 });
  assert.equal(await storedInt(first.page, 'DataRunCount'), runs + 2);
  await second.page.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
  assert.deepEqual(first.log.errors, []);
  assert.deepEqual(second.log.errors, []);
  await context.close();
});

test('without IndexedDB the game plays from memory and says so', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page, log } = await openPage('', {
      context,
      prepare: (tab) => tab.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })),
    });
    await firstFrame(page);
    const notice = await page.$eval('#notice', (element) => getComputedStyle(element).display !== 'none' && element.textContent);
    assert.match(notice, /does not keep your progress/);
    assert.equal(await storedInt(page, 'DataRunCount'), 1);
    await tapNode(page, TAG.conquest);
    await waitForNode(page, TAG.planet1);
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

test('notices are small, shorten long values, let drags through and close with their button', async () => {
  const context = await browser.createBrowserContext();
  try {
    const { page } = await openPage(`?lang=${'x'.repeat(5000)}&speed=abc`, { context });
    // Both notices: the ignored speed (from the page) and the refused language (from the game).
    await page.waitForFunction(() => document.querySelectorAll('#notice .lines div').length >= 2, { timeout: 30000 });
    const lines = await page.$$eval('#notice .lines div', (rows) => rows.map((row) => row.textContent));
    assert.ok(lines.some((line) => /speed=abc was ignored/.test(line)), JSON.stringify(lines));
    for (const line of lines) assert.ok(line.length <= 241, `a notice line is cut: ${line.length} characters`);
    const box = await (await page.$('#notice')).boundingBox();
    assert.ok(box.height < 90, `the notice is small: ${box.height} px`);
    await tapElement(page, '#notice button');
    assert.equal(await page.$eval('#notice', (element) => getComputedStyle(element).display), 'none', 'the close button hides it');
    await page.close();
    // A notice over a battle: a drag that starts on it still steers the ship.
    const played = await openPage('?speed=1000', { context });
    await played.page.waitForSelector('#notice', { visible: true, timeout: 30000 });
    assert.match(await played.page.$eval('#notice', (element) => element.textContent), /speed=1000 was ignored/);
    for (const tag of [TAG.conquest, TAG.planet1, TAG.shipRow0, TAG.start]) await tapNode(played.page, tag);
    await played.page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null, { timeout: 20000 }, TAG.start);
    await waitForShip(played.page);
    const on = await (await played.page.$('#notice .lines')).boundingBox();
    // (Its middle: the special ring sits at the bottom left.)
    const from = { x: on.x + on.width / 2, y: on.y + on.height / 2 };
    const by = { x: 50, y: -30 };
    const moved = await shipMoveDuring(played.page, async () => {
      const finger = await played.page.touchscreen.touchStart(from.x, from.y);
      await pause(100);
      await dragBy(finger, from, by);
      await finger.end();
    });
    assertSteeredBy(moved, by, 'a drag from the notice');
  } finally {
    await context.close();
  }
});

test('on a notched phone the frame and its HUD stay inside the safe area', async () => {
  const context = await browser.createBrowserContext();
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  try {
    const { page, log } = await openPage('', {
      context,
      viewport: { ...PHONE, deviceScaleFactor: 3 },
      prepare: async (tab) => (await tab.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', { insets }),
    });
    await firstFrame(page);
    for (const tag of [TAG.conquest, TAG.planet1, TAG.shipRow0, TAG.start]) await tapNode(page, tag);
    await page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null, { timeout: 20000 }, TAG.start);
    await pause(3000);
    // The HUD's cyan line under its top bar: below the notch, and nothing of it inside the notch.
    const column = (x, from, to) => Array.from({ length: to - from }, (_, i) => ({ x, y: from + i }));
    const cyan = ([r, g, b]) => b > 150 && g > 100 && b > r + 60;
    for (const x of [50, 200, 330]) {
      const notch = await pixelsAt(page, column(x, 0, insets.top), null, 3);
      const below = await pixelsAt(page, column(x, insets.top, insets.top + 40), x === 200 ? 'notch.png' : null, 3);
      assert.ok(!notch.some(cyan), `nothing of the HUD inside the notch at x=${x}`);
      assert.ok(below.some(cyan), `the HUD line is drawn below the notch at x=${x}`);
    }
    assert.deepEqual(log.errors, []);
    if (SHOTS) {
      // The README's picture: the phone's notch and home bar drawn over the page where they would be.
      await page.evaluate((top) => {
        const add = (css) => {
          const part = document.createElement('div');
          part.style.cssText = 'position: fixed; z-index: 10; background: #000; ' + css;
          document.body.appendChild(part);
        };
        add(`top: 0; left: 50%; width: 150px; margin-left: -75px; height: ${top - 14}px; border-radius: 0 0 20px 20px; box-shadow: 0 0 0 1px #444;`);
        add('bottom: 9px; left: 50%; width: 134px; margin-left: -67px; height: 5px; border-radius: 3px; background: #ddd;');
      }, insets.top);
      await page.screenshot({ path: join(SHOTS, 'web_phone_notch.png') });
    }
  } finally {
    await context.close();
  }
});

test('a rebuild is announced, and only the files it changed are fetched again', async () => {
  // A copy of the site on a server of its own, rebuilt with a changed page by the build's own step.
  const root = mkdtempSync(join(tmpdir(), 'quillfire-rebuild-'));
  const site = join(root, 'site');
  const source = join(root, 'source');
  const icons = join(root, 'icons');
  cpSync(SITE, site, { recursive: true });
  // The build's brotli copies by content, so only the changed page is compressed again.
  const compressed = join(root, 'compressed');
  cpSync(join(SITE, '..', 'site-brotli'), compressed, { recursive: true });
  const here = dirname(fileURLToPath(import.meta.url));
  cpSync(join(here, '..', 'site'), source, { recursive: true });
  mkdirSync(icons);
  for (const icon of ['icon-192.png', 'icon-512.png']) cpSync(join(SITE, icon), join(icons, icon));
  const requests = [];
  const { server: rebuiltServer, url } = await serve(site, 0, { onRequest: (path) => requests.push(path) });
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const said = [];
    page.on('console', (message) => said.push(message.text()));
    await page.setViewport(PHONE);
    await page.goto(url);
    await firstFrame(page);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.active && navigator.serviceWorker.controller;
    }, { timeout: 60000, polling: 500 });
    // The rebuild: the same game, a page with one more line.
    const page0 = readFileSync(join(source, 'index.html'), 'utf8');
    writeFileSync(join(source, 'index.html'), page0.replace('</body>', '<!-- rebuilt -->\n</body>'));
    execFileSync('cmake', [`-DSITE_SRC=${source}`, `-DSITE=${site}`, `-DICONS=${icons}`, `-DMUSIC=${join(SITE, 'music')}`,
      `-DSOUNDS=${join(SITE, 'sounds')}`, `-DNODE=${process.execPath}`, `-DCOMPRESSED=${compressed}`,
      '-P', join(here, '..', 'build', 'MakeSite.cmake')]);
    requests.length = 0;
    await page.reload();
    await firstFrame(page);
    try {
      // After the earlier tests' pages, headless chromium holds this page's update check for up to
      // a minute on a 2-core machine (it asks the network only then); alone it answers at once.
      await page.waitForSelector('#update', { visible: true, timeout: 120000 });
    } catch (error) {
      // Why no note: the workers' states and what was fetched since the rebuild.
      const workers = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const state = (worker) => (worker ? worker.state : null);
        return registration && { installing: state(registration.installing), waiting: state(registration.waiting),
          active: state(registration.active), controlled: !!navigator.serviceWorker.controller };
      });
      assert.fail(`no new-version note: workers ${JSON.stringify(workers)}, fetched ${JSON.stringify(requests)}, ` +
                  `page said ${JSON.stringify(said.slice(-10))}`);
    }
    const fetched = requests.filter((path) => path !== '/sw.js');
    assert.deepEqual([...new Set(fetched)], ['/index.html'], `only the changed page travels: ${JSON.stringify(fetched)}`);
    // The note's tap reloads into the new version.
    await tapElement(page, '#update');
    await page.waitForFunction(() => document.documentElement.innerHTML.includes('<!-- rebuilt -->'), { timeout: 30000 });
    await firstFrame(page);
  } finally {
    await context.close();
    rebuiltServer.close();
    rmSync(root, { recursive: true, force: true });
  }
});

test('turned to landscape outside full screen, the page asks to turn the phone upright', async () => {
  const context = await browser.createBrowserContext();
  try {
    const landscape = { width: PHONE.height, height: PHONE.width, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const { page, log } = await openPage('', { context, viewport: landscape });
    await firstFrame(page);
    const hint = await page.$eval('#turn', (element) => getComputedStyle(element).display !== 'none' && element.textContent);
    assert.match(hint, /Turn your phone/);
    await page.setViewport(PHONE);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display === 'none', { timeout: 5000 });
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

test('a failed download says so instead of loading forever', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (new URL(request.url()).pathname.endsWith('/quillfire.data')) request.abort('internetdisconnected');
      else request.continue();
    });
    await page.goto(siteUrl);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), { timeout: 30000 });
    assert.match(await page.$eval('#loading', (element) => element.textContent), /could not be downloaded/);
  } finally {
    await context.close();
  }
});

/// The game's frames and clock at each of `count` animation frames, with the page's draws so far.
async function sampleGameFrames(page, count) {
  return page.evaluate((wanted) => new Promise((resolve, reject) => {
    const samples = [];
    const sample = (at) => {
      try {
        samples.push({ at, frames: Module._quillfire_game_frames(), clock: Module._quillfire_game_clock_micros(),
          draws: window.quillfireStats.count });
      } catch (error) {
        reject(error);
        return;
      }
      if (samples.length < wanted) requestAnimationFrame(sample);
      else resolve(samples);
    };
    requestAnimationFrame(sample);
  }), count);
}

test('the page steps the game in whole 1/60 s frames, sixty a second whatever its animation frames', async () => {
  // The browser's own animation frames, then a page that gets every other one (a 30 Hz display).
  const halfRate = (page) => page.evaluateOnNewDocument(() => {
    const real = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => real(() => real(callback));
  });
  for (const [display, prepare] of [['own rate', null], ['every other frame', halfRate]]) {
    const context = await browser.createBrowserContext();
    try {
      const { page, log } = await openPage('', { context, prepare });
      await firstFrame(page);
      await pause(1500); // past the loading's first busy frames
      const samples = await sampleGameFrames(page, 90);
      // Whenever the page looks, the clock stands at the end of a whole frame: n * 1e6 / 60 µs on
      // from its start (1 s), exactly as the headless verifier counts.
      for (const s of samples)
        assert.equal(s.clock - 1e6, Math.floor(s.frames * 1e6 / 60), `${display}: frame ${s.frames} at ${s.clock}`);
      const first = samples[0], last = samples[samples.length - 1];
      const seconds = (last.at - first.at) / 1000;
      const perSecond = (last.frames - first.frames) / seconds;
      const stepsPerDraw = (last.frames - first.frames) / (last.draws - first.draws);
      console.log(`${display}: ${((last.draws - first.draws) / seconds).toFixed(1)} draws and ` +
        `${perSecond.toFixed(1)} game frames a second, ${stepsPerDraw.toFixed(2)} a draw`);
      assert.ok(perSecond > 45 && perSecond < 64, `${display}: ${perSecond.toFixed(1)} game frames a second`);
      for (let i = 1; i < samples.length; ++i)
        assert.ok(samples[i].frames >= samples[i - 1].frames, 'the game never steps back');
      if (prepare) assert.ok(stepsPerDraw > 1.6, `at half rate two steps a draw, not ${stepsPerDraw.toFixed(2)}`);
      assert.deepEqual(log.errors, []);
    } finally {
      await context.close();
    }
  }
});
