// The web build in the machine's own Chromium, driven as a phone player drives it: touch taps
// and drags, the back gesture, switching apps, turning the phone, reloading the page. The game's
// state is read through its scenario-script runner (Module.ld_script), never from its memory.
//
//   node tests/web/run.mjs [SITE_DIR] [--out DIR]     (default build-web/site, tests/web/out)
//
// Prints one line per check, the figures (download size, time to the first drawn menu, frame
// times of a crowded play frame) and a closing "N passed, N failed"; exits 1 on any failure.
import { existsSync, mkdirSync } from 'node:fs';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { serveStatic } from '../../tools/web/static_server.mjs';
import { analyse } from './picture.mjs';
import { uiPoint } from './ui_point.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const args = process.argv.slice(2);
const outAt = args.indexOf('--out');
const outDir = path.resolve(outAt >= 0 ? args[outAt + 1] : path.join(here, 'out'));
const siteArg = args.find((a, i) => !a.startsWith('--') && (outAt < 0 || i !== outAt + 1));
const siteDir = path.resolve(siteArg || path.join(repo, 'build-web/site'));
const chromium = process.env.LD_CHROMIUM || '/usr/bin/chromium';

const LANDSCAPE = { width: 915, height: 412 };
const LANDSCAPE_SMALL = { width: 844, height: 390 };
const PORTRAIT = { width: 412, height: 915 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- checks -----------------------------------------------------------------------------------
const results = [];
const figures = [];
let checking = ''; // the check running, to tell where a console error came from
async function check(name, fn) {
  checking = name;
  try {
    await fn();
    results.push(true);
    console.log(`ok     ${name}`);
  } catch (e) {
    results.push(false);
    console.log(`FAILED ${name}\n         ${String(e && e.message ? e.message : e).split('\n').join('\n         ')}`);
  }
}
function expect(cond, what) {
  if (!cond) throw new Error(what);
}
function figure(text) {
  figures.push(text);
  console.log(`figure ${text}`);
}

// --- the game, through its script runner -------------------------------------------------------
/// Runs scenario-script lines in the page; returns the JSON objects they printed.
async function script(page, text) {
  const out = await page.evaluate((t) => window.Module.ld_script(t), text);
  const rows = String(out || '')
    .split('\n')
    .filter((l) => l.trim())
    .map((l) => JSON.parse(l));
  const err = rows.find((r) => r && r.error);
  if (err) throw new Error(`script "${text.replace(/\n/g, ' | ')}": ${err.error}`);
  return rows;
}
const printOne = async (page, what) => (await script(page, `print ${what}`)).pop();
const quote = (p) => `"${p}"`;
const isActive = async (page, p) => (await printOne(page, quote(p))).active === true;

async function waitFor(page, fn, what, timeout = 15000) {
  const until = Date.now() + timeout;
  let last;
  for (;;) {
    last = await fn().catch((e) => e);
    if (last === true) return;
    if (Date.now() > until) throw new Error(`${what}: not seen in ${timeout} ms${last instanceof Error ? ` (${last.message})` : ''}`);
    await sleep(100);
  }
}

async function waitForMenu(page) {
  await page.waitForFunction(() => window.ldPage && (window.ldPage.firstFrameAt > 0 || window.ldPage.failed), {
    timeout: 30000,
  });
  const failed = await page.evaluate(() => window.ldPage.failed);
  expect(!failed, `the page says: ${failed}`);
  expect(await page.evaluate(() => window.Module.ld_ready && window.Module.ld_ready() === 1), 'ld_ready is not 1 after the first frame');
}

// --- touch, through the browser's own input pipeline (CDP Input.dispatchTouchEvent) ------------
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 6, radiusY: 6, force: 1 })),
  });
}
async function tap(page, cdp, p) {
  await touch(cdp, 'touchStart', [{ ...p, id: 1 }]);
  await sleep(90);
  await touch(cdp, 'touchEnd', []);
  await sleep(60);
}
const tapObject = async (page, cdp, p) => tap(page, cdp, await uiPoint(page, p, (t) => printOne(page, quote(t))));

