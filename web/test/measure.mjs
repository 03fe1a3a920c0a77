// Figures of the browser build, for notes and reviews (no pass or fail):
//   node measure.mjs load SITE_DIR [plain|compressed] [KBIT]
//     a first visit on a throttled link (default 1600 kbit/s down, 750 up, 150 ms):
//     seconds to the game's first frame and to the first level, and the bytes on the wire;
//     `plain` serves the files as a bare static server does, `compressed` their .br/.gz.
//   node measure.mjs fps SITE_DIR [RATIO]
//     frames a second while the built-in player plays level 1 in the page, drawn, on a
//     360 x 780 phone at RATIO (default 3) device pixels per CSS pixel.
//   node measure.mjs cpu SITE_DIR [LEVELS] [RUNS]
//     the headless built-in player's run (seed 1) in the page, RUNS times (default 3):
//     milliseconds per frame of main-loop work and of the page's main-thread CPU, and the
//     run's level lines, to set against the native build's.
// Both work on older builds of the page too: the hooks they need are put in from outside.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { createServer } from '../server.mjs';

const [mode, siteArg, ...rest] = process.argv.slice(2);
if (!['load', 'cpu', 'fps'].includes(mode) || !siteArg) {
  console.error('usage: node measure.mjs load SITE [plain|compressed] [KBIT] | cpu SITE [LEVELS] [RUNS] | fps SITE [RATIO]');
  process.exit(2);
}
const site = path.resolve(siteArg);

// Runs before the page's own script: wraps the Module object the page makes, to time
// main-loop iterations and, for a headless run, add the flag an older page cannot map.
const hooks = (extraArgs) => `(() => {
  const t = window.__measure = { frames: 0, work: 0, first: 0, level: 0 };
  const log = console.log;
  console.log = function (text) {
    if (!t.level && String(text).includes('Level Loaded')) t.level = performance.now();
    return log.apply(this, arguments);
  };
  let held;
  Object.defineProperty(window, 'Module', { configurable: true,
    get() { return held; },
    set(m) {
      held = m;
      if (!m || m.__measured) return;
      m.__measured = true;
      if (${JSON.stringify(extraArgs)}.length) m.arguments = (m.arguments || []).concat(${JSON.stringify(extraArgs)});
      const pre = m.preMainLoop, post = m.postMainLoop;
      let start = 0;
      m.preMainLoop = function () { const r = pre && pre.apply(this, arguments); start = performance.now(); return r; };
      m.postMainLoop = function () {
        const now = performance.now();
        t.work += now - start; ++t.frames;
        if (!t.first) t.first = now;
        if (post) post.apply(this, arguments);
      };
    } });
})();`;

async function launch(ratio = 1.5) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skybeam-measure-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-renderer-backgrounding',
                '--disable-background-timer-throttling', `--user-data-dir=${profile}`,
                ...(process.env.CHROMIUM_FLAGS ?? '').split(' ').filter(Boolean)];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args,
                                           headless: true, userDataDir: profile, protocolTimeout: 600e3 });
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 780, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  return { browser, page, done: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

function lineWaiter(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  return {
    lines,
    until: (pred, ms) => new Promise((resolve, reject) => {
      const t0 = Date.now();
      const tick = setInterval(() => {
        if (pred(lines)) { clearInterval(tick); resolve(); } else if (Date.now() - t0 > ms) {
          clearInterval(tick);
          reject(new Error('timed out; last lines: ' + lines.slice(-5).join(' | ')));
        }
      }, 50);
    }),
  };
}

async function measureLoad(compressed, kbit) {
  const server = createServer(site, { compressed });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { page, done } = await launch();
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
    downloadThroughput: kbit * 1000 / 8, uploadThroughput: 750 * 1000 / 8 });
  const bytes = new Map();
  cdp.on('Network.responseReceived', (e) => bytes.set(e.requestId, { url: e.response.url, n: 0,
    encoding: e.response.headers['Content-Encoding'] ?? e.response.headers['content-encoding'] ?? '' }));
  cdp.on('Network.loadingFinished', (e) => { if (bytes.has(e.requestId)) bytes.get(e.requestId).n = e.encodedDataLength; });
  await page.evaluateOnNewDocument(hooks([]));
  const log = lineWaiter(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/?seed=1`, { waitUntil: 'domcontentloaded' });
  await log.until((l) => l.some((x) => x.includes('Level Loaded')), 300e3);
  // Page times count from the navigation's start.
  const m = await page.evaluate(() => window.__measure);
  const total = [...bytes.values()].reduce((s, b) => s + b.n, 0);
  console.log(`load (${compressed ? 'compressed' : 'plain'}, ${kbit} kbit/s): first frame ${(m.first / 1000).toFixed(2)} s, ` +
              `first level ${(m.level / 1000).toFixed(2)} s after navigation, ${total} bytes on the wire`);
  for (const b of bytes.values()) console.log(`  ${b.n.toString().padStart(8)} ${b.encoding.padEnd(4)} ${b.url.replace(/^.*\//, '/')}`);
  await done();
  await server.closeNow();
}

// The CPU time of the page's main thread (its renderer process's first thread), from
// Linux's /proc: all the work of a frame, the JavaScript around the game included.
function rendererCpuSeconds(browserPid) {
  const kids = fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n)).filter((pid) => {
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return cmd.includes('--type=renderer') && !cmd.includes('--extension-process');
    } catch { return false; }
  });
  let best = 0;
  for (const pid of kids) {
    const stat = fs.readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    best = Math.max(best, (+f[11] + +f[12]) / 100);  // the busy renderer is the game's
  }
  return best;
}

