// The page's figures for tools/bench.sh: load to first frame in a fresh browser (median of
// several loads), and frames per second of a bot run at 540x960, counted by the game: paced
// by the browser's animation frames, and with the browser's frame limit off (uncapped, as
// the desktop's --uncapped), which shows the headroom.
//
//   node tests/web/bench_page.mjs PAGE_FOLDER [LOADS] [RUN_SECONDS]
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';

const [pageFolder, loadsText = '7', secondsText = '10'] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: bench_page.mjs PAGE_FOLDER [LOADS] [RUN_SECONDS]');
  process.exit(2);
}
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', pageFolder],
                     { stdio: ['ignore', 'pipe', 'pipe'] });
const port = await new Promise((resolve) => {
  const listen = (chunk) => { const m = /port (\d+)/.exec(String(chunk)); if (m) resolve(Number(m[1])); };
  server.stdout.on('data', listen);
  server.stderr.on('data', listen);
});
const url = `http://127.0.0.1:${port}/`;
const spread = (values, digits) => {
  const v = [...values].sort((a, b) => a - b);
  return `${v[(v.length - 1) >> 1].toFixed(digits)} (${v[0].toFixed(digits)}-${v[v.length - 1].toFixed(digits)}, n=${v.length})`;
};
// Frames the game ran per second of a bot's run, after its first second.
async function botRunFps(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  await page.goto(`${url}?autostart&autoplay&bot-reaction=250&seed=3`);
  const summary = async () => page.evaluate(() => window.rolvexState().summary || {});
  const end = Date.now() + 60000;
  while (((await summary()).runs || 0) < 1 && Date.now() < end) await sleep(200);
  await sleep(1000);
  const f0 = (await summary()).frames;
  const t0 = Date.now();
  await sleep(Number(secondsText) * 1000);
  const f1 = (await summary()).frames;
  const seconds = (Date.now() - t0) / 1000;
  await context.close();
  return (f1 - f0) / seconds;
}
const row = (name, value) => console.log(`${name.padEnd(44)} ${value}`);

try {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
  const loads = [];
  for (let i = 0; i < Number(loadsText); i += 1) {
    // A fresh context each time: nothing cached, as a first visit.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.rolvexFirstFrame !== undefined, null, { timeout: 60000 });
    loads.push(await page.evaluate(() => window.rolvexFirstFrame));
    await context.close();
  }
  row('page load to first frame ms', spread(loads, 0));

  row('page bot run fps (540x960, paced)', (await botRunFps(browser)).toFixed(1));
  await browser.close();
  const uncapped = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
                                           args: [...args, '--disable-gpu-vsync', '--disable-frame-rate-limit'] });
  row('page bot run fps (540x960, uncapped)', (await botRunFps(uncapped)).toFixed(1));
  await uncapped.close();
} finally {
  server.kill();
}
