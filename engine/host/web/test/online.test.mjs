// The page against the real quillfire-server, which serves the site from the same origin (as
// `make serve` does): an autopilot run finished in the page reaches the server and is answered for,
// and a player in another browser profile opens the rank button's overlay and gets the online
// boards with a verified run on them, changes their name through the page's own prompt, and starts
// the day's challenge from it by Enter; a third player taps the day's challenge, flies its battle to
// its end and finds their verified score on the day's board. The service worker keeps the site but
// never /api/.
//   QF_WEB_SITE=build-web/site QF_SERVER_EXE=build/quillfire-server QF_GAME_EXE=build/quillfire \
//     node --test online.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const SITE = process.env.QF_WEB_SITE;
const SERVER_EXE = process.env.QF_SERVER_EXE;
const GAME_EXE = process.env.QF_GAME_EXE;
const CHROMIUM = process.env.QF_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TAG_RANK = 3; // the front page's rank button (MenuScene::TAG_RANK)
const TAG_NAME_BUTTON = 0x51D1; // the overlay's "Change name" (LeaderboardOverlay::kNameButtonTag)
const TAG_DAILY_BUTTON = 0x51D2; // the day's challenge's "Play" (LeaderboardOverlay::kDailyButtonTag)
const TAG_SP_CIRCLE = 72; // the battle's special-weapon ring (GameScene::TAG_SP_CIRCLE)
const TODAY = new Date().toISOString().slice(0, 10);
const U64 = (1n << 64n) - 1n;

// The server's choice of the day's challenge (server/DailyChallenge.cpp), to find a salt whose
// challenge today is the infinity mode: its battle ends with a score on the day's board however
// it is flown, so a player who only waits still ends on the board.
function fnv1a(text) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(text, 'utf8')) hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & U64;
  return hash;
}
function mix(x) {
  x ^= x >> 30n;
  x = (x * 0xbf58476d1ce4e5b9n) & U64;
  x ^= x >> 27n;
  x = (x * 0x94d049bb133111ebn) & U64;
  return x ^ (x >> 31n);
}
function infinitySalt(day) {
  for (let i = 0; ; i++) {
    const salt = 'web-test-' + i;
    if (mix((fnv1a(salt + '/' + day) + 1n) & U64) % 17n === 0n) return salt;
  }
}

let browser;
let server;
let url;
let work;

/// Starts the server on a free port; resolves with its address once it says where it serves.
function startServer() {
  return new Promise((resolve, reject) => {
    const log = join(work, 'server.log');
    server = spawn(SERVER_EXE, ['--db', 'sqlite:' + join(work, 'boards.db'), '--listen', '127.0.0.1:0',
      '--site', SITE, '--workers', '2', '--game', GAME_EXE, '--daily-salt', infinitySalt(TODAY)], { stdio: ['ignore', 'pipe', 'inherit'] });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+)\//.exec(text);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error('quillfire-server ended with ' + code + '; see ' + log)));
  });
}

before(async () => {
  assert.ok(SITE && SERVER_EXE && GAME_EXE, 'QF_WEB_SITE, QF_SERVER_EXE and QF_GAME_EXE name the builds');
  work = mkdtempSync(join(tmpdir(), 'quillfire-online-'));
  url = await startServer();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage',
    '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true,
    userDataDir: join(work, 'profile'), args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.removeAllListeners('exit');
    server.kill('SIGTERM');
  }
  if (work) rmSync(work, { recursive: true, force: true });
});

/// A phone-sized tab in `context` that records its console.
async function openPage(context, path) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('pageerror: ' + error));
  await page.goto(url + '/' + path);
  return { page, lines };
}

/// The CSS-pixel spot of the running scene's node with `tag`, once it shows (twenty seconds at most).
async function nodeOnPage(page, tag) {
  for (let i = 0; i < 40; i++) {
    const at = await page.evaluate((wanted) => {
      const spot = Module.quillfireDebug.nodeOnCanvas(wanted);
      if (!spot) return null;
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { x: box.left + spot.x * box.width, y: box.top + spot.y * box.height };
    }, tag);
    if (at) return at;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.fail('node ' + tag + ' never showed');
}

/// The spot of the node with `tag` once it has kept still for a moment (the overlay slides in).
async function settledNode(page, tag) {
  let last = await nodeOnPage(page, tag);
  for (let i = 0; i < 40; i++) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    const at = await nodeOnPage(page, tag);
    if (Math.abs(at.x - last.x) < 0.5 && Math.abs(at.y - last.y) < 0.5) return at;
    last = at;
  }
  assert.fail('node ' + tag + ' never settled');
}

async function waitForLine(lines, matches, timeout) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const line = lines.find(matches);
    if (line) return line;
    assert.ok(Date.now() < deadline, 'the console line never came; the page said:\n' + lines.slice(-20).join('\n'));
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

test('an autopilot run finished in the page is sent and the server answers for it', async () => {
  const { page, lines } = await openPage(browser.defaultBrowserContext(),
    '?autopilot=1&planet=1&seed=2&speed=16&server');
  const line = await waitForLine(lines, (text) => /^\[online\] (run \d+|the service)/.test(text), 300000);
  assert.ok(!line.includes('cannot take the run now'), line);
  // The server plays the run again itself. A page built by another compiler than the server's game
  // is refused by name until every build plays a seed alike; a matching one is verified.
  if (line.includes('refused')) {
    assert.match(line, /other rules/, line);
  } else {
    await waitForLine(lines, (text) => /^\[online\] run \d+ verified/.test(text), 120000);
  }
  assert.match(await waitForLine(lines, (text) => text.startsWith('[online] playing as '), 1000), /as \S/);
  assert.ok(!lines.some((text) => /[0-9a-f]{64}/.test(text)), 'the secret must never be logged');
  await page.close();
});