// Two figures per run: the main loop's own time per frame (performance.now around each
// frame, coarse in a browser), and the page's main-thread CPU per frame over the level
// (everything the page did meanwhile included); the least of RUNS runs is kept.
async function measureCpu(levels, runs) {
  const server = createServer(site);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  let bestLoop = Infinity, bestCpu = Infinity, lines = [], frames = 0;
  for (let run = 0; run < runs; ++run) {
    const { browser, page, done } = await launch();
    await page.evaluateOnNewDocument(hooks(['--headless']));
    const log = lineWaiter(page);
    await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay&seed=1&levels=${levels}`, { waitUntil: 'load' });
    await log.until((l) => l.some((x) => x.includes('Level Loaded')), 120e3);
    const start = { cpu: rendererCpuSeconds(browser.process().pid), m: await page.evaluate(() => ({ ...window.__measure, each: null })) };
    // The run ends when the level lines are printed (one per level, then the loop stops).
    await log.until((l) => l.filter((x) => /^level \d+/.test(x)).length >= levels, 900e3);
    const cpu = rendererCpuSeconds(browser.process().pid);
    const m = await page.evaluate(() => window.__measure);
    await done();
    const n = m.frames - start.m.frames;
    const perFrameCpu = (cpu - start.cpu) * 1000 / n, perFrameLoop = m.work / m.frames;
    console.log(`cpu run ${run + 1}: ${m.frames} frames; main loop ${perFrameLoop.toFixed(4)} ms a frame; ` +
                `main thread ${perFrameCpu.toFixed(4)} ms of CPU a frame over the last ${n}`);
    bestLoop = Math.min(bestLoop, perFrameLoop);
    bestCpu = Math.min(bestCpu, perFrameCpu);
    frames = m.frames;
    lines = log.lines.filter((x) => /^level \d+/.test(x));
  }
  console.log(`cpu: ${frames} frames; least of ${runs} runs: main loop ${bestLoop.toFixed(4)} ms a frame, ` +
              `main thread ${bestCpu.toFixed(4)} ms of CPU a frame`);
  for (const l of lines) console.log('  ' + l);
  await server.closeNow();
}

// CPU seconds of Chromium's GPU process, all its threads: with software WebGL, what
// drawing the frames cost.
function gpuCpuSeconds() {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=gpu-process')) continue;
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      total += (+f[11] + +f[12]) / 100;
    } catch { /* gone meanwhile */ }
  }
  return total;
}

// Frames the page shows a second while the built-in player plays level 1 in it (drawn,
// at the phone's pixel ratio), over 15 seconds of the fight, and what each cost the GPU
// process.
async function measureFps(ratio) {
  const server = createServer(site);
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { page, done } = await launch(ratio);
  await page.evaluateOnNewDocument(hooks([]));
  const log = lineWaiter(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/?autoplay&seed=1`, { waitUntil: 'load' });
  await log.until((l) => l.some((x) => x.includes('Level Loaded')), 120e3);
  await new Promise((r) => setTimeout(r, 3000));
  const gpu0 = gpuCpuSeconds();
  const a = await page.evaluate(() => ({ frames: window.__measure.frames, work: window.__measure.work, at: performance.now() }));
  await new Promise((r) => setTimeout(r, 15000));
  const b = await page.evaluate(() => ({ frames: window.__measure.frames, work: window.__measure.work, at: performance.now(),
                                         canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height] }));
  const gpu = gpuCpuSeconds() - gpu0;
  const n = b.frames - a.frames;
  console.log(`fps at ${ratio}x: ${(n * 1000 / (b.at - a.at)).toFixed(1)} frames a second, ${((b.work - a.work) / n).toFixed(2)} ms ` +
              `of main loop and ${(gpu * 1000 / n).toFixed(1)} ms of GPU-process CPU a frame, canvas ${b.canvas.join('x')}`);
  await done();
  await server.closeNow();
}

if (mode === 'load') await measureLoad((rest[0] ?? 'compressed') === 'compressed', Number(rest[1] ?? 1600));
else if (mode === 'cpu') await measureCpu(Number(rest[0] ?? 1), Number(rest[1] ?? 3));
else await measureFps(Number(rest[0] ?? 3));
