// Plays the browser build in headless Chromium: a new player's page where
// the plan bot clears Level1; a new tab (the first one closed) that finds the
// cleared level still saved, goes from the splash through the menu to Level1
// by pressing Play, Career and the level's button at their screen positions
// and drives a few seconds with the keys; a reload that finds it saved again;
// a phone that fills its screen sideways, takes a tap, and asks to be turned
// when upright; a browser that refuses storage, where the game still plays.
// Screenshots go to OUT_DIR. Any console error or uncaught exception fails.
//   node play.mjs URL OUT_DIR
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

const base = process.argv[2] ?? 'http://127.0.0.1:8080/';
const out = process.argv[3] ?? 'web-test-out';
fs.mkdirSync(out, { recursive: true });

// Level1 is third in the build list; its clear key is its index less one.
const kLevel1ClearKey = '1';
// Where the buttons are on a 1280x720 screen (the UI lays out for that size).
const kPlayButton = { x: 640, y: 350 };
const kCareerButton = { x: 310, y: 370 };
const kLevel1Button = { x: 288, y: 280 };

// Lines the game logs at error level by design (the analytics start-up
// notice); anything else at error level is a fault.
const kExpectedErrors = [/^\[error\] NorvaneApp NorvaneInitial$/];

const problems = [];
const lines = [];
function watch(page, label) {
  page.on('console', (m) => {
    const line = `${label}: ${m.text()}`;
    lines.push(line);
    if (process.env.VELMORA_WEB_VERBOSE) console.log(line);
    if (m.type() === 'error' && !kExpectedErrors.some((e) => e.test(m.text())))
      problems.push(`console error: ${line}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught exception: ${label}: ${e.message}`));
  page.on('crash', () => problems.push(`page crashed: ${label}`));
}

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

const probe = {
  ready: (page) => page.evaluate(() => !!(window.Module && Module.velmoraReady)),
  scene: (page) => page.evaluate(() => (window.Module && Module.velmoraReady ? UTF8ToString(Module._velmora_scene()) : '')),
  frames: (page) => page.evaluate(() => (window.Module && Module.velmoraReady ? Module._velmora_frames() : 0)),
  active: (page, p) =>
    page.evaluate((p) => !!(window.Module && Module.velmoraReady && Module.ccall('velmora_active', 'number', ['string'], [p])), p),
  pref: (page, key) => page.evaluate((k) => Module.ccall('velmora_pref_int', 'number', ['string', 'number'], [k, -1]), key),
};

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (problems.length) throw new Error(problems.join('\n'));
    if (await test()) return;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await page.waitForTimeout(200);
  }
}

async function waitForScene(page, name, seconds) {
  await waitFor(page, `scene ${name}`, async () => (await probe.scene(page)) === name, seconds);
  // A few frames in it, so that its UI is laid out and drawn.
  const f = await probe.frames(page);
  await waitFor(page, `frames in ${name}`, async () => (await probe.frames(page)) > f + 10, seconds);
}

