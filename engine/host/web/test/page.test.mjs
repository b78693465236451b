// The page's own words in English and Korean, and the keyboard on the pause screen, in Debian's
// chromium as a phone: an English browser and one whose languages are Korean.
//   QF_WEB_SITE=build-web/site node --test page.test.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';
import { serve } from './serve.mjs';
import { TAG, animating, firstFrame, launchPhoneBrowser, openPage, pause, startBattle, waitForNode } from './phone.mjs';

const SITE = process.env.QF_WEB_SITE;
const SOURCE = join(dirname(fileURLToPath(import.meta.url)), '..', 'site');
const HANGUL = /[\uac00-\ud7a3]/;

/// texts.js run as the page runs it, with this URL query, these browser languages and this copy of
/// the last stored language; returns its pageTexts and the page's local storage.
function loadTexts({ search = '', languages = ['en-US'], remembered = null } = {}) {
  const storage = new Map(remembered ? [['quillfire-language', remembered]] : []);
  const page = {
    location: { search },
    navigator: { languages, language: languages[0] },
    localStorage: { getItem: (key) => storage.get(key) ?? null, setItem: (key, value) => storage.set(key, value) },
    document: { documentElement: {}, querySelectorAll: () => [] },
    URLSearchParams,
  };
  vm.runInNewContext(readFileSync(join(SOURCE, 'texts.js'), 'utf8') + '\nthis.pageTexts = pageTexts;', page);
  return { texts: page.pageTexts, storage };
}

const placeholders = (text) => [...text.matchAll(/\{(\w+)\}/g)].map((match) => match[1]).sort();

