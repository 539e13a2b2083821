// Where the page's main thread spends its worst frames: every WebGL call is timed (by wrapping
// the context's methods), and Chromium's trace (its sampling profiler and the page's own marks
// of each frame, on one clock) gives the functions that ran in each of those frames, the time
// no sample saw (the thread off the CPU, or in the browser's own code) and any garbage
// collection. Prints the worst frames of a paced replay. Point --site at the profiled page (the
// duskledger_web_profiled_site target) for wasm names.
//
// Then, for each screen opening, its frames (from the one before it, where a tap builds the
// screen, until its images have all reached WebGL): the worst and how much of it was WebGL.
//
// node bench/web/profile_openings.mjs --site DIR --tools DIR [--replay FILE] [--worst N] [--upload-kib N]
//      [--trace FILE]   (keeps Chromium's trace, for chrome://tracing or Perfetto)
import { readFileSync, writeFileSync } from 'node:fs';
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
    // The frame's span in Chromium's trace, on the profiler's clock.
    performance.measure(`dusk-frame ${frames.length}`, { start: t0, end: t0 + total });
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
await browser.startTracing(page, {
  categories: ['devtools.timeline', 'blink.user_timing', 'disabled-by-default-v8.cpu_profiler', 'disabled-by-default-v8.gc', 'v8'],
});
await page.evaluate((s) => window.dusk.replay(s), readFileSync(args.replay, 'utf8'));
const frames = await page.evaluate(() => window.duskProfile);
const traceBytes = await browser.stopTracing();
if (args.trace) writeFileSync(args.trace, traceBytes);
const trace = JSON.parse(traceBytes.toString('utf8'));
const events = Array.isArray(trace) ? trace : trace.traceEvents;
// Each frame's span (µs, trace clock) from its mark; the page's main thread is the one marking.
const span = new Map();
let mainThread = '';
for (const e of events) {
  const m = /^dusk-frame (\d+)$/.exec(e.name || '');
  if (!m || (e.ph !== 'b' && e.ph !== 'e')) continue;
  const s = span.get(m[1]) || {};
  s[e.ph] = e.ts;
  span.set(m[1], s);
  mainThread = `${e.pid}:${e.tid}`;
}
// "dusk::(anonymous namespace)::Font::render(std::string_view, float) const" -> "dusk::Font::render".
const shortName = (n) => n.replaceAll('(anonymous namespace)::', '').replace(/\(.*$/s, '') || n;
// The main thread's samples: [time µs, function, time until the next sample µs].
const samples = [];
const profiles = new Map();  // id -> { thread, start, nodes }
for (const e of events.filter((e) => e.name === 'Profile' || e.name === 'ProfileChunk').sort((a, b) => a.ts - b.ts)) {
  if (e.name === 'Profile') {
    profiles.set(e.id, { thread: `${e.pid}:${e.tid}`, clock: e.args.data.startTime, nodes: new Map() });
    continue;
  }
  const p = profiles.get(e.id);
  if (!p || p.thread !== mainThread) continue;
  const cpu = e.args.data.cpuProfile || {};
  for (const n of cpu.nodes || []) p.nodes.set(n.id, n);
  const deltas = e.args.data.timeDeltas || [];
  (cpu.samples || []).forEach((id, i) => {
    p.clock += deltas[i] || 0;
    const f = p.nodes.get(id)?.callFrame || {};
    samples.push([p.clock, f.functionName ? shortName(f.functionName) : `(${(f.url || '').split('/').pop() || 'program'})`]);
  });
}
samples.sort((a, b) => a[0] - b[0]);
for (let i = 0; i < samples.length; ++i) samples[i][2] = i + 1 < samples.length ? Math.min(samples[i + 1][0] - samples[i][0], 1000) : 100;
const gcs = events.filter((e) => e.ph === 'X' && `${e.pid}:${e.tid}` === mainThread && /GC|Scavenge|MarkCompact/.test(e.name));
// Self time by function within a frame (ms), the largest first; what no sample saw; GC time.
function functionsIn(i) {
  const s = span.get(String(i));
  if (!s || s.b === undefined || s.e === undefined) return { top: [], unsampled: NaN, gc: 0 };
  const self = new Map();
  let seen = 0;
  for (const [t, name, d] of samples) {
    if (t < s.b || t > s.e) continue;
    const w = Math.min(d, s.e - t);
    self.set(name, (self.get(name) || 0) + w / 1000);
    seen += w;
  }
  const gc = gcs.reduce((sum, e) => sum + Math.max(0, Math.min(e.ts + e.dur, s.e) - Math.max(e.ts, s.b)), 0) / 1000;
  return { top: [...self.entries()].sort((a, b) => b[1] - a[1]), unsampled: (s.e - s.b - seen) / 1000, gc };
}
const sorted = frames.map((f, i) => ({ ...f, i })).sort((a, b) => b.total - a.total);
const med = [...frames].sort((a, b) => a.total - b.total)[frames.length >> 1].total;
console.log(`${frames.length} frames, median ${med.toFixed(2)} ms`);
for (const f of sorted.slice(0, Number(args.worst))) {
  const opened = f.i > 0 && frames[f.i - 1].openings !== f.openings;
  console.log(`frame ${f.i} (${f.scene}${opened ? ', opens it' : ''}): ${f.total.toFixed(2)} ms, WebGL ${f.glTotal.toFixed(2)} ms: ${f.gl.join(', ')}`);
  const { top, unsampled, gc } = functionsIn(f.i);
  if (Number.isNaN(unsampled)) console.log('    before the trace started');
  else console.log(`    sampled (self ms): ${top.slice(0, 6).map(([n, t]) => `${n} ${t.toFixed(1)}`).join(', ')}; ` +
                   `no sample ${unsampled.toFixed(1)} ms; garbage collection ${gc.toFixed(1)} ms`);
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
