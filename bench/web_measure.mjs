// Frame figures of the browser build, measured in the page (Debian's Chromium, WebGL on
// SwiftShader): the load time to the first drawn frame of a normal visit (median of five),
// and the busiest frame (update + draw submission of one step) over the whole playthrough,
// replayed one frame per animation frame with every frame drawn. Takes about as long as the
// playthrough's game time, some six minutes.
//
// node bench/web_measure.mjs PAGE_DIR TOOLS_DIR [REPLAY]
//   e.g. node bench/web_measure.mjs build/web/hosts/web/site build/web-tools scripts/replays/playthrough.txt
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';

import { serve } from '../hosts/web/serve.mjs';

const [pageDir, tools, replay = 'scripts/replays/playthrough.txt'] = process.argv.slice(2);
if (!pageDir || !tools) {
  console.error('usage: node bench/web_measure.mjs PAGE_DIR TOOLS_DIR [REPLAY]');
  process.exit(2);
}
const { chromium } = createRequire(resolve(tools, 'package.json'))('playwright-core');
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const { server, url } = await serve(pageDir);

async function open(query) {
  const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
  await page.goto(url + query);
  await page.waitForFunction(() => window.dusk && window.dusk.ready, null, { timeout: 60000 });
  await page.evaluate(() => window.dusk.ready);
  return page;
}

const loads = [];
for (let i = 0; i < 5; ++i) {
  const page = await open('');
  loads.push(await page.evaluate(() => window.dusk.stats().first_frame_ms));
  await page.close();
}
loads.sort((a, b) => a - b);
console.log(`load to the first drawn frame: median ${loads[2].toFixed(0)} ms (runs: ${loads.map((v) => v.toFixed(0)).join(', ')})`);

const page = await open('?replay&pace=1');
const t0 = Date.now();
await page.evaluate((s) => window.dusk.replay(s), readFileSync(replay, 'utf8'));
const s = await page.evaluate(() => window.dusk.stats());
console.log(`${replay}: ${s.frames} frames in ${((Date.now() - t0) / 1000).toFixed(0)} s; mean ${s.mean_frame_ms.toFixed(3)} ms`);
console.log(`  busiest frame: ${s.busiest_frame_ms.toFixed(2)} ms at ${s.busiest_at.toFixed(2)} s (${s.busiest_scene})`);
console.log(`  busiest frame that builds no new screen: ${s.busiest_steady_frame_ms.toFixed(2)} ms at ` +
            `${s.busiest_steady_at.toFixed(2)} s (${s.busiest_steady_scene})`);
await browser.close();
server.close();
