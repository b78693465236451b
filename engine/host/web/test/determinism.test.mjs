// The browser's build plays the same game as the native one: the autopilot's run of a planet with a
// seed ends with the same summary in Debian's chromium as in the native program given the page's
// frame, and a run recorded in the page plays back natively.
//   QF_WEB_SITE=build-web/site QF_NATIVE_GAME=build/quillfire node --test determinism.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const SITE = process.env.QF_WEB_SITE;
const NATIVE = resolve(process.env.QF_NATIVE_GAME || '../../../../build/quillfire');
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
  const line = await Promise.race([summary,
    new Promise((_, reject) => setTimeout(() => reject(new Error('no summary in time')), 600000))]);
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
