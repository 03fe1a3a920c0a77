// Plays the browser build in headless Chromium, by touch, as a phone player would:
//   1. opens the page (fresh browser profile: no player data) with ?advise, so the
//      built-in player only shows what it would press;
//   2. presses that through DevTools touch events (press, drag, release), which reach
//      the game through the browser and SDL like a finger's;
//   3. takes a screenshot at the first fight and checks that it shows a scene;
//   4. waits for "Level Finished" and the next level, reloads, and checks that level 2
//      is the one that loads (the level reached survived in IndexedDB).
// Usage: node web-test.mjs SITE_DIR [OUT_DIR]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const site = path.resolve(process.argv[2] ?? 'build/web');
const out = path.resolve(process.argv[3] ?? path.join(site, '..', 'web-test'));
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
// A phone: 360 x 780 CSS pixels at 1.5 device pixels each, the desktop's 540 x 1170.
const viewport = { width: 360, height: 780, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };
const levelTimeout = 300e3;

const results = [];
function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

// ---------------------------------------------------------------------------------
// A static server on the loopback address for the built page.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---------------------------------------------------------------------------------
// Just enough PNG reading to judge a screenshot: 8-bit RGB or RGBA, not interlaced.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, px };
}

// A scene, not a blank or a flat fill: many colours, and no one colour covering most of it.
function judgeScene(png) {
  const counts = new Map();
  const n = png.width * png.height;
  for (let i = 0; i < n; ++i) {
    const o = i * png.channels;
    const key = ((png.px[o] >> 3) << 10) | ((png.px[o + 1] >> 3) << 5) | (png.px[o + 2] >> 3);
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const top = Math.max(...counts.values()) / n;
  return { colours: counts.size, top, ok: counts.size >= 200 && top < 0.6 };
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
async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skybeam-chromium-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--no-default-browser-check', '--autoplay-policy=document-user-activation-required', '--disable-renderer-backgrounding',
                '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows',
                `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                           userDataDir: profile, protocolTimeout: 120e3 });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();

  // The page's log, as lines, for waiting on.
  let lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.SKYBEAM_WEB_LOG) console.log('  page: ' + text);
    for (const w of waiters.slice()) if (text.includes(w.text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(); }
  });
  page.on('pageerror', (e) => { lines.push('pageerror: ' + e.message); console.log('  page error: ' + e.message); });
  const waitFor = (text, ms) => new Promise((resolve, reject) => {
    if (lines.some((l) => l.includes(text))) return resolve();
    const w = { text, resolve };
    waiters.push(w);
    setTimeout(() => { if (waiters.includes(w)) reject(new Error(`no "${text}" within ${ms / 1000} s`)); }, ms);
  });

  // The built-in player's advice, pressed as touches in order. Only finger 0 of the
  // advice exists (it plays with one finger); it becomes the first touch point.
  let touches = 0, firstPress = null;
  await page.exposeFunction('onSkybeamAdvice', (type, finger, x, y) => {
    const point = { x, y, id: 0, radiusX: 4, radiusY: 4, force: 1 };
    const event = type === 'down' ? { type: 'touchStart', touchPoints: [point] }
                : type === 'move' ? { type: 'touchMove', touchPoints: [point] }
                : { type: 'touchEnd', touchPoints: [] };
    if (type === 'down') { ++touches; firstPress ??= Date.now(); }
    // Sent at once, not awaited: the browser answers each only after the frame that
    // handled it, and the messages keep their order on the way.
    cdp.send('Input.dispatchTouchEvent', event).catch(() => {});
  });

  const started = Date.now();
  await page.goto(base + '?advise&seed=1', { waitUntil: 'load' });
  try {
    await waitFor('Level Loaded', 60e3);
    const times = await page.evaluate(() => window.skybeamTimes);
    console.log(`page: runtime ready ${(times.runtime / 1000).toFixed(2)} s, first level loaded ` +
                `${(times.levelLoaded / 1000).toFixed(2)} s after navigation`);

    const audio = () => page.evaluate(() => window.Module.SDL2?.audioContext?.state ?? 'none');
    const audioBefore = await audio();

    // The first fight: the player presses once the hand is in; the beam is on a moment later.
    const t0 = Date.now();
    while (!firstPress && Date.now() - t0 < 60e3) await new Promise((r) => setTimeout(r, 100));
    check('the hand takes a touch at the first fight', firstPress !== null);
    // The context resumes on the browser's audio thread; a busy machine takes its time.
    const t1 = Date.now();
    let audioAfter = await audio();
    while (audioAfter !== 'running' && Date.now() - t1 < 10e3) {
      await new Promise((r) => setTimeout(r, 100));
      audioAfter = await audio();
    }
    check('audio waits for the first touch, then plays', audioBefore === 'suspended' && audioAfter === 'running',
          `${audioBefore} before, ${audioAfter} ${Date.now() - firstPress} ms after the touch`);
    await new Promise((r) => setTimeout(r, 400));
    // Straight from the compositor: puppeteer's own screenshot re-applies the viewport,
    // which resizes the canvas under the game for a moment.
    const shot = Buffer.from((await cdp.send('Page.captureScreenshot', { format: 'png', fromSurface: true })).data,
                             'base64');
    fs.writeFileSync(path.join(out, 'fight.png'), shot);
    const png = decodePng(shot);
    const scene = judgeScene(png);
    check('the screenshot at the fight shows a portrait scene',
          scene.ok && png.height > png.width,
          `${png.width}x${png.height}, ${scene.colours} colours, largest ${(scene.top * 100).toFixed(0)}%`);

    await waitFor('Level Finished', levelTimeout);
    check('level 1 is finished by touch', true,
          `${touches} presses, ${((Date.now() - started) / 1000).toFixed(1)} s`);
    check('no level failed on the way', !lines.some((l) => l.includes('Level Failed')));
    // The next level loads after the fade; by then the level reached is in IndexedDB.
    const loads = lines.filter((l) => l.includes('Level Loaded')).length;
    await new Promise((resolve, reject) => {
      const t = setInterval(() => {
        if (lines.filter((l) => l.includes('Level Loaded')).length > loads) { clearInterval(t); resolve(); }
      }, 100);
      setTimeout(() => { clearInterval(t); reject(new Error('level 2 did not load')); }, 60e3);
    });

    lines = [];
    await page.goto(base + '?seed=1', { waitUntil: 'load' });
    await waitFor('Level Loaded', 60e3);
    const data = await page.evaluate(() => ({
      prefs: FS.readFile('/persist/skybeam/prefs.json', { encoding: 'utf8' }),
      reports: FS.readFile('/persist/skybeam/progression.jsonl', { encoding: 'utf8' }),
    }));
    const level = JSON.parse(data.prefs).level;
    const starts = data.reports.trim().split('\n').map((l) => JSON.parse(l)).filter((r) => r.status === 'Start');
    const last = starts[starts.length - 1];
    check('after a reload the stored level is 2', level === 2, `prefs.json level ${level}`);
    check('after a reload level 2 is the level that loads', last && last.text === 'Level 2',
          `last start report: ${last ? last.text : 'none'}`);

    // The canvas follows the window: a larger phone with a denser screen.
    await page.setViewport({ ...viewport, width: 400, height: 820, deviceScaleFactor: 2 });
    await new Promise((r) => setTimeout(r, 1000));
    const layout = await page.evaluate(() => {
      const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      c.dispatchEvent(menu);
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, dpr: devicePixelRatio,
               scroll: document.scrollingElement.scrollHeight - innerHeight, menu: menu.defaultPrevented };
    });
    check('the canvas fills the portrait window at its pixel ratio',
          layout.cssW === 400 && layout.cssH === 820 && layout.w === 800 && layout.h === 1640,
          `${layout.cssW}x${layout.cssH} CSS, ${layout.w}x${layout.h} pixels at ${layout.dpr}`);
    check('the page neither scrolls nor shows a long-press menu', layout.scroll <= 0 && layout.menu);
  } catch (e) {
    check(e.message, false);
    fs.writeFileSync(path.join(out, 'page.log'), lines.join('\n'));
  } finally {
    console.log(`chromium used ${treeCpuSeconds(browser.process().pid).toFixed(1)} CPU seconds`);
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && results.length > 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(1); });
