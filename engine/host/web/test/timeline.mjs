// Where a load's time goes: each request (start, first byte, end) and the page's own steps (the
// wasm's compile and instantiation, the start of main, the first menu frame), in milliseconds from
// the navigation, on chromium's throttled network (10 Mbit/s, 40 ms round trip by default).
//   node timeline.mjs SITE_DIR [RUNS] [MBIT] [LATENCY_MS]
// Each run loads the page from an empty cache, then once more from the service worker; prints one
// table per load.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve } from './serve.mjs';

const [site, runs = '1', mbit = '10', latency = '40'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node timeline.mjs SITE_DIR [RUNS] [MBIT] [LATENCY_MS]');
  process.exit(2);
}
const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Runs in the page before its own scripts: notes when the wasm's instantiation starts and ends, and
// when the runtime is ready (main is called right after).
function hooks() {
  const steps = [];
  window.quillfireTimeline = steps;
  const note = (name) => steps.push({ name, at: performance.now() });
  for (const name of ['instantiateStreaming', 'instantiate', 'compileStreaming', 'compile']) {
    const original = WebAssembly[name];
    WebAssembly[name] = function (...args) {
      note(`wasm ${name} start`);
      return original.apply(this, args).then((result) => {
        note(`wasm ${name} end`);
        return result;
      });
    };
  }
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value && value !== module) {
        const ready = value.onRuntimeInitialized;
        value.onRuntimeInitialized = () => {
          note('runtime ready, main starts');
          if (ready) ready();
        };
      }
      module = value;
    },
  });
}

async function load(page, label) {
  if (label === 'cold') await page.goto(siteUrl);
  else await page.reload();
  await page.waitForFunction(() => window.quillfireStats && window.quillfireStats.firstFrameMs !== null, { timeout: 60000 });
  const { steps, firstFrame } = await page.evaluate(() => ({
    steps: window.quillfireTimeline, firstFrame: window.quillfireStats.firstFrameMs,
  }));
  // The page's own resource timings place the requests on its clock.
  const resources = await page.evaluate(() => performance.getEntriesByType('resource').concat(
    performance.getEntriesByType('navigation')).map((entry) => ({
    url: entry.name, start: entry.startTime, firstByte: entry.responseStart, end: entry.responseEnd,
    body: entry.encodedBodySize, worker: entry.workerStart > 0,
  })));
  const rows = resources.map((r) => ({
    what: new URL(r.url).pathname.replace(/^\//, '') || 'index.html', start: r.start, firstByte: r.firstByte,
    end: r.end, note: `${r.body} bytes${r.worker ? ', worker' : ''}`,
  }));
  for (const step of steps) rows.push({ what: step.name, start: step.at });
  rows.push({ what: 'first menu frame', start: firstFrame });
  rows.sort((a, b) => a.start - b.start);
  console.log(`\n${label} load (${mbit} Mbit/s, ${latency} ms):`);
  const ms = (value) => (value === undefined ? '' : String(Math.round(value))).padStart(6);
  console.log(`${'what'.padEnd(34)} ${'start'.padStart(6)} ${'byte1'.padStart(6)} ${'end'.padStart(6)}`);
  for (const row of rows) console.log(`${row.what.padEnd(34)} ${ms(row.start)} ${ms(row.firstByte)} ${ms(row.end)}  ${row.note || ''}`);
  return firstFrame;
}

const { server, url: siteUrl } = await serve(site, 0);
const profile = mkdtempSync(join(tmpdir(), 'quillfire-timeline-'));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-dev-shm-usage',
  `--screen-info={${PHONE.width}x${PHONE.height}}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.QF_CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args });
try {
  for (let run = 0; run < Number(runs); ++run) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(PHONE);
    await page.evaluateOnNewDocument(hooks);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: Number(latency), downloadThroughput: (Number(mbit) * 1e6) / 8,
      uploadThroughput: (Number(mbit) * 1e6) / 8,
    });
    await load(page, 'cold');
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.active && navigator.serviceWorker.controller;
    }, { timeout: 60000, polling: 500 });
    await load(page, 'warm');
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