test('another player opens the rank overlay and gets the online boards with a verified run', async () => {
  // A verified run from the native game, which the server's verifier is.
  execFileSync(GAME_EXE, ['--headless', '--autopilot', '--planet', '1', '--seed', '3', '--server', url,
    '--name', 'Native 7', '--data-dir', join(work, 'native')], { stdio: 'ignore' });
  const context = await browser.createBrowserContext(); // its own store: another player
  const boards = [];
  const { page, lines } = await openPage(context, '?server');
  page.on('response', async (response) => {
    if (response.url().includes('/api/boards/')) boards.push({ url: response.url(), body: await response.text() });
  });
  await page.waitForFunction(() => window.quillfireStats && window.quillfireStats.firstFrameMs !== null,
    { timeout: 60000 });
  await waitForLine(lines, (text) => text.startsWith('[online] playing as '), 30000);
  const at = await nodeOnPage(page, TAG_RANK);
  await new Promise((resolve) => setTimeout(resolve, 1500)); // the front page settles
  await page.touchscreen.tap(at.x, at.y);
  const deadline = Date.now() + 30000;
  while (!boards.some((board) => board.url.includes('/api/boards/conquest')) && Date.now() < deadline)
    await new Promise((resolve) => setTimeout(resolve, 250));
  const conquest = boards.find((board) => board.url.includes('/api/boards/conquest'));
  assert.ok(conquest, 'the overlay never asked for the conquest board');
  const entries = JSON.parse(conquest.body).entries;
  assert.ok(entries.some((entry) => entry.name === 'Native 7' && entry.score === 1), conquest.body);
  assert.ok(boards.some((board) => board.url.includes('/api/boards/daily')));
  // The service worker never answers for the service: /api/ is not in its cache.
  const cached = await page.evaluate(async () => {
    const names = await caches.keys();
    let urls = [];
    for (const name of names) urls = urls.concat((await (await caches.open(name)).keys()).map((r) => r.url));
    return urls;
  });
  assert.ok(!cached.some((cachedUrl) => cachedUrl.includes('/api/')), cached.join('\n'));

  // The overlay's name button opens the page's own prompt; the name typed there is taken.
  const renamed = [];
  page.on('response', async (response) => {
    if (response.url().includes('/api/players/me/name')) renamed.push({ status: response.status(), body: await response.text() });
  });
  page.once('dialog', (dialog) => dialog.accept('Web Ace'));
  const button = await nodeOnPage(page, TAG_NAME_BUTTON);
  await page.touchscreen.tap(button.x - 5, button.y);
  const until = Date.now() + 20000;
  while (renamed.length === 0 && Date.now() < until) await new Promise((resolve) => setTimeout(resolve, 250));
  assert.equal(renamed.length, 1, 'the new name never reached the service');
  assert.equal(renamed[0].status, 200, renamed[0].body);
  assert.equal(JSON.parse(renamed[0].body).name, 'Web Ace');

  // The day's challenge shows with its button; Enter on the keyboard closes the boards and the day's
  // battle begins.
  await nodeOnPage(page, TAG_DAILY_BUTTON);
  await page.keyboard.press('Enter');
  await page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null, { timeout: 10000 },
    TAG_NAME_BUTTON);
  await nodeOnPage(page, TAG_SP_CIRCLE);
  await context.close();
});

test('a player taps the day\'s challenge, flies it to its end, and the verified score is on the day\'s board', async () => {
  const daily = await (await fetch(url + '/api/daily')).json();
  assert.equal(daily.planet, 'infinity', 'the salt was chosen for an infinity day: ' + JSON.stringify(daily));
  const context = await browser.createBrowserContext(); // a third player
  // Fast-forwarded: every step is still a 1/60 s frame, so the run verifies as one at normal speed.
  const { page, lines } = await openPage(context, '?server&speed=8');
  const name = (await waitForLine(lines, (text) => text.startsWith('[online] playing as '), 60000)).slice('[online] playing as '.length);
  const rank = await settledNode(page, TAG_RANK);
  await page.touchscreen.tap(rank.x, rank.y);
  const play = await settledNode(page, TAG_DAILY_BUTTON);
  await page.touchscreen.tap(play.x, play.y);
  await page.waitForFunction((tag) => Module.quillfireDebug.nodeOnCanvas(tag) === null, { timeout: 10000 },
    TAG_DAILY_BUTTON);
  await nodeOnPage(page, TAG_SP_CIRCLE);
  // The player lets the ship be shot down; the battle's end sends its replay.
  const sent = await waitForLine(lines, (text) => /^\[online\] run \d+ sent/.test(text), 400000);
  const id = /run (\d+)/.exec(sent)[1];
  let run;
  for (const until = Date.now() + 120000; Date.now() < until;) {
    run = await (await fetch(url + '/api/runs/' + id)).json();
    if (run.status !== 'queued') break;
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  assert.equal(run.status, 'verified', 'the page\'s own battle plays back natively: ' + JSON.stringify(run));
  assert.equal(run.name, name);
  assert.equal(run.summary.outcome, 'game_over');
  const board = await (await fetch(url + '/api/boards/daily?day=' + TODAY)).json();
  const mine = board.entries.find((entry) => entry.name === name);
  assert.ok(mine, 'the player is on the day\'s board: ' + JSON.stringify(board));
  assert.equal(mine.autopilot, false, 'a player\'s run is not the autopilot\'s');
  assert.equal(String(mine.run), id);
  await context.close();
});
