// The browser build's figures, in Debian's Chromium (WebGL on SwiftShader), one browser for all:
//  - a visit: bytes transferred before the main menu shows, and start to the first drawn frame
//    (five fresh visits);
//  - the whole playthrough paced at 60 Hz (one game frame per animation frame, each drawn):
//    main-thread time of every frame, median / p99 / worst, and the worst frame around each
//    screen opening against the median (around: from the opening until its images have all
//    reached WebGL, at least four frames);
//  - the busiest frame's captured quads drawn every animation frame by the game's renderer and
//    by pixi.js, in interleaved rounds.
// Main-thread time is each requestAnimationFrame callback's own duration. Prints the figures
// and writes them as JSON for scripts/bench.
//
// node bench/web/measure.mjs --site DIR --quads-page DIR --capture DIR --pixi FILE --tools DIR
//      [--replay FILE] [--rounds N] [--frames N] [--visits N] [--out FILE]
//      [--parts visits,playthrough,quads] [--upload-kib N] [--link-mbit N]
// --parts: which of the three to measure (the quads need --quads-page, --capture, --pixi);
// --upload-kib: the page's upload budget a frame for the playthrough (0: each image at once);
// --link-mbit: the emulated link of the slower visits (16 Mbit/s unless given, 0 for none).
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../hosts/web/serve.mjs';

const args = { replay: 'scripts/replays/playthrough.txt', rounds: '5', frames: '600', visits: '5', 'link-mbit': '16',
               parts: 'visits,playthrough,quads' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const parts = new Set(args.parts.split(','));
for (const need of ['site', 'tools', ...(parts.has('quads') ? ['quads-page', 'capture', 'pixi'] : [])]) {
  if (!args[need]) {
    console.error(`measure: --${need} is needed (see the head of bench/web/measure.mjs)`);
    process.exit(2);
  }
}
const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(resolve(args.tools, 'package.json'))('playwright-core');

// The comparison pages beside the game's page, under /bench/.
const extra = {};
for (const f of ['quads.html', 'pixi.html', 'frames.js']) extra[`/bench/${f}`] = join(here, f);
if (parts.has('quads')) {
  for (const f of ['quads.js', 'quads.wasm', 'quads.worker.js']) extra[`/bench/${f}`] = join(args['quads-page'], f);
  for (const f of readdirSync(args.capture)) extra[`/bench/${f}`] = join(args.capture, f);
  extra['/bench/pixi.min.js'] = args.pixi;
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const { server, url } = await serve(args.site, 0, { extra });
const viewport = { width: 1024, height: 768 };

const sorted = (a) => [...a].sort((x, y) => x - y);
const quantile = (s, q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
const median = (a) => quantile(sorted(a), 0.5);
const round3 = (v) => Math.round(v * 1000) / 1000;
const spread = (a) => ({ min: round3(Math.min(...a)), max: round3(Math.max(...a)), median: round3(median(a)), runs: a.map(round3) });
const f2 = (v) => v.toFixed(2);
const result = {};

// ---- visits
// Each on the machine's own loopback, and with --link-mbit N over a link of N Mbit/s with 50 ms
// of latency each way (Chromium's network emulation), where the bytes before the menu are time.
async function visit(link) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  if (link) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 100,
      downloadThroughput: (link * 1e6) / 8, uploadThroughput: (link * 1e6) / 8 });
  }
  await page.goto(url);
  await page.waitForFunction(() => window.dusk && window.dusk.ready, null, { timeout: 300000 });
  const v = await page.evaluate(async () => {
    await window.dusk.ready;
    const at = performance.now();
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((e) => e.responseEnd <= at);
    return { at, first: window.dusk.stats().first_frame_ms, files: entries.length,
             bytes: entries.reduce((s, e) => s + e.transferSize, 0) };
  });
  await context.close();
  return v;
}
if (parts.has('visits')) {
  const first = [], ready = [], bytes = [], files = [];
  for (let i = 0; i < Number(args.visits); ++i) {
    const v = await visit(null);
    first.push(v.first);
    ready.push(v.at);
    bytes.push(v.bytes / 1e6);
    files.push(v.files);
  }
  result.visit = { first_frame_ms: spread(first), menu_ms: spread(ready), transferred_mb: spread(bytes), files: spread(files) };
  console.log(`visit: ${f2(median(bytes))} MB transferred before the main menu (${files[0]} files; runs ${bytes.map(f2).join(', ')})`);
  console.log(`visit: start to first drawn frame median ${median(first).toFixed(0)} ms (runs ${first.map((v) => v.toFixed(0)).join(', ')})`);
  console.log(`visit: start to the whole main menu median ${median(ready).toFixed(0)} ms (runs ${ready.map((v) => v.toFixed(0)).join(', ')})`);
  if (Number(args['link-mbit']) > 0) {
    const link = Number(args['link-mbit']), menu = [];
    for (let i = 0; i < Math.min(3, Number(args.visits)); ++i) menu.push((await visit(link)).at);
    result.visit_link = { mbit: link, latency_ms: 100, menu_ms: spread(menu) };
    console.log(`visit over ${link} Mbit/s: start to the whole main menu median ${median(menu).toFixed(0)} ms ` +
                `(runs ${menu.map((v) => v.toFixed(0)).join(', ')})`);
  }
}

