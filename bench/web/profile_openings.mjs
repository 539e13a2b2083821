// Where the page's main thread spends its worst frames: every WebGL call is timed (by wrapping
// the context's methods), and a CPU profile (Chromium's sampling profiler, 100 µs) gives the
// functions that ran in each of those frames. Prints the worst frames of a paced replay. Point
// --site at the profiled page (the duskledger_web_profiled_site target) for wasm names.
//
// Then, for each screen opening, its frames (from the one before it, where a tap builds the
// screen, until its images have all reached WebGL): the worst and how much of it was WebGL.
//
// node bench/web/profile_openings.mjs --site DIR --tools DIR [--replay FILE] [--worst N] [--upload-kib N]
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

import { serve } from '../../hosts/web/serve.mjs';

const args = { replay: 'scripts/replays/win_case1_level1.txt', worst: '8' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const { chromium } = createRequire(resolve(args.tools, 'package.json'))('playwright-core');
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const { server, url } = await serve(args.site);
const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
// Before the page's own script: every WebGL method of every context is wrapped.
await page.addInitScript(() => {
  const calls = (window.duskGlCalls = {});
  const proto = WebGLRenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (typeof d.value !== 'function') continue;
    const f = d.value;
    proto[name] = function (...a) {
      const t0 = performance.now();
      try { return f.apply(this, a); } finally {
        const c = (calls[name] ||= [0, 0]);
        c[0] += performance.now() - t0;
        c[1] += 1;
      }
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  const frames = (window.duskProfile = []);
  window.requestAnimationFrame = (cb) => raf((now) => {
    for (const k in calls) delete calls[k];
    const t0 = performance.now();
    cb(now);
    const total = performance.now() - t0;
    const gl = Object.entries(calls).sort((a, b) => b[1][0] - a[1][0]);
    frames.push({ t0, total, openings: window._dusk_web_openings ? window._dusk_web_openings() : 0,
                  waiting: window._dusk_web_images_waiting ? window._dusk_web_images_waiting() : 0,
                  scene: window.dusk && window.dusk.scene ? window.dusk.scene() : '',
                  gl: gl.slice(0, 4).map(([n, [t, c]]) => `${n} ${t.toFixed(2)} ms x${c}`),
                  glTotal: gl.reduce((s, [, [t]]) => s + t, 0) });
  });
});
await page.goto(url + '?replay&pace=1' + (args['upload-kib'] !== undefined ? `&upload_kib=${args['upload-kib']}` : ''));
await page.waitForFunction(() => window.dusk && window.dusk.ready, null, { timeout: 120000 });
await page.evaluate(() => window.dusk.ready);
const cdp = await page.context().newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
await cdp.send('Profiler.start');
// The profile's clock against the page's: taken right after the start (a round trip off).
const pageStart = await page.evaluate(() => performance.now());
await page.evaluate((s) => window.dusk.replay(s), readFileSync(args.replay, 'utf8'));
const frames = await page.evaluate(() => window.duskProfile);
const { profile } = await cdp.send('Profiler.stop');
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const sampleAt = [];
let clock = 0;
for (let i = 0; i < profile.samples.length; ++i) {
  clock += profile.timeDeltas[i];
  sampleAt.push(pageStart + clock / 1000);
}
// Self time by function within [from, to] of page time, the largest first.
function functionsIn(from, to) {
  const self = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    if (sampleAt[i] < from || sampleAt[i] > to) continue;
    const f = byId.get(profile.samples[i]).callFrame;
    const name = f.functionName || `(${f.url.split('/').pop() || 'program'})`;
    self.set(name, (self.get(name) || 0) + (profile.timeDeltas[i + 1] || 100) / 1000);
  }
  return [...self.entries()].sort((a, b) => b[1] - a[1]);
}
const sorted = frames.map((f, i) => ({ ...f, i })).sort((a, b) => b.total - a.total);
const med = [...frames].sort((a, b) => a.total - b.total)[frames.length >> 1].total;
console.log(`${frames.length} frames, median ${med.toFixed(2)} ms`);
for (const f of sorted.slice(0, Number(args.worst))) {
  const opened = f.i > 0 && frames[f.i - 1].openings !== f.openings;
  console.log(`frame ${f.i} (${f.scene}${opened ? ', opens it' : ''}): ${f.total.toFixed(2)} ms, WebGL ${f.glTotal.toFixed(2)} ms: ${f.gl.join(', ')}`);
  console.log(`    sampled: ${functionsIn(f.t0, f.t0 + f.total).slice(0, 6).map(([n, t]) => `${n} ${t.toFixed(1)}`).join(', ')}`);
}
for (let i = 0; i < frames.length; ++i) {
  if (i > 0 ? frames[i].openings === frames[i - 1].openings : !(frames[0].waiting > 0)) continue;
  let end = i + 1;
  while (end < frames.length && frames[end].openings === frames[i].openings && (end - i < 4 || frames[end - 1].waiting > 0)) ++end;
  const around = frames.slice(Math.max(0, i - 1), end);
  const worst = around.reduce((a, b) => (b.total > a.total ? b : a));
  const glMost = Math.max(...around.map((f) => f.glTotal));
  console.log(`opening ${frames[i].openings} (${frames[i].scene}), frame ${i}: ${around.length} frames until its images are in; ` +
              `worst ${worst.total.toFixed(2)} ms (WebGL ${worst.glTotal.toFixed(2)} ms); most WebGL in one frame ${glMost.toFixed(2)} ms`);
}
await browser.close();
server.close();
