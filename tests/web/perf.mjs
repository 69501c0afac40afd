// Frame rate and load time of the browser build in headless Chromium at
// 1280x720 (software GL, no frame-rate cap): for each scene, the seconds
// from opening the page to its first frame, then frames per second over
// the next SECONDS.
//   node perf.mjs URL SECONDS SCENE...
import { chromium } from 'playwright-core';

const [base, seconds, ...scenes] = process.argv.slice(2);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--disable-frame-rate-limit', '--disable-gpu-vsync', '--autoplay-policy=no-user-gesture-required'],
});
for (const scene of scenes) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const frames = () => page.evaluate(() => (window.Module && Module.velmoraReady ? Module._velmora_frames() : 0));
  const current = () => page.evaluate(() => (window.Module && Module.velmoraReady ? UTF8ToString(Module._velmora_scene()) : ''));
  // The page notes when the scene's first frame was drawn, in its own clock
  // (milliseconds since the navigation started).
  await page.addInitScript((name) => {
    const poll = setInterval(() => {
      const M = window.Module;
      if (M && M.velmoraReady && M._velmora_frames() > 0 && UTF8ToString(M._velmora_scene()) === name) {
        window.velmoraFirstFrame = performance.now();
        clearInterval(poll);
      }
    }, 2);
  }, scene);
  await page.goto(`${base}?scene=${scene}`);
  while ((await current()) !== scene || (await frames()) < 1) await page.waitForTimeout(20);
  await page.waitForFunction(() => window.velmoraFirstFrame !== undefined);
  const load = (await page.evaluate(() => window.velmoraFirstFrame)) / 1000;
  await page.waitForTimeout(1000);  // past the first frames' shader and buffer set-up
  const f0 = await frames();
  const s0 = Date.now();
  await page.waitForTimeout(Number(seconds) * 1000);
  const fps = ((await frames()) - f0) / ((Date.now() - s0) / 1000);
  console.log(`${scene}: ${fps.toFixed(1)} frames/s; first frame ${load.toFixed(2)} s after opening the page`);
  await page.close();
}
await browser.close();
