// Plays the browser build in headless Chromium as a new player would: menu,
// Play, the first level by its button, a few seconds of driving, then a
// level cleared by the plan bot, and the cleared level still saved after a
// reload and after the tab was closed. Any console error or uncaught
// exception fails the run.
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
const kLevel1Button = { x: 285, y: 330 };

const problems = [];
function watch(page, label) {
  page.on('console', (m) => {
    const line = `${label}: ${m.text()}`;
    if (process.env.VELMORA_WEB_VERBOSE) console.log(line);
    if (m.type() === 'error') problems.push(`console error: ${line}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught exception: ${label}: ${e.message}`));
  page.on('crash', () => problems.push(`page crashed: ${label}`));
}

function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log(`ok: ${what}`);
}

const probe = {
  scene: (page) => page.evaluate(() => (window.Module && Module._velmora_scene ? UTF8ToString(Module._velmora_scene()) : '')),
  frames: (page) => page.evaluate(() => (window.Module && Module._velmora_frames ? Module._velmora_frames() : 0)),
  pref: (page, key) =>
    page.evaluate((k) => {
      const p = Module.stringToNewUTF8 ? Module.stringToNewUTF8(k) : allocateUTF8(k);
      const v = Module._velmora_pref_int(p, -1);
      Module._free(p);
      return v;
    }, key),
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

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required'],
});
let failed = false;
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  let page = await context.newPage();
  watch(page, 'first visit');
  const opened = Date.now();
  await page.goto(base);
  await waitForScene(page, 'Menu', 90);
  console.log(`menu shown ${((Date.now() - opened) / 1000).toFixed(1)} s after opening the page`);
  check(await page.evaluate(() => crossOriginIsolated), 'the page is cross-origin isolated (threads)');
  await page.screenshot({ path: path.join(out, 'menu.png') });

  await page.mouse.click(kPlayButton.x, kPlayButton.y);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, 'levels.png') });
  await page.mouse.click(kLevel1Button.x, kLevel1Button.y);
  await waitForScene(page, 'Level1', 60);
  check(true, 'Play and the first level button open Level1');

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
  check((await probe.pref(page, kLevel1ClearKey)) !== 1, 'Level1 is not cleared yet');

  // The plan bot clears Level1 through the same input layer.
  await page.goto(`${base}?scene=Level1&bot=plan:/plans/Level1.json`);
  await waitForScene(page, 'Level1', 60);
  await waitFor(page, 'the level-clear key', async () => (await probe.pref(page, kLevel1ClearKey)) === 1, 240);
  await page.screenshot({ path: path.join(out, 'cleared.png') });
  check(true, 'the plan bot cleared Level1');
  // Saved state reaches IndexedDB a moment after the commit.
  await page.waitForTimeout(2000);

  await page.reload();
  await waitForScene(page, 'Splash', 60).catch(() => {});
  await waitFor(page, 'the saved state', async () => (await probe.scene(page)) !== '', 60);
  check((await probe.pref(page, kLevel1ClearKey)) === 1, 'the level-clear key survives a reload');

  await page.close();
  page = await context.newPage();
  watch(page, 'new tab');
  await page.goto(base);
  await waitFor(page, 'the saved state', async () => (await probe.scene(page)) !== '', 60);
  check((await probe.pref(page, kLevel1ClearKey)) === 1, 'the level-clear key survives closing the tab');
  if (problems.length) throw new Error(problems.join('\n'));
} catch (e) {
  failed = true;
  console.error(`FAILED: ${e.message}`);
} finally {
  await browser.close();
}
process.exit(failed ? 1 : 0);
