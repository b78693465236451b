// Plays recordings in Debian's chromium, each handed to the page as the run to watch with the
// game-state hash of every frame traced, and compares each trace with the one the recording build
// wrote. Prints one line: how many of the runs were identical every frame.
//   node replays.mjs SITE_DIR RUNS_DIR   (RUNS_DIR holds NAME.qfr with NAME.trace beside it)
import { readdirSync, readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, basename } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const [site, runs] = process.argv.slice(2);
if (!site || !runs) {
  console.error('usage: node replays.mjs SITE_DIR RUNS_DIR');
  process.exit(2);
}
const CHROMIUM = process.env.QF_CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const TRACE = '/trace.txt';
const MINUTES = 30;

/// The page's trace of one recording, once its run has ended and the trace holds its last frame.
async function browserTrace(browser, url, replay) {
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/api/runs/1/replay')
      request.respond({ status: 200, contentType: 'application/octet-stream', body: replay });
    else request.continue();
  });
  let ended;
  const summary = new Promise((resolve) => { ended = resolve; });
  page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('{"outcome"') || /desync|refused/.test(text)) ended(text);
  });
  await page.goto(`${url}?watch=1&server=${encodeURIComponent(url)}&speed=16&trace=${TRACE}`);
  let timer;
  const line = await Promise.race([summary, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('no end in time')), MINUTES * 60000);
  })]).finally(() => clearTimeout(timer));
  let trace = '';
  if (line.startsWith('{"outcome"')) {
    const frames = JSON.parse(line).frames;
    // The trace file is closed when the run's driver goes, a moment after the summary.
    for (let tries = 0; tries < 50; ++tries) {
      trace = await page.evaluate((path) => {
        try { return Module.FS.readFile(path, { encoding: 'utf8' }); } catch (error) { return ''; }
      }, TRACE);
      const last = trace.trimEnd().split('\n').pop() || '';
      if (last.startsWith(`${frames} `)) break;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }
  await page.close();
  return { line, trace };
}

const { server, url } = await serve(site, 0);
const profile = mkdtempSync(join(tmpdir(), 'quillfire-replays-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir: profile, args });
const names = readdirSync(runs).filter((file) => file.endsWith('.qfr')).map((file) => basename(file, '.qfr')).sort();
let same = 0;
const notes = [];
try {
  for (const name of names) {
    const { line, trace } = await browserTrace(browser, url, readFileSync(join(runs, `${name}.qfr`)));
    const expected = readFileSync(join(runs, `${name}.trace`), 'utf8');
    if (trace === expected) {
      ++same;
      continue;
    }
    const got = trace.split('\n');
    const first = expected.split('\n').findIndex((row, i) => row !== got[i]);
    notes.push(`${name} from frame ${first >= 0 ? first + 1 : '?'} (${line.slice(0, 80)})`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
const padded = 'WebAssembly (chromium)'.padEnd(24);
console.log(`${padded} ${same}/${names.length} identical every frame${notes.length ? ` (differ: ${notes.join('; ')})` : ''}`);
process.exit(same === names.length ? 0 : 1);
