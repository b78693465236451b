// Figures of the web build in Debian's chromium: the autopilot's summary on a planet (to compare with
// the native build's for the same seed) and the frame times in the page over a stretch of game time.
//   node measure.mjs SITE_DIR PLANET SEED FROM_S TO_S [WIDTHxHEIGHT]
// Runs at one step per animation frame, so every frame is drawn; prints one JSON line.
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const [site, planet = '5', seed = '1', from = '114', to = '120', size = '540x960'] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const { server, url } = await serve(site, 0);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.QF_CHROMIUM || '/usr/bin/chromium', headless: true, args });
const page = await browser.newPage();
await page.setViewport({ width, height, deviceScaleFactor: 1 });
let summary = null;
page.on('console', (message) => {
  if (message.text().startsWith('{"outcome"')) summary = JSON.parse(message.text());
});
await page.goto(`${url}?autopilot=1&planet=${planet}&seed=${seed}`);
const first = Math.round(Number(from) * 60);
const last = Math.round(Number(to) * 60);
const frames = new Map(); // frame number -> [game ms, interval ms]
while (!summary) {
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const { count, frameMs, intervalMs } = await page.evaluate(() => window.quillfireStats);
  for (let i = 0; i < frameMs.length; ++i) {
    const frame = count - frameMs.length + i + 1;
    if (frame >= first && frame <= last) frames.set(frame, [frameMs[i], intervalMs[intervalMs.length - frameMs.length + i]]);
  }
}
const figures = (values) => {
  const sorted = values.filter((v) => v !== undefined).sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { frames: sorted.length, mean: +(sorted.reduce((a, b) => a + b, 0) / sorted.length).toFixed(2),
    p50: +at(0.5).toFixed(2), p95: +at(0.95).toFixed(2), max: +sorted[sorted.length - 1].toFixed(2) };
};
const values = [...frames.values()];
console.log(JSON.stringify({ planet, seed, window: size, from_s: +from, to_s: +to, summary,
  game_ms: figures(values.map((v) => v[0])), interval_ms: figures(values.map((v) => v[1])) }));
await browser.close();
server.close();
