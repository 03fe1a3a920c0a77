// Plays the browser build in headless Chromium as a phone player meets it. The page is
// driven by DevTools touch events only (they reach the game through the browser and
// SDL like a finger's), and nothing is evaluated in a page before its first touch: a
// page learns of a user gesture from touches alone, as on a phone. The page's console
// tells what it does; any console error fails the test.
//   1. A first visit (fresh profile, no player data) on a throttled link: the loading
//      screen with the game's name and one bar over every file; times to the first
//      frame and the first level, and the bytes on the wire.
//   2. Level 1 with ?advise: the built-in player only shows what it would press, and
//      that is pressed as touches. Sound waits for the first touch and then runs; the
//      fight is on screen; mid-fight the WebGL context is lost and restored and play
//      goes on to the level's end.
//   3. The HUD's top bar measured in screenshots at pixel ratios 1.5, 1 and 3: the same
//      height in CSS pixels; the 3x canvas within its pixel cap.
//   4. Offline: the server gone, a reload starts from the service worker's copy and
//      loads level 2 (the level reached, kept in IndexedDB); a new deploy then replaces
//      the copy, leaving only the new build's cache.
//   5. Bad query values get a page that says what is wrong.
//   6. Hide and show: sound suspended while hidden, the game paused once shown until
//      the next touch, moving again after it.
//   7. A browser without WebGL 2 gets its message page; one that keeps no site data
//      plays and says it cannot save.
// Usage: node web-test.mjs SITE_DIR [OUT_DIR]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { createServer } from '../server.mjs';
import { decodePng } from './png.mjs';

const site = path.resolve(process.argv[2] ?? 'build/web');
const out = path.resolve(process.argv[3] ?? path.join(site, '..', 'web-test'));
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
// A phone: 360 x 780 CSS pixels at 1.5 device pixels each.
const phone = { width: 360, height: 780, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const levelTimeout = 300e3;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// ---------------------------------------------------------------------------------
// Pages and what they say

const consoleErrors = [];
// The page's console as lines, each with the time it came, for waiting on.
function watch(page, label) {
  const lines = [];
  // Every page's console is kept beside the screenshots, for whoever reads a failure.
  const file = path.join(out, `console-${label}.log`);
  fs.writeFileSync(file, '');
  page.on('console', (m) => {
    lines.push({ text: m.text(), at: Date.now() });
    fs.appendFileSync(file, m.text() + '\n');
    if (process.env.SKYBEAM_WEB_LOG) console.log(`  ${label}: ${m.text()}`);
    if (m.type() === 'error') consoleErrors.push(`${label}: ${m.text()}`);
  });
  page.on('pageerror', (e) => consoleErrors.push(`${label}: ${e.message}`));
  const find = (text, from = 0) => lines.findIndex((l, i) => i >= from && (text instanceof RegExp ? text.test(l.text) : l.text.includes(text)));
  return {
    lines,
    find,
    mark: () => lines.length,
    // Resolves with the line's index once a line with `text` comes (after `from`).
    waitFor: (text, ms, from = 0) => new Promise((resolve, reject) => {
      const t0 = Date.now();
      const tick = setInterval(() => {
        const i = find(text, from);
        if (i >= 0) { clearInterval(tick); resolve(i); } else if (Date.now() - t0 > ms) {
          clearInterval(tick);
          reject(new Error(`${label}: no "${text}" within ${ms / 1000} s`));
        }
      }, 50);
    }),
  };
}

async function launch(extraArgs = [], preferences = null) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skybeam-chromium-'));
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check', '--autoplay-policy=document-user-activation-required',
                '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
                '--disable-backgrounding-occluded-windows', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                           userDataDir: profile, protocolTimeout: 120e3 });
  browser.profile = profile;
  return browser;
}
async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

async function phonePage(browser, label) {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const cdp = await page.createCDPSession();
  return { page, cdp, log: watch(page, label) };
}