// ---- the playthrough, paced
if (parts.has('playthrough')) {
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  await page.goto(url + '?replay&pace=1&timing=1' + (args['upload-kib'] !== undefined ? `&upload_kib=${args['upload-kib']}` : ''));
  await page.waitForFunction(() => window.dusk && window.dusk.ready, null, { timeout: 120000 });
  await page.evaluate(() => window.dusk.ready);
  await page.evaluate(() => window.dusk.frames());  // the frames before the script are not its
  const t0 = Date.now();
  await page.evaluate((s) => window.dusk.replay(s), readFileSync(args.replay, 'utf8'));
  const { ms, openings, waiting } = await page.evaluate(() => window.dusk.frames());
  const stats = await page.evaluate(() => window.dusk.stats());
  await context.close();
  const s = sorted(ms);
  // Around an opening: the frame before the one that shows the new screen (a tap or a timer
  // builds it there), that frame, and those after it until its images have all reached WebGL
  // (the decoder's results, then their uploads), at least four, up to the next opening. The
  // main menu counts as one too when its images are still arriving as the script starts.
  const worstAround = [];
  const framesAround = [];
  for (let i = 0; i < ms.length; ++i) {
    if (i === 0 ? !(waiting[0] > 0) : openings[i] === openings[i - 1]) continue;
    let end = i + 1;
    while (end < ms.length && openings[end] === openings[i] && (end - i < 4 || waiting[end - 1] > 0)) ++end;
    const from = Math.max(0, i - 1);
    worstAround.push(Math.max(...ms.slice(from, end)));
    framesAround.push(end - from);
  }
  const med = quantile(s, 0.5);
  result.playthrough = {
    frames: ms.length, seconds: round3((Date.now() - t0) / 1000), median_ms: round3(med), p99_ms: round3(quantile(s, 0.99)),
    worst_ms: round3(s[s.length - 1]), openings: worstAround.length, worst_opening_ms: round3(Math.max(...worstAround)),
    median_opening_worst_ms: round3(median(worstAround)),
    worst_opening_over_median: round3(Math.max(...worstAround) / med), game_busiest_ms: stats.busiest_frame_ms,
    frames_around_opening: spread(framesAround), upload_kib: args['upload-kib'] ?? 'page default',
    game_busiest_scene: stats.busiest_scene, game_mean_ms: stats.mean_frame_ms,
  };
  const p = result.playthrough;
  console.log(`playthrough paced at 60 Hz: ${p.frames} frames in ${p.seconds.toFixed(0)} s; main thread per frame ` +
              `median ${f2(p.median_ms)} ms, p99 ${f2(p.p99_ms)} ms, worst ${f2(p.worst_ms)} ms`);
  console.log(`  ${p.openings} screen openings: worst frame around one ${f2(p.worst_opening_ms)} ms ` +
              `(${f2(p.worst_opening_over_median)} x the median), median of their worst ${f2(p.median_opening_worst_ms)} ms; ` +
              `until the images are in: median ${p.frames_around_opening.median} frames, most ${p.frames_around_opening.max}`);
  console.log(`  the game's own step (update + submission): mean ${p.game_mean_ms.toFixed(3)} ms, busiest ` +
              `${f2(p.game_busiest_ms)} ms (${p.game_busiest_scene})`);
}

// ---- the captured busiest frame, the game's renderer against pixi.js
if (parts.has('quads')) {
  const frames = Number(args.frames);
  const ours = [], pixi = [], ratios = [];
  async function round(page) {
    const context = await browser.newContext({ viewport });
    const p = await context.newPage();
    const errors = [];
    p.on('pageerror', (e) => errors.push(e.message));
    await p.goto(url + 'bench/' + page);
    await p.waitForFunction(() => window.bench && window.bench.ready, null, { timeout: 120000 }).catch(() => {});
    const quads = await p.evaluate(() => window.bench.ready).catch((e) => { errors.push(e.message); return 0; });
    if (errors.length) throw new Error(`${page}: ${errors.join(' | ')}`);
    const ms = await p.evaluate((n) => window.bench.loop.take(n), frames);
    await context.close();
    return { quads, median: median(ms), p99: quantile(sorted(ms), 0.99) };
  }
  let quads = 0;
  for (let r = 0; r < Number(args.rounds); ++r) {
    // Alternating which goes first, so a drift in the machine's load favours neither.
    const [a, b] = r % 2 ? [await round('pixi.html'), await round('quads.html')].reverse()
                         : [await round('quads.html'), await round('pixi.html')];
    ours.push(a.median);
    pixi.push(b.median);
    ratios.push(a.median / b.median);
    quads = a.quads;
    console.log(`  round ${r + 1}: game's renderer ${f2(a.median)} ms (p99 ${f2(a.p99)}), pixi.js ${f2(b.median)} ms ` +
                `(p99 ${f2(b.p99)}): ${f2(a.median / b.median)} x`);
  }
  result.quads = { quads, frames, ours_ms: spread(ours), pixi_ms: spread(pixi), ratio: spread(ratios), ratio_median: round3(median(ratios)) };
  console.log(`captured busiest frame (${quads} quads), main thread per frame, medians of ${frames} frames: ` +
              `game's renderer ${f2(median(ours))} ms, pixi.js ${f2(median(pixi))} ms, ratio ${f2(median(ratios))} x ` +
              `(${f2(Math.min(...ratios))}-${f2(Math.max(...ratios))} over ${ratios.length} rounds)`);
}

await browser.close();
server.close();
if (args.out) writeFileSync(args.out, JSON.stringify(result, null, 1) + '\n');
