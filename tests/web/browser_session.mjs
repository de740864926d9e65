// The browser build played as a phone player would, in Debian's chromium (headless, through
// playwright-core): the page loads, the splash gives way to the menu, a touch on PLAY starts
// a run, touches on either half change lane, a crash shows the game-over screen, a reload and
// a browser restart on the same profile find the same best score and gems, and a hidden tab
// pauses the run until the player resumes it. A screenshot of each step goes to the output folder.
//
//   node tests/web/browser_session.mjs PAGE_FOLDER OUTPUT_FOLDER
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [pageFolder, outputFolder] = process.argv.slice(2);
if (!pageFolder || !outputFolder) {
  console.error('usage: browser_session.mjs PAGE_FOLDER OUTPUT_FOLDER');
  process.exit(2);
}
fs.mkdirSync(outputFolder, { recursive: true });

const width = 540;
const height = 960;
// Where the menu's buttons are at 540x960 (window pixels from the top left).
const playButton = { x: 304, y: 662 };
const adClose = { x: 496, y: 42 };
const menuButton = { x: 130, y: 795 };
// The pause screen's RESUME.
const resumeButton = { x: 270, y: 355 };
const settingsButton = { x: 405, y: 875 };
const privacyButton = { x: 270, y: 595 };

const browserArguments = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
  '--autoplay-policy=no-user-gesture-required',
];

let failures = 0;
const logs = [];
const outsideRequests = [];  // addresses the page tried beyond its own server
let checks = 0;
function check(condition, what, detail = '') {
  checks += 1;
  if (condition) {
    console.log(`ok   ${what}`);
  } else {
    failures += 1;
    console.log(`FAIL ${what}${detail ? `: ${detail}` : ''}`);
  }
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// A static server of the page on a free loopback port, as any host would serve it.
async function serve(folder) {
  const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the web server did not start')), 10000);
    const listen = (chunk) => {
      const found = /port (\d+)/.exec(String(chunk));
      if (found) { clearTimeout(timer); resolve(Number(found[1])); }
    };
    server.stdout.on('data', listen);
    server.stderr.on('data', listen);
    server.on('exit', () => reject(new Error('the web server ended')));
  });
  return { server, url: `http://127.0.0.1:${port}/` };
}

async function openBrowser(profile) {
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, args: browserArguments,
    viewport: { width, height }, deviceScaleFactor: 1, hasTouch: true, isMobile: false,
  });
  // The page's own server only: an address the game opens is seen, never fetched.
  await browser.route((address) => !address.href.startsWith('http://127.0.0.1:'), (route) => {
    outsideRequests.push(route.request().url());
    return route.abort();
  });
  return browser;
}

async function state(page) { return page.evaluate(() => window.rolvexState()); }