test('every page text has English and Korean with the same values, and the page shows no other', () => {
  const { texts } = loadTexts();
  for (const [key, entry] of Object.entries(texts.TEXTS)) {
    assert.deepEqual(Object.keys(entry).sort(), ['en', 'ko'], key);
    assert.ok(entry.en.trim() && entry.ko.trim(), `${key} is written in both`);
    assert.ok(HANGUL.test(entry.ko), `${key} is Korean in Korean: ${entry.ko}`);
    assert.deepEqual(placeholders(entry.ko), placeholders(entry.en), `${key} fills in the same values`);
  }
  // Every key the page and its script name is in the table, and every text of the table is used.
  const html = readFileSync(join(SOURCE, 'index.html'), 'utf8');
  const script = html + readFileSync(join(SOURCE, 'pre.js'), 'utf8');
  const named = new Set([
    ...[...script.matchAll(/data-(?:text|label)="(\w+)"/g)],
    ...[...script.matchAll(/(?:pageTexts\.show\([^,]+,|\bsay\(|sayNotice\(|showElsewhere\()\s*'(\w+)'/g)],
  ].map((match) => match[1]));
  assert.deepEqual([...named].sort(), Object.keys(texts.TEXTS).sort());
  // No words in the page's markup outside the table, and no text written straight by its script.
  const body = html.slice(html.indexOf('<body>'), html.indexOf('<script'));
  for (const [, attributes, words] of body.matchAll(/<\w+([^>]*)>([^<]*[A-Za-z][^<]*)</g))
    assert.match(attributes, /data-text="/, `"${words}" comes from the table`);
  for (const [, attributes] of body.matchAll(/<\w+([^>]*aria-label[^>]*)>/g))
    assert.match(attributes, /data-label="/, 'the button\'s label comes from the table');
  const literal = script.match(/.*textContent\s*=\s*(['"`])(?!\1).*/);
  assert.equal(literal, null, `no words are set without the table: ${literal && literal[0]}`);
});

test('the language: ?lang= first, then the stored choice, then the browser\'s languages, then English', () => {
  const cases = [
    { search: '?lang=ko', languages: ['en-US'], stored: 0, want: 'ko' },
    { search: '?lang=en', languages: ['ko-KR'], stored: 1, want: 'en' },
    { search: '?lang=xx', languages: ['ko-KR'], want: 'ko' },
    { languages: ['en-US'], stored: 1, want: 'ko' },
    { languages: ['ko-KR'], stored: 0, want: 'en' },
    { languages: ['ko-KR'], stored: 0, remembered: 'ko', want: 'en' },
    { languages: ['en-US'], remembered: 'ko', want: 'ko' },
    { languages: ['ko'], remembered: 'en', want: 'en' },
    { languages: ['ko'], remembered: 'fr', want: 'ko' },
    { languages: ['fr-FR', 'ko-KR'], want: 'ko' },
    { languages: ['de-DE'], want: 'en' },
    { languages: [], want: 'en' },
  ];
  for (const { stored, want, ...page } of cases) {
    const { texts } = loadTexts(page);
    if (stored !== undefined) texts.setStored(stored);
    assert.equal(texts.chosen(), want, JSON.stringify({ ...page, stored }));
  }
  // The stored choice is remembered for the next visit's first moments.
  const { texts, storage } = loadTexts();
  texts.setStored(1);
  assert.equal(storage.get('quillfire-language'), 'ko');
  assert.equal(texts.text('speedIgnored', { value: 'abc' }), 'speed=abc 옵션은 무시되었습니다. 1부터 16까지의 정수만 쓸 수 있습니다.');
});

let server;
let siteUrl;
let english;
let korean;

before(async () => {
  assert.ok(SITE, 'QF_WEB_SITE names the built site');
  ({ server, url: siteUrl } = await serve(SITE, 0));
  english = await launchPhoneBrowser();
  korean = await launchPhoneBrowser(['--accept-lang=ko-KR,ko']);
});

after(async () => {
  if (english) await english.close();
  if (korean) await korean.close();
  if (server) server.close();
});

const noticeLines = (page) => page.$$eval('#notice .lines div', (rows) => rows.map((row) => row.textContent));

async function waitForNotice(page, matches) {
  await page.waitForFunction((source) => Array.from(document.querySelectorAll('#notice .lines div'))
    .some((row) => new RegExp(source).test(row.textContent)), { timeout: 30000 }, matches.source);
}

/// The page's fixed words: the turn hint, the update note, the panel's button, the close button's label.
const fixedWords = (page) => page.evaluate(() => [
  document.getElementById('turn').textContent,
  document.getElementById('update').textContent,
  document.querySelector('#elsewhere button').textContent,
  document.querySelector('#notice button').getAttribute('aria-label'),
  document.documentElement.lang,
]);

/// True when two Hangul syllables come out as different shapes in the notices' font (a missing
/// glyph draws the same box for both).
const drawsHangul = (page) => page.evaluate(() => {
  const font = getComputedStyle(document.querySelector('#notice')).font;
  const shape = (text) => {
    const canvas = new OffscreenCanvas(32, 32);
    const context = canvas.getContext('2d');
    context.font = font;
    context.fillText(text, 4, 24);
    return Array.from(context.getImageData(0, 0, 32, 32).data).join();
  };
  return shape('새') !== shape('버') && shape('새') !== shape('\u{10fffd}');
});

test('a Korean browser shows the page\'s words in Korean, with Hangul drawn; an English one in English', async () => {
  const { texts } = loadTexts();
  const ko = (key) => texts.TEXTS[key].ko;
  const context = await korean.browser.createBrowserContext();
  try {
    const { page, log } = await openPage(context, `${siteUrl}?speed=abc`);
    await waitForNotice(page, /speed=abc 옵션은 무시되었습니다/);
    assert.deepEqual(await fixedWords(page), [ko('turnUpright'), ko('updateReady'), ko('playHere'), ko('close'), 'ko']);
    assert.ok(await drawsHangul(page), 'Hangul shows in the notices\' font, not boxes');
    await firstFrame(page);
    // The second tab of the same browser, and a browser without IndexedDB.
    const second = await openPage(context, siteUrl);
    await second.page.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
    assert.equal(await second.page.$eval('#elsewhere .text', (element) => element.textContent), ko('openElsewhere'));
    await second.page.close();
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
  const bare = await korean.browser.createBrowserContext();
  try {
    const { page } = await openPage(bare, siteUrl, {
      prepare: (tab) => tab.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })),
    });
    await waitForNotice(page, new RegExp(ko('storeRefused').slice(0, 20)));
    await firstFrame(page);
  } finally {
    await bare.close();
  }
  const plain = await english.browser.createBrowserContext();
  try {
    const { page } = await openPage(plain, `${siteUrl}?speed=abc`);
    await waitForNotice(page, /The option speed=abc was ignored/);
    assert.deepEqual(await fixedWords(page), ['Turn your phone upright to play', 'A new version is ready: tap to reload',
      'Play here', 'Close', 'en']);
    assert.ok(!(await noticeLines(page)).some((line) => HANGUL.test(line)));
  } finally {
    await plain.close();
  }
});

test('in an English browser the language stored in the game decides, from the first moment of the next visit', async () => {
  const { texts } = loadTexts();
  const context = await english.browser.createBrowserContext();
  try {
    // The player plays in Korean once: the game stores the choice.
    const chose = await openPage(context, `${siteUrl}?lang=ko`);
    await firstFrame(chose.page);
    await chose.page.waitForFunction(() => localStorage.getItem('quillfire-language') === 'ko', { timeout: 10000 });
    await pause(500);
    await chose.page.waitForFunction(() => !Module.quillfireStore.running && !Module.quillfireStore.again, { timeout: 10000 });
    await chose.page.close();
    // The next visit, without ?lang: Korean before the game has opened its store, and after.
    const { page, log } = await openPage(context, `${siteUrl}?speed=abc`);
    await waitForNotice(page, /speed=abc 옵션은 무시되었습니다/);
    const second = await openPage(context, siteUrl);
    await second.page.waitForSelector('#elsewhere', { visible: true, timeout: 20000 });
    assert.equal(await second.page.$eval('#elsewhere .text', (element) => element.textContent), texts.TEXTS.openElsewhere.ko);
    await second.page.close();
    // Without the remembered copy the page starts in the browser's English and takes the stored
    // Korean from the game as soon as it plays.
    await firstFrame(page);
    await page.evaluate(() => localStorage.removeItem('quillfire-language'));
    await page.reload();
    await firstFrame(page);
    await page.waitForFunction(() => document.documentElement.lang === 'ko', { timeout: 10000 });
    assert.equal(await page.$eval('#turn', (element) => element.textContent), texts.TEXTS.turnUpright.ko);
    assert.equal(await page.evaluate(() => localStorage.getItem('quillfire-language')), 'ko');
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});

/// Presses a key as a player does (the DevTools protocol's key events) and gives the game a few frames.
async function press(page, key) {
  await page.keyboard.press(key);
  await pause(150);
}

async function waitUntilAnimating(page, wanted, timeout = 10000) {
  await page.waitForFunction((on) => Module._quillfire_is_animating() === on, { timeout }, wanted ? 1 : 0);
}

/// Whether the page held each key back from the browser, for the keys pressed meanwhile.
async function heldBack(page, keys) {
  await page.evaluate(() => {
    window.keysHeld = {};
    // After the game's own handler on the window: it sees whether the game took the key.
    window.addEventListener('keydown', (event) => { window.keysHeld[event.code] = event.defaultPrevented; });
  });
  for (const key of keys) await press(page, key);
  return page.evaluate(() => window.keysHeld);
}

test('keys reach the pause screen: Escape and P pause, the arrows and Tab move its focus, Enter presses', async () => {
  const context = await english.browser.createBrowserContext();
  try {
    const { page, log } = await openPage(context, siteUrl);
    await firstFrame(page);
    const runs = await page.evaluate(() => Module.quillfireDebug.settingInt('DataRunCount'));
    await startBattle(page);
    assert.ok(await animating(page));
    // The browser keeps its own keys (reload, full screen, Tab out of the page) during the battle;
    // the game's keys do nothing in the browser.
    assert.deepEqual(await heldBack(page, ['F5', 'F11', 'Tab', 'ArrowLeft', 'Space']),
      { F5: false, F11: false, Tab: false, ArrowLeft: true, Space: true });
    assert.ok(await animating(page), 'Tab does not pause the battle');

    // P pauses; on the pause screen Tab is the game's; two Tabs come back to Resume, and Enter
    // resumes after the 3-2-1 count.
    await press(page, 'KeyP');
    await waitUntilAnimating(page, false);
    assert.deepEqual(await heldBack(page, ['Tab', 'Tab']), { Tab: true });
    await press(page, 'Enter');
    await pause(300);
    assert.equal(await animating(page), false, 'the count runs first');
    await waitUntilAnimating(page, true);

    // Escape pauses and Escape backs out of the pause screen: the battle goes on.
    await press(page, 'Escape');
    await waitUntilAnimating(page, false);
    await press(page, 'Escape');
    await waitUntilAnimating(page, true);

    // Back from the background the pause screen is up and hears the keys.
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 5000 });
    await page.bringToFront();
    await other.close();
    await pause(500);
    assert.equal(await animating(page), false, 'the battle waits on the pause screen');
    await press(page, 'Enter');
    await waitUntilAnimating(page, true);

    // Quit: Down to Quit, Enter asks (the focus on No), Tab to Yes, Enter quits. A page cannot
    // close, so the game starts again at its front page, with the store kept.
    await press(page, 'Escape');
    await waitUntilAnimating(page, false);
    await press(page, 'ArrowDown');
    await press(page, 'Enter');
    await pause(300);
    assert.equal(await page.evaluate(() => window.quillfireStats.firstFrameMs !== null), true, 'still the same page');
    await press(page, 'Tab');
    await Promise.all([page.waitForNavigation({ timeout: 20000 }), press(page, 'Enter')]);
    await firstFrame(page);
    await waitForNode(page, TAG.conquest);
    assert.equal(await page.evaluate(() => Module.quillfireDebug.settingInt('DataRunCount')), runs + 1);
    assert.deepEqual(log.errors, []);
  } finally {
    await context.close();
  }
});
