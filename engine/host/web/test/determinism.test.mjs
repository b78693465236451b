// The browser's build plays the same game as the native one: the autopilot's run of a planet with a
// seed ends with the same summary in Debian's chromium as in the native program given the page's
// frame, a run recorded in the page plays back natively, and a native recording plays in the page.
//   QF_WEB_SITE=build-web/site QF_NATIVE_GAME=build/quillfire node --test determinism.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const SITE = process.env.QF_WEB_SITE;
const NATIVE = resolve(process.env.QF_NATIVE_GAME || '../../../../build/quillfire');
// The native build's recordings that pin the rules.
const GUARD_REPLAYS = resolve(dirname(fileURLToPath(import.meta.url)), '../../../../tests/data/replays');
const CHROMIUM = process.env.QF_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// What a replay does not reproduce: the machine's timings.
const UNTIMED = (summary) => {
  const { worst_frame_ms: _worst, wall_seconds: _wall, ...rest } = summary;
  return rest;
};

let browser;
let server;
let siteUrl;
let profile;

before(async () => {
  assert.ok(SITE, 'QF_WEB_SITE names the built site');
  ({ server, url: siteUrl } = await serve(SITE, 0));
  profile = mkdtempSync(join(tmpdir(), 'quillfire-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

/// `promise`, or an error after `ms`; the timer goes with the answer, so it never holds the process.
async function inTime(promise, ms, message) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(message)), ms); });
  try {
    return await Promise.race([promise, late]);
  } finally {
    clearTimeout(timer);
  }
}

/// The browser's run: its frame, its summary line and, with `record`, its replay file's bytes.
async function browserRun(planet, seed, record = false) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  const lines = [];
  let done;
  const summary = new Promise((resolve) => { done = resolve; });
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (text.startsWith('{"outcome"')) done(text);
  });
  const recording = record ? '&record=/recorded.qfr' : '';
  await page.goto(`${siteUrl}?autopilot=1&planet=${planet}&seed=${seed}&speed=16${recording}`);
  const line = await inTime(summary, 600000, 'no summary in time');
  // The file is written before the summary is printed.
  const replay = record ? Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/recorded.qfr'))))
    : null;
  await page.close();
  const frame = lines.map((text) => /^\[web\] the scene's frame is (\d+)x(\d+)/.exec(text)).find(Boolean);
  assert.ok(frame, 'the page names its frame');
  return { frame: `${frame[1]}x${frame[2]}`, summary: JSON.parse(line), replay };
}

/// The native program's last line (its summary) for these arguments; throws when it fails.
function nativeSummary(args) {
  const out = execFileSync(NATIVE, ['--headless', ...args], { encoding: 'utf8' });
  return JSON.parse(out.trim().split('\n').pop());
}

for (const planet of [1, 5]) {
  test(`planet ${planet} with seed 1 ends alike in the browser and natively`, async () => {
    const web = await browserRun(planet, 1, planet === 1);
    const native = nativeSummary(['--autopilot', '--planet', String(planet), '--seed', '1', '--window', web.frame]);
    console.log(`planet ${planet}, frame ${web.frame}: ${JSON.stringify(UNTIMED(web.summary))}`);
    assert.deepEqual(UNTIMED(web.summary), UNTIMED(native));
    if (!web.replay) return;
    // The page's recording plays back natively, in its own frame, to the same end.
    const path = join(profile, 'recorded-in-the-browser.qfr');
    writeFileSync(path, web.replay);
    assert.deepEqual(UNTIMED(nativeSummary(['--replay', path])), UNTIMED(web.summary));
  });
}

test('a native recording plays back in the browser to the same end', async () => {
  // The guard replay of planet 1, recorded by the native build, handed to the page as the run to watch.
  const replay = readFileSync(resolve(GUARD_REPLAYS, 'planet_1.qfr'));
  const native = nativeSummary(['--replay', resolve(GUARD_REPLAYS, 'planet_1.qfr')]);
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/api/runs/1/replay')
      request.respond({ status: 200, contentType: 'application/octet-stream', body: replay });
    else request.continue();
  });
  const lines = [];
  let done;
  const summary = new Promise((resolve) => { done = resolve; });
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    if (text.startsWith('{"outcome"') || /desync|refused|cannot/.test(text)) done(text);
  });
  await page.goto(`${siteUrl}?watch=1&server=${encodeURIComponent(siteUrl)}&speed=16`);
  const line = await inTime(summary, 600000, 'no summary in time');
  await page.close();
  assert.ok(line.startsWith('{"outcome"'), `the page played the native run: ${line}\n${lines.slice(-5).join('\n')}`);
  assert.deepEqual(UNTIMED(JSON.parse(line)), UNTIMED(native));
});