async function waitFor(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < end) {
    last = await state(page).catch(() => ({}));
    if (test(last)) return last;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(last)}`);
}

function opened(st, screen) { return ((st.summary || {}).screenOpens || {})[screen] || 0; }

async function shot(page, name) {
  await page.screenshot({ path: path.join(outputFolder, `${name}.png`) });
}

async function load(page, url) {
  const started = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.rolvexStarted !== undefined, null, { timeout: 60000 });
  return Date.now() - started;
}

// The menu is up once the splash is gone; the start-up ad may cover it, and a player closes it.
async function startRun(page, runsBefore) {
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    const st = await state(page);
    if ((st.summary || {}).runs > runsBefore) return st;
    await page.touchscreen.tap(adClose.x, adClose.y);
    await sleep(300);
    await page.touchscreen.tap(playButton.x, playButton.y);
    await sleep(700);
  }
  throw new Error('no run started after a minute of taps on PLAY');
}

const { server, url } = await serve(pageFolder);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rolvex-browser-'));
let context;
try {
  context = await openBrowser(profile);
  let page = context.pages()[0] || await context.newPage();
  page.on('console', (message) => logs.push(message.text()));
  page.on('pageerror', (error) => logs.push(`page error: ${error.message}`));

  const loadMs = await load(page, `${url}?seed=5`);
  console.log(`page loaded and started in ${loadMs} ms`);
  await shot(page, '1-splash');
  let st = await waitFor(page, 'the main menu', (s) => opened(s, 'PanelMainMenu') > 0, 60);
  check(opened(st, 'PanelMainMenu') > 0, 'the splash gives way to the main menu');
  await sleep(1500);
  await shot(page, '2-menu');

  st = await startRun(page, 0);
  check(st.summary.runs === 1, 'a touch on PLAY starts a run');
  await shot(page, '3-run');

  // One touch on each half: the hero moves one lane each way (lane numbers grow to the left).
  // A move into an obstacle ends the run, as it would for a player, who then plays again.
  const moves = [[0.2, 'left'], [0.8, 'right'], [0.8, 'right']];
  let moved = 0;
  for (let attempt = 0; attempt < 5 && moved < moves.length; attempt += 1) {
    if (attempt > 0) {
      await waitFor(page, 'the game-over screen', (s) => opened(s, 'PanelGameOver') >= attempt, 30);
      await sleep(1500);
      await page.touchscreen.tap(menuButton.x, menuButton.y);
      await waitFor(page, 'the menu', (s) => opened(s, 'PanelMainMenu') >= attempt + 1, 30);
      await sleep(800);
      await startRun(page, (await state(page)).summary.runs);
    }
    moved = 0;
    for (const [x, what] of moves) {
      const before = await state(page);
      await page.touchscreen.tap(width * x, height * 0.6);
      await sleep(120);
      const after = await state(page);
      if (after.summary.crashes !== before.summary.crashes && after.lane === before.lane) break;  // over before the tap
      const expected = Math.max(-1, Math.min(1, before.lane + (what === 'left' ? 1 : -1)));
      check(after.lane === expected, `a touch on the ${what} half moves the hero one lane ${what}`,
            `lane ${before.lane} -> ${after.lane}`);
      moved += 1;
      if (after.summary.crashes !== before.summary.crashes) break;
    }
  }
  check(moved === moves.length, 'three lane changes in one run');

  // A tab out of sight: the run holds still, and waits paused for the player when it is back.
  // The last lane change may have ended the run: a new one then, from the menu.
  const before = (await state(page)).summary;
  if (before.crashes >= before.runs) {
    await waitFor(page, 'the game-over screen', (s) => opened(s, 'PanelGameOver') >= before.crashes, 30);
    await sleep(1500);
    await page.touchscreen.tap(menuButton.x, menuButton.y);
    await waitFor(page, 'the menu', (s) => opened(s, 'PanelMainMenu') >= before.crashes + 1, 30);
    await sleep(800);
    await startRun(page, before.runs);
  }
  const setVisibility = (hidden) => page.evaluate((isHidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (isHidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => isHidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const running = (await state(page)).summary;
  await setVisibility(true);
  const hiddenAt = (await state(page)).summary;
  await sleep(1500);
  const stillHidden = (await state(page)).summary;
  check(stillHidden.frames === hiddenAt.frames && stillHidden.score === hiddenAt.score,
        'a hidden tab holds the run still', `frames ${hiddenAt.frames} -> ${stillHidden.frames}, score ${hiddenAt.score} -> ${stillHidden.score}`);
  await setVisibility(false);
  await sleep(1000);
  const back = (await state(page)).summary;
  check(back.frames > stillHidden.frames, 'the game goes on when the tab is back');
  check(hiddenAt.crashes < hiddenAt.runs && back.score === hiddenAt.score && back.pauses === running.pauses + 1,
        'back in the tab, the run waits paused for the player', `score ${hiddenAt.score} -> ${back.score}, pauses ${back.pauses}`);
  await shot(page, '3-paused');
  await page.touchscreen.tap(resumeButton.x, resumeButton.y);
  // The 3-2-1, then the drum turns again.
  const resumed = await waitFor(page, 'the run after the pause', (s) => s.summary.score > back.score ||
                                s.summary.crashes > back.crashes, 20);
  check(resumed.summary.score > back.score || resumed.summary.crashes > back.crashes, 'the run goes on once resumed');

  // Nobody steers now: the next obstacle ends the run.
  // The run now over shows it, the last run whether it ended here or with the lane changes.
  st = await waitFor(page, 'the game-over screen', (s) => s.summary.crashes === s.summary.runs &&
                     opened(s, 'PanelGameOver') === s.summary.runs, 120);
  check(opened(st, 'PanelGameOver') === st.summary.crashes, 'a crash shows the game-over screen');
  await sleep(1200);
  await shot(page, '4-game-over');
  const best = st.summary.best;
  const gems = st.summary.gems;
  check(best > 0 && best >= st.summary.score, 'the best score holds the best run', `score ${st.summary.score}, best ${best}`);
  // The save is written with the run's end and synced to the browser's storage.
  await page.waitForFunction(() => (window.rolvexStorageSyncs || 0) > 0, null, { timeout: 10000 }).catch(() => {});

  await load(page, `${url}?seed=6`);
  st = await waitFor(page, 'the menu after a reload', (s) => opened(s, 'PanelMainMenu') > 0, 60);
  check(st.summary.best === best && st.summary.gems === gems, 'a reload finds the same best score and gems',
        `best ${st.summary.best} (was ${best}), gems ${st.summary.gems} (was ${gems})`);
  await shot(page, '5-after-reload');

  await context.close();
  context = await openBrowser(profile);
  page = context.pages()[0] || await context.newPage();
  await load(page, `${url}?seed=7`);
  st = await waitFor(page, 'the menu after a browser restart', (s) => opened(s, 'PanelMainMenu') > 0, 60);
  check(st.summary.best === best && st.summary.gems === gems, 'a browser restart on the same profile finds them too',
        `best ${st.summary.best} (was ${best}), gems ${st.summary.gems} (was ${gems})`);
  await sleep(1500);
  await shot(page, '6-after-restart');

  // The privacy page, from the settings, opens in a tab of its own (nothing is fetched: see the route).
  const opening = context.waitForEvent('page', { timeout: 20000 });
  for (let i = 0; i < 3; i += 1) {
    await page.touchscreen.tap(adClose.x, adClose.y);
    await sleep(600);
  }
  await page.touchscreen.tap(settingsButton.x, settingsButton.y);
  await sleep(1200);
  await page.touchscreen.tap(privacyButton.x, privacyButton.y);
  const tab = await opening.catch(() => null);
  await sleep(500);
  const asked = outsideRequests.find((address) => /privacy/.test(address));
  check(tab !== null && tab !== page && asked !== undefined && /privacy/.test(page.url()) === false,
        'the privacy page opens in a new tab', asked || 'no such request');
  if (tab) await tab.close();
  // A browser whose storage refuses: the page says so and the game still starts.
  const refusing = await context.newPage();
  await refusing.addInitScript(() => {
    window.indexedDB.open = () => { throw new Error('storage refused'); };
  });
  await load(refusing, `${url}?seed=8`);
  st = await waitFor(refusing, 'the menu without storage', (s) => opened(s, 'PanelMainMenu') > 0, 60);
  const said = await refusing.evaluate(() => document.getElementById('message').textContent);
  check(/could not be read/.test(said) && opened(st, 'PanelMainMenu') === 1,
        'refused storage is told in the page and the game goes on', said);
  await refusing.close();

  // No WebGL 2: a clear message instead of a broken page.
  const noWebGl = await context.newPage();
  await noWebGl.addInitScript(() => { delete window.WebGL2RenderingContext; });
  await noWebGl.goto(url);
  const problem = await noWebGl.evaluate(() => document.getElementById('problem').textContent);
  check(/needs WebGL 2/.test(problem), 'a browser without WebGL 2 is told why', problem);
  await shot(noWebGl, '7-no-webgl2');
  await noWebGl.close();

  const errors = logs.filter((line) => /page error|abort|exception/i.test(line));
  check(errors.length === 0, 'no page errors', errors.join(' | '));
} catch (error) {
  failures += 1;
  console.log(`FAIL ${error.message}`);
} finally {
  if (context) await context.close().catch(() => {});
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (failures > 0) console.log(`the page's last words:\n  ${logs.slice(-30).join('\n  ')}`);
console.log(`${checks - Math.min(failures, checks)} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