// A touch, as a finger's: down, then up where it went down.
async function tap(cdp, x, y) {
  const point = { x, y, id: 7, radiusX: 4, radiusY: 4, force: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(60);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Straight from the compositor: puppeteer's own screenshot re-applies the viewport,
// which resizes the canvas under the game for a moment.
async function screenshot(cdp, name) {
  const shot = Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png', fromSurface: true })).data, 'base64');
  fs.writeFileSync(path.join(out, name), shot);
  return decodePng(shot);
}

// ---------------------------------------------------------------------------------
// Judging screenshots

const rgb = (png, x, y) => {
  const o = (y * png.width + x) * png.channels;
  return [png.px[o], png.px[o + 1], png.px[o + 2]];
};

// A scene, not a blank or a flat fill: many colours, and no one colour covering most of it.
function judgeScene(png) {
  const counts = new Map();
  for (let y = 0; y < png.height; y += 2) {
    for (let x = 0; x < png.width; x += 2) {
      const [r, g, b] = rgb(png, x, y);
      const key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const n = [...counts.values()].reduce((a, b) => a + b, 0);
  const top = Math.max(...counts.values()) / n;
  return { colours: counts.size, top, ok: counts.size >= 200 && top < 0.6 };
}

// The compositor's screenshots come in its own pixels: so many to a CSS pixel.
const perCss = (png) => png.width / phone.width;

// The loading screen: the title's white pixels in the upper half, and how far the yellow
// bar has filled its track (CSS min(70vw, 40vh, 360px) wide on this phone).
function judgeLoading(png) {
  const k = perCss(png);
  let white = 0, minX = Infinity, maxX = -1;
  for (let y = 0; y < png.height; ++y) {
    for (let x = 0; x < png.width; x += 1) {
      const [r, g, b] = rgb(png, x, y);
      if (y < png.height * 0.5 && r > 245 && g > 245 && b > 245) ++white;
      if (r > 230 && g > 195 && g < 245 && b < 140) { minX = Math.min(minX, x); maxX = Math.max(maxX, x); }
    }
  }
  const track = Math.min(0.7 * phone.width, 0.4 * phone.height, 360) * k;
  return { title: white > 400 * k * k, filled: maxX < 0 ? 0 : (maxX - minX + 1) / track };
}

// The HUD's top bar in CSS pixels: the sharpest change of brightness down a column near
// the left edge (clear of the centred title and dots) within the top quarter.
function barHeight(png) {
  const k = perCss(png);
  const lum = [];
  for (let y = 0; y < png.height / 4; ++y) {
    let sum = 0;
    for (let x = Math.round(png.width * 0.02); x < png.width * 0.06; ++x) {
      const [r, g, b] = rgb(png, x, y);
      sum += 0.3 * r + 0.59 * g + 0.11 * b;
    }
    lum.push(sum);
  }
  let edge = 0, best = 0;
  for (let y = Math.round(20 * k); y < lum.length; ++y) {
    const step = Math.abs(lum[y] - lum[y - 1]);
    if (step > best) { best = step; edge = y; }
  }
  return edge / k;
}

// Mostly dark blue: the page's overlay over a canvas with nothing to show.
function judgeWaiting(png) {
  let lum = 0, blue = 0;
  const n = png.width * png.height;
  for (let y = 0; y < png.height; ++y) {
    for (let x = 0; x < png.width; ++x) {
      const [r, g, b] = rgb(png, x, y);
      lum += 0.3 * r + 0.59 * g + 0.11 * b;
      blue += b > r + 10 ? 1 : 0;
    }
  }
  return { lum: lum / n, blue: blue / n, ok: lum / n < 90 && blue / n > 0.6 };
}

function differing(a, b) {
  let n = 0;
  for (let i = 0; i < a.px.length; i += 4) n += Math.abs(a.px[i] - b.px[i]) > 12 ? 1 : 0;
  return n;
}

// CPU seconds used so far by a process and everything under it (Linux /proc).
function treeCpuSeconds(root) {
  const parents = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(+pid, +f[1]);
      cpu.set(+pid, (+f[11] + +f[12]) / 100);  // utime + stime, in clock ticks of 1/100 s
    } catch { /* gone meanwhile */ }
  }
  const under = (pid) => pid === root || (parents.has(pid) && pid > 1 && under(parents.get(pid)));
  let total = 0;
  for (const [pid, s] of cpu) if (under(pid)) total += s;
  return total;
}

// ---------------------------------------------------------------------------------
// 1-5: one phone, from its first visit to a new deploy

async function firstVisitAndPlay(browser, server, base) {
  const { page, cdp, log } = await phonePage(browser, 'phone');
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  const wire = new Map();
  let lastFileIn = null;  // when the last of the code, data and WebAssembly was in
  const filesIn = new Set();
  cdp.on('Network.responseReceived', (e) => wire.set(e.requestId, {
    url: e.response.url, bytes: 0,
    encoding: e.response.headers['Content-Encoding'] ?? e.response.headers['content-encoding'] ?? 'none' }));
  cdp.on('Network.loadingFinished', (e) => {
    const w = wire.get(e.requestId);
    if (!w) return;
    w.bytes = e.encodedDataLength;
    const file = /skybeam\.(js|wasm|data)/.exec(w.url);
    if (file) filesIn.add(file[1]);
    if (filesIn.size === 3 && lastFileIn === null) lastFileIn = Date.now();
  });

  // The built-in player's advice, pressed in order as the first touch point.
  let presses = 0, firstPress = null, firstRelease = null, releasedAt = 0, pressing = true;
  await cdp.send('Runtime.enable');  // for the binding's calls; it runs nothing in the page
  await cdp.send('Runtime.addBinding', { name: 'skybeamAdvice' });
  cdp.on('Runtime.bindingCalled', (e) => {
    if (e.name !== 'skybeamAdvice' || !pressing) return;
    const a = JSON.parse(e.payload);
    const point = { x: a.x, y: a.y, id: 0, radiusX: 4, radiusY: 4, force: 1 };
    const event = a.type === 'down' ? { type: 'touchStart', touchPoints: [point] }
                : a.type === 'move' ? { type: 'touchMove', touchPoints: [point] }
                : { type: 'touchEnd', touchPoints: [] };
    if (a.type === 'down') { ++presses; firstPress ??= log.mark(); }
    if (a.type === 'up' && firstRelease === null) { firstRelease = log.mark(); releasedAt = Date.now(); }
    // Sent at once, not awaited: the browser answers each only after the frame that
    // handled it, and the messages keep their order on the way.
    cdp.send('Input.dispatchTouchEvent', event).catch(() => {});
  });

  // 1. The loading screen on the throttled first visit.
  const started = Date.now();
  await page.goto(base + '?advise&seed=1', { waitUntil: 'domcontentloaded' });
  const shots = [];
  while (log.find('skybeam: firstFrame') < 0 && Date.now() - started < 120e3) {
    const png = await screenshot(cdp, `loading-${shots.length}.png`);
    const seen = judgeLoading(png);
    seen.at = Date.now();  // the capture came before this
    seen.pending = lastFileIn === null;
    seen.partly = filesIn.size > 0 && filesIn.size < 3;
    shots.push(seen);
    await sleep(300);
  }
  const firstFrameLine = log.lines[await log.waitFor('skybeam: firstFrame', 120e3)].text;
  const levelLine = log.lines[await log.waitFor('skybeam: levelLoaded', 60e3)].text;
  const ms = (line) => Number(/at (\d+) ms/.exec(line)[1]);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  // The shots while the loading screen was up (the last may show the game already).
  while (shots.length > 1 && shots[shots.length - 1].filled === 0) shots.pop();
  const filled = shots.map((s) => s.filled);
  const rising = filled.every((f, i) => i === 0 || f >= filled[i - 1] - 0.01);
  check('the loading screen shows the name and a bar that fills as the files arrive',
        shots.length >= 3 && shots.every((s) => s.title) && rising && filled.some((f) => f > 0.05 && f < 0.95),
        `${shots.length} shots, bar ${filled.map((f) => f.toFixed(2)).join(' ')}`);
  // Whichever file comes in last, the bar is full only once all are in: a bar over one
  // file alone fills while the others still arrive.
  const beforeLast = shots.filter((s) => s.pending);
  const between = beforeLast.filter((s) => s.partly);
  check('the bar is full only once every file is in',
        beforeLast.length >= 3 && beforeLast.every((s) => s.filled < 0.99),
        `${beforeLast.length} shots before the last file was in (${between.length} with some files in), ` +
        `bar at most ${Math.max(...beforeLast.map((s) => s.filled)).toFixed(2)}`);
  const bytes = [...wire.values()].reduce((s, w) => s + w.bytes, 0);
  const big = [...wire.values()].filter((w) => /skybeam\.(js|wasm|data)/.test(w.url));
  check('the game files come compressed', big.length === 3 && big.every((w) => w.encoding === 'br' || w.encoding === 'gzip'),
        big.map((w) => `${w.url.replace(/^.*\/|\?.*$/g, '')} ${w.encoding} ${w.bytes}`).join(', '));
  console.log(`load: ${link.downloadThroughput * 8 / 1e6} Mbit/s, ${link.latency} ms: first frame ${(ms(firstFrameLine) / 1000).toFixed(2)} s, ` +
              `first level ${(ms(levelLine) / 1000).toFixed(2)} s, ${bytes} bytes on the wire`);

  // 2. Sound waits for the first touch; the fight shows; the context is lost and comes back.
  while (!firstPress && Date.now() - started < 120e3) await sleep(100);
  check('the hand takes a touch at the first fight', firstPress !== null);
  const suspendedAt = log.find('skybeam: audio suspended');
  check('sound waits for the first touch', suspendedAt >= 0 && suspendedAt < firstPress && log.find('skybeam: audio running') < 0,
        `suspended at line ${suspendedAt}, first press at line ${firstPress}`);
  await sleep(400);
  const fight = await screenshot(cdp, 'fight.png');
  const scene = judgeScene(fight);
  check('the screenshot at the fight shows a portrait scene', scene.ok && fight.height > fight.width,
        `${fight.width}x${fight.height}, ${scene.colours} colours, largest ${(scene.top * 100).toFixed(0)}%`);
  check('the HUD bar is 110 CSS pixels at ratio 1.5', Math.abs(barHeight(fight) - 110) <= 2,
        `${barHeight(fight).toFixed(1)} CSS px`);
  while (firstRelease === null && Date.now() - started < 120e3) await sleep(100);
  // Not on the touch's start (no gesture for a browser), but once it ends.
  const early = log.find('skybeam: audio running');
  try {
    const at = await log.waitFor('skybeam: audio running', 10e3);
    check('sound runs once the first touch ends', early < 0 || early >= firstRelease,
          `${log.lines[at].at - releasedAt} ms after the touch ended`);
  } catch (e) {
    check('sound runs once the first touch ends', false, e.message);
  }

  // Mid-fight (evaluation is fine now: the page has had its touches).
  while (presses < 2 && Date.now() - started < 120e3) await sleep(100);
  const beforeLoss = log.mark();
  await page.evaluate(() => {
    window.skybeamLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    window.skybeamLoseContext.loseContext();
  });
  await log.waitFor('skybeam: graphics lost', 5e3, beforeLoss);
  await sleep(800);
  const waiting = judgeWaiting(await screenshot(cdp, 'context-lost.png'));
  check('a lost context shows that the game waits for it', waiting.ok,
        `mean brightness ${waiting.lum.toFixed(0)}, ${(waiting.blue * 100).toFixed(0)}% blue`);
  const restoredAt = log.mark();
  await page.evaluate(() => window.skybeamLoseContext.restoreContext());
  await log.waitFor('skybeam: graphics restored', 5e3, restoredAt);
  // The scene within a few seconds (a fade to black between levels may come first).
  let back = null;
  for (let i = 0; i < 12 && !back?.ok; ++i) {
    await sleep(500);
    back = judgeScene(await screenshot(cdp, 'context-restored.png'));
  }
  const glErrors = log.lines.slice(restoredAt).filter((l) => /GL_INVALID|INVALID_OPERATION|INVALID_VALUE|INVALID_ENUM/.test(l.text));
  check('the restored context draws the scene again, without GL errors', back.ok && glErrors.length === 0,
        `${back.colours} colours, largest ${(back.top * 100).toFixed(0)}%${glErrors.length ? ', ' + glErrors[0].text : ''}`);

  await log.waitFor('Level Finished', levelTimeout);
  check('play goes on after the restore: level 1 is finished by touch', log.find('Level Finished') > restoredAt,
        `${presses} presses, ${((Date.now() - started) / 1000).toFixed(1)} s`);
  check('no level failed on the way', log.find('Level Failed') < 0);
  const loads = log.lines.filter((l) => l.text.includes('Level Loaded')).length;
  await new Promise((resolve, reject) => {
    const t = setInterval(() => {
      if (log.lines.filter((l) => l.text.includes('Level Loaded')).length > loads) { clearInterval(t); resolve(); }
    }, 100);
    setTimeout(() => { clearInterval(t); reject(new Error('level 2 did not load')); }, 60e3);
  });

  // 3. The HUD at pixel ratios 1 and 3, and the canvas's pixel cap.
  const bars = {};
  for (const dpr of [1, 3]) {
    await page.setViewport({ ...phone, deviceScaleFactor: dpr });
    await sleep(1200);
    bars[dpr] = barHeight(await screenshot(cdp, `hud-${dpr}x.png`));
  }
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
  });
  check('the HUD bar is the same CSS size at pixel ratios 1 and 3',
        Math.abs(bars[1] - 110) <= 2 && Math.abs(bars[3] - 110) <= 2, `${bars[1].toFixed(1)} and ${bars[3].toFixed(1)} CSS px`);
  check('at ratio 3 the canvas fills the window within its pixel cap',
        canvas.cssW === 360 && canvas.cssH === 780 && canvas.w * canvas.h <= 1.5e6 && canvas.w * canvas.h > 1.4e6,
        `${canvas.w}x${canvas.h} pixels for ${canvas.cssW}x${canvas.cssH} CSS`);
  await page.setViewport(phone);
  pressing = false;

  // 4. Offline: the server is gone, the service worker starts the game.
  const worker = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => r.active.state));
  const port = server.address().port;
  await server.closeNow();
  await page.setOfflineMode(true);
  let mark = log.mark();
  await page.goto(base + '?seed=1', { waitUntil: 'domcontentloaded' });
  await log.waitFor('Level Loaded', 60e3, mark);
  await tap(cdp, 180, 700);
  const data = await page.evaluate(() => ({
    prefs: FS.readFile('/persist/skybeam/prefs.json', { encoding: 'utf8' }),
    reports: FS.readFile('/persist/skybeam/progression.jsonl', { encoding: 'utf8' }),
  }));
  const level = JSON.parse(data.prefs).level;
  const starts = data.reports.trim().split('\n').map((l) => JSON.parse(l)).filter((r) => r.status === 'Start');
  const last = starts[starts.length - 1];
  check('offline, a reload starts from the service worker and loads level 2',
        worker === 'activated' && level === 2 && last && last.text === 'Level 2',
        `worker ${worker}, stored level ${level}, last start ${last ? last.text : 'none'}`);
  await page.setOfflineMode(false);

  // A new deploy: the same files under another version.
  const next = fs.mkdtempSync(path.join(os.tmpdir(), 'skybeam-deploy-'));
  fs.cpSync(site, next, { recursive: true });
  const version = fs.readFileSync(path.join(site, 'version.txt'), 'utf8').trim(), newVersion = 'n' + version.slice(1);
  for (const f of ['index.html', 'sw.js']) {
    fs.writeFileSync(path.join(next, f), fs.readFileSync(path.join(site, f), 'utf8').replaceAll(version, newVersion));
    for (const z of ['.gz', '.br']) fs.rmSync(path.join(next, f + z), { force: true });
  }
  const deployed = createServer(next);
  await new Promise((r) => deployed.listen(port, '127.0.0.1', r));
  mark = log.mark();
  await page.goto(base + '?seed=1', { waitUntil: 'domcontentloaded' });
  await log.waitFor('Level Loaded', 60e3, mark);
  await tap(cdp, 180, 700);
  let caches = [];
  for (let i = 0; i < 100 && !(caches.length === 1 && caches[0].endsWith(newVersion)); ++i) {
    await sleep(200);
    caches = await page.evaluate(() => window.caches.keys());
  }
  check('a new deploy replaces the offline copy, leaving only its own cache',
        caches.length === 1 && caches[0] === 'skybeam-' + newVersion, caches.join(', '));

  // 5. Bad query values.
  for (const [query, says] of [['?seed=abc', '--seed needs a non-negative number'], ['?levels=-1', '--levels needs a positive number']]) {
    mark = log.mark();
    await page.goto(base + query, { waitUntil: 'domcontentloaded' });
    try {
      await log.waitFor(`skybeam: message "Skybeam cannot start with this address": ${says}`, 30e3, mark);
      await screenshot(cdp, `query-${query.replace(/\W/g, '')}.png`);
      check(`${query} gets a page that says what is wrong`, true, says);
    } catch (e) {
      check(`${query} gets a page that says what is wrong`, false, e.message);
    }
  }
  await page.close();
  await deployed.closeNow();
  fs.rmSync(next, { recursive: true, force: true });
}