// A press by screen position, once the screen it belongs to is up and its
// transition has played.
async function press(page, at, shown, seconds = 30) {
  await waitFor(page, shown, () => probe.active(page, shown), seconds);
  await page.waitForTimeout(800);
  await page.mouse.move(at.x, at.y);
  await page.mouse.click(at.x, at.y, { delay: 120 });
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });

  // A new player's first page: the plan bot clears Level1 through the same
  // input layer a player uses.
  let page = await context.newPage();
  watch(page, 'plan');
  const opened = Date.now();
  await page.goto(`${base}?scene=Level1&bot=plan:/plans/Level1.json`);
  await waitForScene(page, 'Level1', 90);
  console.log(`Level1 playing ${((Date.now() - opened) / 1000).toFixed(1)} s after opening the page`);
  check(await page.evaluate(() => crossOriginIsolated), 'the page is cross-origin isolated (threads)');
  check((await probe.pref(page, kLevel1ClearKey)) !== 1, 'Level1 is not cleared at the start');
  await waitFor(page, 'the level-clear key', async () => (await probe.pref(page, kLevel1ClearKey)) === 1, 300);
  await page.screenshot({ path: path.join(out, 'cleared.png') });
  check(true, 'the plan bot cleared Level1');
  // The saved state reaches IndexedDB a moment after its commit.
  await page.waitForTimeout(2000);
  await page.close();

  // The tab was closed; a new one opens the game from the splash screen.
  page = await context.newPage();
  watch(page, 'menu');
  await page.goto(base);
  await waitForScene(page, 'Menu', 90);
  check((await probe.pref(page, kLevel1ClearKey)) === 1, 'the level-clear key survives closing the tab');
  await waitFor(page, 'the menu to finish loading', async () => !(await probe.active(page, 'Canvas/LoadingScrn')), 30);
  await page.screenshot({ path: path.join(out, 'menu.png') });
  await press(page, kPlayButton, 'Canvas/Mmenu/PlayButton');
  await press(page, kCareerButton, 'Canvas/ModeScreen/CareerButton');
  await waitFor(page, 'the level buttons', () => probe.active(page, 'Canvas/normal/Level1Button'), 30);
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(out, 'levels.png') });
  await press(page, kLevel1Button, 'Canvas/normal/Level1Button');
  await waitForScene(page, 'Level1', 90);
  check(true, 'Play, Career and the first level button open Level1');

  // Drive: throttle with a turn, then brake.
  await page.keyboard.down('ArrowUp');
  await page.waitForTimeout(1500);
  await page.keyboard.down('ArrowLeft');
  await page.waitForTimeout(1000);
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.up('ArrowUp');
  await page.keyboard.down('ArrowDown');
  await page.waitForTimeout(700);
  await page.keyboard.up('ArrowDown');
  const before = await probe.frames(page);
  await page.waitForTimeout(1000);
  check((await probe.frames(page)) > before, 'Level1 keeps drawing frames while driven');
  await page.screenshot({ path: path.join(out, 'level1.png') });

  await page.reload();
  await waitFor(page, 'the game to start', async () => (await probe.scene(page)) !== '', 90);
  check((await probe.pref(page, kLevel1ClearKey)) === 1, 'the level-clear key survives a reload');
  await page.close();

  // A phone held sideways (touch, 2x pixels), then upright. Same browser
  // profile, so the first-launch tour does not start a level by itself.
  page = await context.newPage();
  watch(page, 'phone');
  const cdp = await context.newCDPSession(page);
  const phone = (width, height) =>
    cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 2, mobile: true });
  await phone(844, 390);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(base);
  await waitForScene(page, 'Menu', 90);
  await waitFor(page, 'the menu to finish loading', async () => !(await probe.active(page, 'Canvas/LoadingScrn')), 30);
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { cw: c.clientWidth, ch: c.clientHeight, w: c.width, h: c.height,
             scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
             rotate: getComputedStyle(document.getElementById('rotate')).display };
  });
  check(layout.cw === 844 && layout.ch === 390 && layout.w === 1688 && layout.h === 780 && !layout.scrolls,
        `the canvas fills a landscape phone at its pixel density (${JSON.stringify(layout)})`);
  check(layout.rotate === 'none', 'a landscape phone is not asked to turn');
  await page.screenshot({ path: path.join(out, 'phone.png') });
  await waitFor(page, 'the menu', () => probe.active(page, 'Canvas/Mmenu/PlayButton'), 30);
  await page.waitForTimeout(800);
  const tap = async (x, y) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await page.waitForTimeout(120);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  await tap(kPlayButton.x * 844 / 1280, kPlayButton.y * 390 / 720);
  await waitFor(page, 'the mode screen after a tap', () => probe.active(page, 'Canvas/ModeScreen/CareerButton'), 30);
  check(true, 'a tap presses Play');
  // Tilt: the device's orientation reaches the input layer. (Headless
  // Chromium keeps the screen's angle at 0 whatever the emulated shape, so a
  // roll about the long axis is the sideways tilt here.)
  const tilt = () => page.evaluate(() => Module._velmora_tilt());
  check(Math.abs(await tilt()) < 1e-6, 'no tilt before the device reports its orientation');
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 0, gamma: 20 });
  await waitFor(page, 'the tilt to arrive', async () => Math.abs((await tilt()) - Math.sin(Math.PI / 9)) < 0.02, 10);
  check(true, 'the device orientation steers the tilt scheme');
  await phone(390, 844);
  await waitFor(page, 'the request to turn the phone',
                () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display === 'flex'), 10);
  check(true, 'an upright phone is asked to turn');
  if (problems.length) throw new Error(problems.join('\n'));
  await context.close();

  // A browser that refuses storage: the game plays on, on its in-memory state.
  const refusing = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await refusing.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {
      get() { throw new DOMException('storage refused', 'SecurityError'); },
    });
  });
  page = await refusing.newPage();
  watch(page, 'no storage');
  await page.goto(`${base}?scene=Level1`);
  await waitForScene(page, 'Level1', 90);
  check(lines.some((l) => /^no storage: storage: .*stays in memory/.test(l)), 'the refused storage is reported');
  check((await probe.pref(page, kLevel1ClearKey)) !== 1, 'without storage the game starts fresh and plays');
  if (problems.length) throw new Error(problems.join('\n'));
} catch (e) {
  failed = true;
  console.error(`FAILED: ${e.message}`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