// --- one phone --------------------------------------------------------------------------------
const consoleErrors = [];
const consoleLines = []; // every line of the phone pages, for the notices the game prints
async function openPhone(browser, viewport, label) {
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: viewport.width > viewport.height });
  page.on('console', (m) => {
    consoleLines.push(m.text());
    // A browser whose page was too busy to answer a touch in time stops letting it be cancelled
    // and says so: a notice about the machine's load, not a fault of the page.
    const notice = /^Ignored attempt to cancel a touch\w* event with cancelable=false/.test(m.text());
    if (m.type() === 'error' && !notice) consoleErrors.push(`${label}, "${checking}": ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`${label}, "${checking}": uncaught ${e.message}`));
  const cdp = await page.createCDPSession();
  return { page, cdp };
}
async function setViewport(page, viewport) {
  await page.setViewport({ ...viewport, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: viewport.width > viewport.height });
  await sleep(400); // a few frames at the new size
}
async function shot(page, name) {
  mkdirSync(outDir, { recursive: true });
  const file = path.join(outDir, name);
  const png = await page.screenshot({ path: file });
  return { file, png };
}

// Hidden and visible as the phone reports them when the player switches apps and comes back.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// --- the run ----------------------------------------------------------------------------------
// What the store in the browser does to a damaged file: every stored file's bytes replaced.
async function damageStore(page) {
  return page.evaluate(async () => {
    const done = (r) => new Promise((ok, no) => ((r.onsuccess = () => ok(r.result)), (r.onerror = () => no(r.error))));
    let files = 0;
    for (const { name } of await indexedDB.databases()) {
      const db = await done(indexedDB.open(name));
      for (const store of db.objectStoreNames) {
        const tx = db.transaction(store, 'readwrite');
        const all = tx.objectStore(store);
        for (const key of await done(all.getAllKeys())) {
          const v = await done(all.get(key));
          if (v && v.contents) {
            v.contents = new TextEncoder().encode('\u0000not settings {{{');
            await done(all.put(v, key));
            ++files;
          }
        }
      }
      db.close();
    }
    return files;
  });
}

let defaults = null; // the settings of a first visit

// The time between frames of a page that only clears a WebGL canvas of the phone's size: what
// this browser on this machine gives any page, the floor under the game's figure.
async function bareFrames(browser) {
  const page = await browser.newPage();
  try {
    await page.setViewport({ ...LANDSCAPE, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
    return await page.evaluate(async () => {
      const c = document.createElement('canvas');
      c.width = innerWidth * 2;
      c.height = innerHeight * 2;
      c.style.cssText = 'position:fixed;inset:0;width:100vw;height:100vh';
      document.body.appendChild(c);
      const gl = c.getContext('webgl2') || c.getContext('webgl');
      const gaps = [];
      let last = 0;
      await new Promise((done) => {
        const frame = (t) => {
          gl.clearColor(Math.random(), 0.1, 0.2, 1);
          gl.clear(gl.COLOR_BUFFER_BIT);
          if (last) gaps.push(t - last);
          last = t;
          if (gaps.length < 120) requestAnimationFrame(frame);
          else done();
        };
        requestAnimationFrame(frame);
      });
      gaps.sort((a, b) => a - b);
      const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(q * gaps.length))].toFixed(1);
      return `median ${at(0.5)} ms, p99 ${at(0.99)} ms`;
    });
  } finally {
    await page.close();
  }
}

async function main() {
  for (const f of ['index.html', 'lumendrift.js', 'lumendrift.wasm'])
    if (!existsSync(path.join(siteDir, f))) throw new Error(`${siteDir} has no ${f}: build the web build first (tools/web/build.sh)`);
  const profile = await mkdtemp(path.join(tmpdir(), 'lumendrift-chromium-'));
  // A copy of the site, so a check can put a new build in place the way a deploy does.
  const site = path.join(profile, 'site');
  await cp(siteDir, site, { recursive: true });
  const { server, url } = await serveStatic({ dir: site });
  const flags = [
    '--headless=new',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-extensions',
    '--mute-audio',
    '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags, ignoreDefaultArgs: ['--headless'], protocolTimeout: 60000 });
  console.log(`web test: ${siteDir} on ${url} in ${await browser.version()}`);

  try {
    const { page, cdp } = await openPhone(browser, LANDSCAPE, '915x412');

    await check('the menu appears: a first visit draws it, the title region lit', async () => {
      const sizes = new Map();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      const names = new Map();
      cdp.on('Network.responseReceived', (e) => names.set(e.requestId, new URL(e.response.url).pathname));
      cdp.on('Network.loadingFinished', (e) => sizes.set(names.get(e.requestId) || e.requestId, e.encodedDataLength));
      await page.goto(url, { waitUntil: 'load' });
      await waitForMenu(page);
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
      expect((await printOne(page, 'scene')).scene === 'menu', 'the first scene is not the menu');
      defaults = (await printOne(page, 'settings')).settings;
      await sleep(500); // the menu's fade-in
      const { png } = await shot(page, 'menu-915x412.png');
      const pic = await analyse(browser, png);
      expect(pic.whole.spread > 0.02, `the screenshot is blank (spread ${pic.whole.spread.toFixed(3)})`);
      expect(pic.title.lit > 0.01, `the title region is dark (${(pic.title.lit * 100).toFixed(2)} % lit)`);
      const game = ['lumendrift.wasm', 'lumendrift.js', 'lumendrift.data'];
      let total = 0;
      const parts = [];
      for (const [p, n] of sizes) {
        total += n;
        const base = path.basename(p);
        if (game.includes(base)) parts.push(`${base} ${(n / 1024).toFixed(0)} KiB`);
      }
      figure(`download of a first visit: ${(total / 1024).toFixed(0)} KiB over the wire, gzip (${parts.join(', ')})`);
    });

    await check('a warm load shows the menu again, from the service worker', async () => {
      await page.evaluate(() => Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 10000))]));
      await page.reload({ waitUntil: 'load' });
      await waitForMenu(page);
      const { at, controlled } = await page.evaluate(() => ({
        at: window.ldPage.firstFrameAt,
        controlled: !!navigator.serviceWorker.controller,
      }));
      figure(`time to the first drawn menu, warm load: ${at.toFixed(0)} ms`);
      expect(controlled, 'the service worker does not control the page after a reload');
    });

    await check('offline after the first visit: the menu still appears', async () => {
      await page.setOfflineMode(true);
      try {
        await page.reload({ waitUntil: 'load' });
        await waitForMenu(page);
        expect((await printOne(page, 'scene')).scene === 'menu', 'no menu offline');
      } finally {
        await page.setOfflineMode(false);
      }
    });

    await check('a new build replaces the cached one on the next visits', async () => {
      const worker = path.join(site, 'sw.js');
      const text = await readFile(worker, 'utf8');
      const m = text.match(/const VERSION = '([^']*)'/);
      expect(m, 'sw.js has no VERSION line');
      const caches = () => page.evaluate(() => caches.keys());
      expect((await caches()).includes(`lumendrift-${m[1]}`), `the cache is not named after the build: ${await caches()}`);
      await writeFile(worker, text.replace(m[0], `const VERSION = '${m[1]}-next'`));
      await page.reload({ waitUntil: 'load' });
      await waitFor(page, async () => {
        const names = (await caches()).filter((n) => n.startsWith('lumendrift-'));
        return names.length === 1 && names[0] === `lumendrift-${m[1]}-next`;
      }, 'only the new build in the cache');
      await waitForMenu(page);
    });

    await check('settings set in one visit are read in the next', async () => {
      await tapObject(page, cdp, 'Menu/SettingsButton');
      await waitFor(page, () => isActive(page, 'Menu/SettingsDialog'), 'the settings dialog');
      const before = (await printOne(page, 'settings')).settings;
      await tapObject(page, cdp, 'Menu/SettingsDialog/Sound');
      await tapObject(page, cdp, 'Menu/SettingsDialog/FixedJoystick');
      const set = (await printOne(page, 'settings')).settings;
      expect(set.isSound !== before.isSound, `a tap on Sound left isSound at ${set.isSound}`);
      await tapObject(page, cdp, 'Menu/SettingsDialog/Close');
      await sleep(300); // a player does not close the browser within a frame of the tap
      await page.reload({ waitUntil: 'load' });
      await waitForMenu(page);
      const after = (await printOne(page, 'settings')).settings;
      for (const k of Object.keys(set)) expect(after[k] === set[k], `${k} was ${set[k]}, reads ${after[k]} after the reload`);
      // Back as they were, through the same store, for the checks below.
      await script(page, Object.keys(before).map((k) => `setting ${k} ${before[k]}`).join('\n'));
    });

    await check('a damaged store gives the defaults, one console line and a live page', async () => {
      await script(page, 'setting isMusic 0'); // something other than the defaults is stored
      await sleep(300);
      expect((await damageStore(page)) > 0, 'no stored file found in the browser');
      const before = consoleLines.length;
      await page.reload({ waitUntil: 'load' });
      await waitForMenu(page);
      const now = (await printOne(page, 'settings')).settings;
      for (const k of Object.keys(defaults)) expect(now[k] === defaults[k], `${k} reads ${now[k]}, the default is ${defaults[k]}`);
      const told = consoleLines.slice(before).filter((l) => /damaged/i.test(l));
      expect(told.length === 1, `the console told of the damage ${told.length} times: ${told.join(' | ')}`);
    });

    await check('share opens the share sheet with the invitation and the store address', async () => {
      // Headless Chromium has no share sheet: the page gets one that notes what it was handed.
      await page.evaluate(() => {
        navigator.share = (data) => {
          window.ldShared = data;
          return Promise.resolve();
        };
      });
      await tapObject(page, cdp, 'Menu/ShareButton');
      await waitFor(page, () => page.evaluate(() => !!window.ldShared), 'the share sheet');
      const shared = await page.evaluate(() => window.ldShared);
      expect(/lumendrift\.example\.org\/store/.test(shared.text || ''), `shared ${JSON.stringify(shared)}`);
    });

    await check('a link opens in a new tab and the game stays', async () => {
      const opened = new Promise((resolve) => browser.once('targetcreated', resolve));
      await tapObject(page, cdp, 'Menu/PrivacyLink');
      const target = await Promise.race([opened, sleep(10000).then(() => null)]);
      expect(target, 'no new tab opened');
      expect(/privacy/.test(target.url()), `the new tab shows ${target.url()}`);
      const tab = await target.page();
      if (tab) await tab.close();
      expect((await printOne(page, 'scene')).scene === 'menu', 'the game left its menu');
    });

    await check('a touch tap on PLAY loads the run', async () => {
      await script(page, 'setting firsttime 0');
      await tapObject(page, cdp, 'Menu/PlayButton');
      await waitFor(page, async () => (await printOne(page, 'scene')).scene === 'play', 'the play scene');
      await waitFor(page, () => isActive(page, 'Player'), 'the star');
      const fullscreen = await page.evaluate(() => window.ldPage.fullscreen);
      expect(fullscreen !== '', 'the first tap did not ask for full screen');
      figure(`full screen on the first tap: ${fullscreen}`);
      await sleep(800);
      await shot(page, 'play-915x412.png');
    });

    await check('one thumb drags the joystick and moves the star while the other holds the power', async () => {
      // A speed power-up, picked up where the star is, arms the power button.
      const star = await printOne(page, 'Player');
      const [x, y] = star.position;
      await script(page, `set Pickups/YellowPowerUp active true\nset Pickups/YellowPowerUp position ${x} ${y}`);
      await waitFor(page, () => isActive(page, 'PowerUI/PowerButton'), 'the power button after a pick-up');
      const speedOf = async () => (await printOne(page, 'Player')).components.PlayerController.speed;
      const rest = await speedOf();
      const stick = await uiPoint(page, 'PowerUI/FloatingJoystick', (t) => printOne(page, quote(t)), { x: 0.35, y: 0.4 });
      const power = await uiPoint(page, 'PowerUI/PowerButton', (t) => printOne(page, quote(t)));
      const from = (await printOne(page, 'Player')).position;
      const thumb = { ...stick, id: 1 };
      const finger = { ...power, id: 2 };
      await touch(cdp, 'touchStart', [thumb]);
      await sleep(50);
      await touch(cdp, 'touchStart', [thumb, finger]);
      let heldSpeed = rest;
      for (let i = 1; i <= 12; ++i) {
        await touch(cdp, 'touchMove', [{ ...thumb, x: thumb.x + Math.min(i, 6) * 12 }, finger]);
        await sleep(50);
        if (i === 8) heldSpeed = await speedOf();
      }
      const to = (await printOne(page, 'Player')).position;
      await touch(cdp, 'touchEnd', [finger]);
      await touch(cdp, 'touchEnd', []);
      await sleep(200);
      const moved = to[0] - from[0];
      expect(moved > 0.5, `the star moved ${moved.toFixed(2)} to the right under a rightward drag`);
      expect(heldSpeed > rest, `the speed power did not act while held (speed ${heldSpeed}, at rest ${rest})`);
    });

    await check('the back gesture opens the exit dialog and keeps the page', async () => {
      const at = page.url();
      await page.evaluate(() => history.back());
      await waitFor(page, () => isActive(page, 'UI/ExitDialog'), 'the exit dialog');
      expect(page.url() === at, `the page left for ${page.url()}`);
      await sleep(300);
      await shot(page, 'exit-915x412.png');
      await tapObject(page, cdp, 'UI/ExitDialog/Stay');
      await waitFor(page, async () => !(await isActive(page, 'UI/ExitDialog')), 'the exit dialog closing on Stay');
      // The guard is back: a second back gesture is the back key again.
      await page.evaluate(() => history.back());
      await waitFor(page, () => isActive(page, 'UI/ExitDialog'), 'the exit dialog on a second back gesture');
      await tapObject(page, cdp, 'UI/ExitDialog/Stay');
      await waitFor(page, async () => !(await isActive(page, 'UI/ExitDialog')), 'the exit dialog closing again');
    });

    await check('switching apps pauses the run; the page survives and draws on coming back', async () => {
      await setHidden(page, true);
      await sleep(300);
      await setHidden(page, false);
      await waitFor(page, () => isActive(page, 'UI/PauseMenu'), 'the pause menu after hidden and visible');
      await page.evaluate(() => window.Module.ld_frame_stats_reset());
      await sleep(500);
      const stats = JSON.parse(await page.evaluate(() => window.Module.ld_frame_stats()));
      expect(stats.frames > 5, `only ${stats.frames} frames drawn in half a second after coming back`);
      await tapObject(page, cdp, 'UI/PauseMenu/Resume');
      await waitFor(page, async () => !(await isActive(page, 'UI/PauseMenu')), 'the run resuming');
    });

    await check('turned upright mid-run: the turn screen, the run paused; back in landscape, the game', async () => {
      await setViewport(page, PORTRAIT);
      const turn = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      expect(turn !== 'none', 'no turn screen in portrait');
      await waitFor(page, () => isActive(page, 'UI/PauseMenu'), 'the pause menu in portrait');
      await setViewport(page, LANDSCAPE);
      const back = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
      expect(back === 'none', 'the turn screen stays in landscape');
      await tapObject(page, cdp, 'UI/PauseMenu/Resume');
      await waitFor(page, async () => !(await isActive(page, 'UI/PauseMenu')), 'the run resuming');
    });

    await check('a crowded play frame: frame times measured in the page', async () => {
      // A fresh run, so nothing earlier checks left behind (an armed power, a lost star) counts.
      await page.reload({ waitUntil: 'load' });
      await waitForMenu(page);
      await tapObject(page, cdp, 'Menu/PlayButton');
      await waitFor(page, async () => (await printOne(page, 'scene')).scene === 'play', 'the play scene');
      await waitFor(page, () => isActive(page, 'Player'), 'the star');
      // The last level of the clock fills the arena. The star lives through it as a ghost: the
      // purple power, held by a finger all along, its charge and the glow topped up by script.
      const glow = (await printOne(page, 'HUD/GlowBar')).components.Progress;
      const keepUp = () =>
        script(page, `set HUD/GlowBar Progress.Charge ${glow.MaxCharge}\nset HUD/GlowBar Progress.PowerUPCharge ${glow.Max}`);
      const [x, y] = (await printOne(page, 'Player')).position;
      await script(page, `set Pickups/PurplePowerUp active true\nset Pickups/PurplePowerUp position ${x} ${y}`);
      await waitFor(page, () => isActive(page, 'PowerUI/PowerButton'), 'the power button after a purple pick-up');
      const power = await uiPoint(page, 'PowerUI/PowerButton', (t) => printOne(page, quote(t)));
      await touch(cdp, 'touchStart', [{ ...power, id: 3 }]);
      await script(page, 'set HUD/Clock Score.StartTime 60.5\nframes 1');
      for (let i = 0; i < 8; ++i) await keepUp().then(() => sleep(500));
      await script(page, 'set HUD/Clock Score.StartTime 59');
      await page.evaluate(() => window.Module.ld_frame_stats_reset());
      for (let i = 0; i < 6; ++i) await keepUp().then(() => sleep(500));
      const stats = JSON.parse(await page.evaluate(() => window.Module.ld_frame_stats()));
      const helper = (await printOne(page, 'helper')).helper || {};
      await shot(page, 'crowded-915x412.png');
      const crowd = Array.isArray(helper.Enemies) ? `, ${helper.Enemies.filter(Boolean).length} meteoroids in play` : '';
      figure(
        `crowded play frame at 915x412, ${stats.frames} frames${crowd}: between frames median ${stats.median_ms.toFixed(1)} ms, ` +
          `p99 ${stats.p99_ms.toFixed(1)} ms; the game's own work median ${Number(stats.work_median_ms).toFixed(1)} ms, ` +
          `p99 ${Number(stats.work_p99_ms).toFixed(1)} ms`,
      );
      await touch(cdp, 'touchEnd', []);
      expect(helper.isghostmode && !helper.IsPlayerDead, `the star is not a live ghost (${JSON.stringify({ ghost: helper.isghostmode, dead: helper.IsPlayerDead })})`);
      expect(stats.frames > 30, `only ${stats.frames} frames in three seconds`);
      figure(`a bare WebGL page of the same size in the same browser, for comparison: ${await bareFrames(browser)}`);
      await setViewport(page, LANDSCAPE_SMALL);
      await shot(page, 'play-844x390.png');
      await setViewport(page, LANDSCAPE);
    });

    await check('a portrait phone shows the turn screen instead of a squeezed game', async () => {
      const phone = await openPhone(browser, PORTRAIT, '412x915');
      await phone.page.goto(url, { waitUntil: 'load' });
      await waitForMenu(phone.page);
      await sleep(300);
      const { png } = await shot(phone.page, 'portrait-412x915.png');
      const view = await phone.page.evaluate(() => ({
        turn: getComputedStyle(document.getElementById('turn')).display,
        canvas: getComputedStyle(document.getElementById('canvas')).visibility,
      }));
      expect(view.turn !== 'none' && view.canvas === 'hidden', `turn screen ${view.turn}, canvas ${view.canvas}`);
      const pic = await analyse(browser, png);
      expect(pic.whole.spread > 0.02, 'the turn screen is blank');
      await setViewport(phone.page, LANDSCAPE_SMALL);
      await sleep(600);
      await shot(phone.page, 'menu-844x390.png');
      await phone.page.close();
    });

    await check('in a desktop browser the mouse and the keyboard still play', async () => {
      const page = await browser.newPage();
      page.on('console', (m) => m.type() === 'error' && consoleErrors.push(`desktop: ${m.text()}`));
      page.on('pageerror', (e) => consoleErrors.push(`desktop: uncaught ${e.message}`));
      await page.setViewport({ width: 1280, height: 720 });
      await page.goto(url, { waitUntil: 'load' });
      await waitForMenu(page);
      const play = await uiPoint(page, 'Menu/PlayButton', (t) => printOne(page, quote(t)));
      await page.mouse.click(play.x, play.y, { delay: 80 });
      await waitFor(page, async () => (await printOne(page, 'scene')).scene === 'play', 'the play scene after a click');
      await page.keyboard.press('Escape', { delay: 80 });
      await waitFor(page, () => isActive(page, 'UI/ExitDialog'), 'the exit dialog after Escape');
      await page.close();
    });

    await check('Quit in the menu leaves a way back in, not a frozen frame', async () => {
      const phone = await openPhone(browser, LANDSCAPE, 'quit');
      await phone.page.goto(url, { waitUntil: 'load' });
      await waitForMenu(phone.page);
      await phone.page.evaluate(() => history.back());
      await waitFor(phone.page, () => isActive(phone.page, 'Menu/ExitDialog'), 'the exit dialog of the menu');
      await tapObject(phone.page, phone.cdp, 'Menu/ExitDialog/Quit');
      await phone.page.waitForSelector('#again', { visible: true, timeout: 10000 });
      await shot(phone.page, 'quit-915x412.png');
      await phone.page.tap('#again');
      await phone.page.waitForNavigation({ waitUntil: 'load' });
      await waitForMenu(phone.page);
      await phone.page.close();
    });

    await check('the console shows no error', async () => {
      expect(consoleErrors.length === 0, consoleErrors.join('\n'));
    });
  } finally {
    await browser.close();
    server.close();
    await rm(profile, { recursive: true, force: true });
  }

  const passed = results.filter(Boolean).length;
  const failed = results.length - passed;
  console.log(`screenshots in ${outDir}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`web test: ${e.message || e}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
});