// ---------------------------------------------------------------------------------
// 6. Hidden, shown, touched.

async function hideAndShow(browser, base) {
  const { page, cdp, log } = await phonePage(browser, 'hidden');
  await page.goto(base + '?seed=2', { waitUntil: 'domcontentloaded' });
  await log.waitFor('Level Loaded', 60e3);
  await sleep(500);
  await tap(cdp, 180, 700);
  await log.waitFor('skybeam: audio running', 10e3);
  let mark = log.mark();
  const other = await browser.newPage();  // opens in front of the game's tab
  await other.bringToFront();
  await log.waitFor('skybeam: paused', 5e3, mark);
  await log.waitFor('skybeam: audio suspended', 5e3, mark);
  check('a hidden page pauses and suspends its sound', true);
  mark = log.mark();
  await page.bringToFront();
  await sleep(1500);
  const a = await screenshot(cdp, 'shown-paused.png');
  await sleep(1000);
  const b = await screenshot(cdp, 'shown-paused-later.png');
  check('shown again, the sound resumes and the game stays paused',
        log.find('skybeam: audio running', mark) >= 0 && log.find('skybeam: playing', mark) < 0 && differing(a, b) === 0,
        `${differing(a, b)} pixels changed in a second`);
  await tap(cdp, 180, 400);
  await log.waitFor('skybeam: playing', 5e3, mark);
  await sleep(500);
  const c = await screenshot(cdp, 'played-on.png');
  await sleep(1000);
  const d = await screenshot(cdp, 'played-on-later.png');
  check('the next touch plays on', differing(c, d) > 1000, `${differing(c, d)} pixels changed in a second`);
  await other.close();
  await page.close();
}

// ---------------------------------------------------------------------------------
// 7. Browsers that lack something.

async function lacking(base) {
  const noGl = await launch(['--disable-webgl2']);
  try {
    const { page, cdp, log } = await phonePage(noGl, 'no-webgl2');
    await page.goto(base, { waitUntil: 'domcontentloaded' });
    await log.waitFor('skybeam: message "Skybeam needs WebGL 2"', 30e3);
    await screenshot(cdp, 'no-webgl2.png');
    check('without WebGL 2 the page says what it needs', log.find('Level Loaded') < 0);
  } catch (e) {
    check('without WebGL 2 the page says what it needs', false, e.message);
  } finally {
    await close(noGl);
  }

  // Site data blocked, as a user may set it: no IndexedDB, no service worker.
  const noData = await launch([], { profile: { default_content_setting_values: { cookies: 2 } } });
  try {
    const { page, cdp, log } = await phonePage(noData, 'no-storage');
    await page.goto(base + '?seed=1', { waitUntil: 'domcontentloaded' });
    await log.waitFor('Level Loaded', 60e3);
    await log.waitFor('skybeam: notice "This browser keeps no data for Skybeam', 10e3);
    await screenshot(cdp, 'no-storage.png');
    check('with no storage the game plays and says it cannot save', true);
  } catch (e) {
    check('with no storage the game plays and says it cannot save', false, e.message);
  } finally {
    await close(noData);
  }
}

// ---------------------------------------------------------------------------------
async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = createServer(site);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  let cpu = 0;
  try {
    await firstVisitAndPlay(browser, server, base);
    await hideAndShow(browser, base.replace(/:\d+\//, `:${await restart(server)}/`));
    await lacking(base.replace(/:\d+\//, `:${server.address().port}/`));
  } catch (e) {
    check(e.message, false);
  } finally {
    cpu = treeCpuSeconds(browser.process().pid);
    await close(browser);
    await server.closeNow().catch(() => {});
  }
  check('no console errors on any page', consoleErrors.length === 0, consoleErrors.slice(0, 5).join(' | '));
  console.log(`chromium used ${cpu.toFixed(1)} CPU seconds`);
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && results.length > 0 ? 0 : 1);
}

// The first part closes the server (the offline case); the rest needs it again.
async function restart(server) {
  if (!server.listening) await new Promise((r) => server.listen(0, '127.0.0.1', r));
  return server.address().port;
}

main().catch((e) => { console.error(e); process.exit(1); });
