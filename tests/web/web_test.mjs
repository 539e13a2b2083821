// The browser build in Debian's headless Chromium, driven through playwright-core. Three groups,
// each its own CTest entry: `page` (menu drawn, mouse and touch taps, Back, hidden page,
// progress kept over a reload, damaged storage, WebGL context loss), `phone` (an emulated phone:
// turned upright and back, offline play and updates of the offline copy, a level won by touch)
// and `replay` (the playthrough's trace in the page equals the headless one, host lines aside).
//
// node tests/web/web_test.mjs GROUP --page DIR --tools DIR --duskledger BIN --assets DIR
//      --replays DIR [--chromium PATH] [--only TEXT]
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../hosts/web/serve.mjs';
import { decodePng, regionMean } from './png.mjs';

const args = { group: process.argv[2] };
for (let i = 3; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
// playwright-core as scripts/setup installed it from the lock file.
const { chromium } = createRequire(resolve(args.tools, 'package.json'))('playwright-core');

// Design points (origin bottom left) to CSS pixels of a page whose canvas fills the viewport.
const kPlay = [580.9, 310.07];
const kSource = resolve(dirname(fileURLToPath(import.meta.url)), '../../hosts/web');
const kSound = [63, 705];
function cssPoint([x, y], viewport) {
  return [(x * viewport.width) / 1024, ((768 - y) * viewport.height) / 768];
}

let failures = 0;
async function check(name, fn) {
  if (args.only && !name.includes(args.only)) return;  // --only TEXT runs the checks naming it
  const t0 = Date.now();
  try {
    await fn();
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}

const browser = await chromium.launch({
  executablePath: args.chromium || '/usr/bin/chromium',
  // WebGL on the CPU; Playwright adds --no-sandbox itself when running as root.
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});
const { server, url } = await serve(args.page);

// A page with its console watched: every line is kept, errors fail the check that opened it.
async function open(query = '', options = {}) {
  const context = options.context || (await browser.newContext({ viewport: { width: 1024, height: 768 }, ...options }));
  const page = await context.newPage();
  const lines = [], errors = [];
  page.on('console', (m) => (m.type() === 'error' ? errors : lines).push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(url + query);
  await page.waitForFunction(() => !!(window.dusk && window.dusk.ready), null, { timeout: 60000 });
  if (options.ready !== false) await page.evaluate(() => window.dusk.ready);
  return { page, context, lines, errors, close: () => context.close() };
}
async function sceneBecomes(page, name, timeout = 10000) {
  await page.waitForFunction((n) => window.dusk.scene() === n, name, { timeout }).catch(() => {});
  return page.evaluate(() => window.dusk.scene());
}
// The game's touch log lines ("x--->X,y--->Y" at touch begin and end): `count` of them, each
// within `slack` design points of the play button's centre (a mouse moves in whole CSS pixels).
function expectTaps(lines, count, slack = 1.5) {
  const taps = lines.filter((l) => l.startsWith('x--->'));
  expect(taps.length === count, `touch lines: ${taps.join(', ')}`);
  for (const t of taps) {
    const [, x, y] = /x--->([\d.]+),y--->([\d.]+)/.exec(t).map(Number);
    expect(Math.abs(x - kPlay[0]) <= slack && Math.abs(y - kPlay[1]) <= slack, `a touch landed at ${x},${y}`);
  }
}

// The menu's buttons slide in first; a player taps once they are there, as the replays do.
async function settle(page, seconds = 1.2) {
  const from = await page.evaluate(() => window.dusk.stats().game_time);
  // Generous: on a loaded machine SwiftShader may draw a phone-sized canvas at a few frames a second.
  await page.waitForFunction((t) => window.dusk.stats().game_time >= t, from + seconds, { timeout: 60000 });
}
function noErrors(p) {
  expect(p.errors.length === 0, `console errors: ${p.errors.join(' | ')}`);
}

function headlessTrace(script, extra = []) {
  return execFileSync(args.duskledger, ['--headless', '--assets', args.assets, '--replay', script, ...extra], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  });
}

if (args.group === 'page') {
  await check('the page loads without a console error and draws the main menu as the desktop does', async () => {
    // The same 2 s of the menu, seed 1, through the desktop's GLES2 renderer (Mesa) and the
    // page's (WebGL on SwiftShader): 16 x 12 blocks of 64 x 64 pixels must agree on average.
    const dir = mkdtempSync(join(tmpdir(), 'dusk-web-'));
    try {
      writeFileSync(join(dir, 'menu.txt'), 'wait 2\n');
      execFileSync(args.duskledger, ['--assets', args.assets, '--data-dir', join(dir, 'data'), '--seed', '1',
                                     '--size', '1024x768', '--replay', join(dir, 'menu.txt'),
                                     '--screenshot', join(dir, 'menu.png')],
                   { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
      const desktop = decodePng(readFileSync(join(dir, 'menu.png')));
      const p = await open('?replay&seed=1');
      await p.page.evaluate(() => window.dusk.replay('wait 2\n'));
      expect((await p.page.evaluate(() => window.dusk.scene())) === 'HelloWorld', 'not on the main menu');
      const blocks = [];
      for (let y = 0; y < 768; y += 64) for (let x = 0; x < 1024; x += 64) blocks.push([x, y, 64, 64]);
      const web = await p.page.evaluate((b) => window.dusk.sample(b), blocks);
      expect(web.width === 1024 && web.height === 768, `canvas is ${web.width}x${web.height}`);
      expect(web.colours >= 16, `only ${web.colours} colours: a blank canvas`);
      let worst = 0, at = null;
      blocks.forEach((b, i) => {
        const want = regionMean(desktop, b);
        for (let k = 0; k < 3; ++k) {
          const d = Math.abs(web.means[i][k] - want[k]);
          if (d > worst) [worst, at] = [d, b];
        }
      });
      expect(worst <= 6, `block at (${at}) differs by ${worst.toFixed(1)} from the desktop`);
      console.log(`     largest block difference from the desktop: ${worst.toFixed(2)} of 255`);
      noErrors(p);
      await p.close();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  await check('mouse: play reaches the case screen, Escape and Backspace go back, the sound toggle sets both volumes, a hidden page pauses, a resize is followed', async () => {
    const p = await open();
    await settle(p.page);
    // Browsers start no sound before a gesture: the music is asked for and waits.
    const locked = await p.page.evaluate(() => window.dusk.audio());
    expect(!locked.unlocked && !locked.playing && locked.music && locked.music.endsWith('duskledgermain.mp3'),
           `audio before the first gesture: ${JSON.stringify(locked)}`);
    const [x, y] = cssPoint(kPlay, { width: 1024, height: 768 });
    await p.page.mouse.click(x, y);
    expect((await sceneBecomes(p.page, 'Case_screen')) === 'Case_screen', 'the click did not reach the case screen');
    // The click went in as view pixels (whole CSS pixels for a mouse) and came back as the
    // design point it was aimed at, at touch begin and end.
    expectTaps(p.lines, 2);
    // The gesture unlocks audio; the music asked for at start plays, decoded by the browser,
    // and so does the play button's effect.
    await p.page.waitForFunction(() => window.dusk.audio().playing && window.dusk.audio().effectsStarted > 0,
                                 null, { timeout: 5000 }).catch(() => {});
    const audio = await p.page.evaluate(() => window.dusk.audio());
    expect(audio.unlocked && audio.playing && audio.effectsStarted > 0 && audio.musicVolume === 1,
           `audio after the first gesture: ${JSON.stringify(audio)}`);

    await p.page.keyboard.press('Escape');
    expect((await sceneBecomes(p.page, 'HelloWorld')) === 'HelloWorld', 'Escape did not go back to the main menu');

    // The sound toggle reaches both volumes of the page's audio, and back.
    await settle(p.page, 1.5);
    const [sx, sy] = cssPoint(kSound, { width: 1024, height: 768 });
    const volumes = async () => {
      const a = await p.page.evaluate(() => window.dusk.audio());
      return [a.musicVolume, a.effectsVolume].join('/');
    };
    await p.page.mouse.click(sx, sy);
    await p.page.waitForTimeout(100);
    expect((await volumes()) === '0/0', `volumes after sound off: ${await volumes()}`);
    await p.page.mouse.click(sx, sy);
    await p.page.waitForTimeout(100);
    expect((await volumes()) === '1/1', `volumes after sound on: ${await volumes()}`);

    const hide = (hidden) =>
      p.page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    await hide(true);
    const before = await p.page.evaluate(() => window.dusk.stats().frames);
    await p.page.waitForTimeout(300);
    const after = await p.page.evaluate(() => window.dusk.stats().frames);
    expect(after === before, `${after - before} frames ran while hidden`);
    expect((await p.page.evaluate(() => window.dusk.audio())).paused, 'music still playing while hidden');
    await hide(false);
    await p.page.waitForTimeout(300);
    expect((await p.page.evaluate(() => window.dusk.stats().frames)) > after, 'no frames after the page came back');
    const resumed = await p.page.evaluate(() => window.dusk.audio());
    expect(!resumed.paused && resumed.playing, `music did not resume: ${JSON.stringify(resumed)}`);

    // A resized window: the drawing buffer and the touch conversion follow it.
    await p.page.setViewportSize({ width: 800, height: 500 });
    await p.page.waitForFunction(() => window.dusk.sample([]).width === 800, null, { timeout: 5000 }).catch(() => {});
    const frame = await p.page.evaluate(() => window.dusk.sample([]));
    expect(frame.width === 800 && frame.height === 500, `after a resize the canvas draws ${frame.width}x${frame.height}`);
    p.lines.length = 0;
    const [rx, ry] = cssPoint(kPlay, { width: 800, height: 500 });
    await p.page.mouse.click(rx, ry);
    expect((await sceneBecomes(p.page, 'Case_screen')) === 'Case_screen', 'a click after the resize missed play');
    expectTaps(p.lines, 2, 2.5);
    await p.page.keyboard.press('Backspace');
    expect((await sceneBecomes(p.page, 'HelloWorld')) === 'HelloWorld', 'Backspace did not go back to the main menu');
    noErrors(p);
    await p.close();
  });

  await check('touch: a tap on play reaches the case screen on a phone-sized page; of two fingers only the first counts', async () => {
    // Held sideways: upright, the game waits behind the turn card (tested below).
    const viewport = { width: 915, height: 412 };
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true });
    const p = await open('', { context });
    await settle(p.page);
    const [x, y] = cssPoint(kPlay, viewport);
    // Two fingers at once, the first beside the button, the second on it: the game follows
    // the first, as on the phone, so nothing opens.
    const cdp = await context.newCDPSession(p.page);
    const [ox, oy] = cssPoint([200, 200], viewport);
    const fingers = [{ x: ox, y: oy, id: 1 }, { x, y, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await settle(p.page, 1.2);
    const two = p.lines.filter((l) => l.startsWith('x--->'));
    expect(two.length === 2 && two.every((l) => /^x--->(199|200)\./.test(l)),
           `a two-finger touch gave: ${two.join(', ')}`);
    expect((await p.page.evaluate(() => window.dusk.scene())) === 'HelloWorld', 'the second finger pressed play');
    p.lines.length = 0;
    await p.page.touchscreen.tap(x, y);
    expect((await sceneBecomes(p.page, 'Case_screen')) === 'Case_screen', 'the touch did not reach the case screen');
    const frame = await p.page.evaluate(() => window.dusk.sample([]));
    expect(frame.width === Math.round(915 * 2.625) && frame.height === Math.round(412 * 2.625),
           `drawing buffer ${frame.width}x${frame.height} does not follow the device pixel ratio`);
    // One touch in, one touch out, where it was aimed: no mouse events on top of it.
    expectTaps(p.lines, 2);
    noErrors(p);
    await p.close();
  });

  await check('a won level survives a reload; damaged stored progress is reported and read as absent', async () => {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const first = await open('?replay&store=page', { context });
    const script = readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8');
    await first.page.evaluate((s) => window.dusk.replay(s), script);
    expect((await first.page.evaluate(() => window.dusk.store())).includes('level1=1'), 'the win was not stored');
    await first.page.close();
    const again = await open('', { context });
    const kept = await again.page.evaluate(() => window.dusk.store());
    expect(kept.split('\n').includes('level1=1'), `after the reload the store holds: ${JSON.stringify(kept)}`);
    noErrors(first);
    noErrors(again);
    await again.page.close();

    await context.addInitScript(() => window.localStorage.setItem('duskledger.progress', '{"level1": true}'));
    const damaged = await open('', { context });
    expect((await damaged.page.evaluate(() => window.dusk.store())) === '', 'a damaged value was read');
    expect(damaged.lines.some((l) => l.includes('damaged or not ours')), 'no log line about the damaged value');
    const aside = await damaged.page.evaluate(() => window.localStorage.getItem('duskledger.progress.corrupt'));
    expect(aside === '{"level1": true}', `the damaged value was not kept aside: ${aside}`);
    expect(damaged.page && (await damaged.page.evaluate(() => window.dusk.scene())) === 'HelloWorld', 'the game did not start');
    noErrors(damaged);
    await context.close();
  });

  await check('after a WebGL context loss the same frame is drawn again', async () => {
    const p = await open('?replay');
    await p.page.evaluate(() => window.dusk.replay('wait 1\ntap 580.90 310.07\nwait 4.5\n'));
    const regions = [[0, 0, 1024, 768]];
    const before = await p.page.evaluate((r) => window.dusk.sample(r), regions);
    await p.page.evaluate(() => {
      window.duskLoss = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      window.duskLoss.loseContext();
    });
    await p.page.waitForFunction(() => document.getElementById('canvas').getContext('webgl').isContextLost());
    const during = await p.page.evaluate((r) => window.dusk.sample(r), regions);
    expect(during.hash !== before.hash, 'the frame did not change while the context was lost');
    await p.page.evaluate(() => window.duskLoss.restoreContext());
    await p.page.waitForFunction(() => !document.getElementById('canvas').getContext('webgl').isContextLost());
    await p.page.waitForTimeout(200);
    const after = await p.page.evaluate((r) => window.dusk.sample(r), regions);
    expect(after.hash === before.hash,
           `the frame after the restore differs: means ${after.means[0].map((v) => v.toFixed(2))} ` +
           `against ${before.means[0].map((v) => v.toFixed(2))}`);
    expect((await p.page.evaluate(() => window.dusk.scene())) === 'Case_screen', 'the running screen changed');
    noErrors(p);
    await p.close();
  });
}

if (args.group === 'phone') {
  await check('a phone turned upright pauses the game behind the turn card; turned back, it goes on where it was; opened upright, it starts once turned', async () => {
    const wide = { width: 844, height: 390 }, tall = { width: 390, height: 844 };
    const context = await browser.newContext({ viewport: wide, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const p = await open('', { context });
    const card = () => p.page.evaluate(() => {
      const c = document.getElementById('turn');
      const top = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
      return { shown: !!c && getComputedStyle(c).display !== 'none', onTop: !!c && c.contains(top),
               text: c ? c.textContent : '' };
    });
    const now = () => p.page.evaluate(() => ({ frames: window.dusk.stats().frames, time: window.dusk.stats().game_time,
                                               scene: window.dusk.scene(), audio: window.dusk.audio() }));
    expect(!(await card()).shown, 'the card is up on a phone held sideways');
    await settle(p.page);
    await p.page.touchscreen.tap(...cssPoint(kPlay, wide));
    expect((await sceneBecomes(p.page, 'Case_screen')) === 'Case_screen', 'the tap did not reach the case screen');
    await p.page.waitForFunction(() => window.dusk.audio().playing, null, { timeout: 5000 }).catch(() => {});

    await p.page.setViewportSize(tall);
    await p.page.waitForFunction(() => document.getElementById('turn').className === 'shown', null, { timeout: 5000 })
      .catch(() => {});
    const up = await card();
    expect(up.shown && up.onTop && up.text.includes('turn your phone'), `upright, the card is ${JSON.stringify(up)}`);
    const paused = await now();
    expect(paused.audio.paused && !paused.audio.playing, `music upright: ${JSON.stringify(paused.audio)}`);
    // A tap on the card where case 1 is does not reach the paused game.
    p.lines.length = 0;
    await p.page.touchscreen.tap(...cssPoint([176, 537], tall));
    await p.page.waitForTimeout(400);
    const still = await now();
    expect(still.frames === paused.frames && still.time === paused.time, `the game ran upright: ${JSON.stringify([paused, still])}`);
    expect(p.lines.every((l) => !l.startsWith('x--->')), `a tap on the card reached the game: ${p.lines.join(' | ')}`);

    await p.page.setViewportSize(wide);
    await p.page.waitForFunction((f) => window.dusk.stats().frames > f + 10, paused.frames, { timeout: 5000 }).catch(() => {});
    const back = await now();
    expect(!(await card()).shown, 'the card stayed up after turning back');
    // The time away is not caught up: the game goes on from where it stood.
    expect(back.frames > paused.frames && back.scene === 'Case_screen' && back.time - paused.time < 2,
           `after turning back: ${JSON.stringify([paused, back])}`);
    expect(back.audio.playing && !back.audio.paused, `music after turning back: ${JSON.stringify(back.audio)}`);
    // The canvas is drawn at the sideways size again, and taps reach the game.
    const frame = await p.page.evaluate(() => window.dusk.sample([]));
    expect(frame.width === 844 * 3 && frame.height === 390 * 3, `canvas ${frame.width}x${frame.height}`);
    await settle(p.page, 4.5);
    await p.page.touchscreen.tap(...cssPoint([176, 537], wide));
    expect((await sceneBecomes(p.page, 'level_screen')) === 'level_screen', 'a tap after turning back did not open case 1');
    noErrors(p);
    await p.page.close();

    // Opened upright: nothing runs and the card is up until the phone is turned.
    await p.page.context().close();
    const c2 = await browser.newContext({ viewport: tall, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const q = await open('', { context: c2, ready: false });
    await q.page.waitForTimeout(500);
    const start = await q.page.evaluate(() => ({ frames: window.dusk.stats().frames, card: document.getElementById('turn').className }));
    expect(start.frames === 0 && start.card === 'shown', `opened upright: ${JSON.stringify(start)}`);
    await q.page.setViewportSize(wide);
    await q.page.evaluate(() => window.dusk.ready);
    expect((await sceneBecomes(q.page, 'HelloWorld')) === 'HelloWorld', 'turned, the game did not reach the main menu');
    noErrors(q);
    await c2.close();
  });

  await check('a phone held sideways plays the first level of case 1 by touch to a win, as its replay does', async () => {
    // The replay written from the level's records, played by a finger on a phone's screen: each
    // wait is game time, each tap a touch at the design point scaled to the viewport.
    const viewport = { width: 844, height: 390 };
    const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const p = await open('', { context });
    const steps = readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8').split('\n')
      .map((l) => l.replace(/#.*/, '').trim().split(/\s+/)).filter((w) => w[0] === 'wait' || w[0] === 'tap');
    expect(steps.filter((w) => w[0] === 'tap').length === 13, `the replay has ${steps.length} steps`);
    for (const [what, a, b] of steps) {
      if (what === 'wait') await settle(p.page, Number(a));
      else await p.page.touchscreen.tap(...cssPoint([Number(a), Number(b)], viewport));
    }
    await p.page.waitForFunction(() => window.dusk.store().split('\n').includes('level1=1'), null, { timeout: 20000 })
      .catch(() => {});
    const store = await p.page.evaluate(() => window.dusk.store());
    expect(store.split('\n').includes('level1=1'), `after the taps the store holds ${JSON.stringify(store)}`);
    expect((await p.page.evaluate(() => window.dusk.scene())) === 'case1_level1', 'the level is not on screen');
    const frame = await p.page.evaluate(() => window.dusk.sample([]));
    expect(frame.width === 844 * 3 && frame.height === 390 * 3, `canvas ${frame.width}x${frame.height}`);
    noErrors(p);
    await context.close();
  });

  await check('offline: after one visit a reload with no network reaches the main menu and the stored progress; a failed update keeps the build before; a new build replaces it', async () => {
    // A copy of the page that the test rebuilds, served on its own.
    const dir = mkdtempSync(join(tmpdir(), 'dusk-offline-'));
    const site = join(dir, 'site'), replays = join(dir, 'replays');
    cpSync(args.page, site, { recursive: true });
    cpSync(args.replays, replays, { recursive: true });
    const repack = () => execFileSync(process.execPath, [join(kSource, 'pack.mjs'), site, args.assets, replays, kSource], { stdio: 'pipe' });
    const version = () => /"version":"([0-9a-f]+)"/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1];
    const own = await serve(site);
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const errors = [];
      const newPage = async () => {
        const p = await context.newPage();
        p.on('pageerror', (e) => errors.push(e.message));
        p.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
        p.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
        return p;
      };
      let page = await newPage();
      const load = async (query = '') => {
        await page.goto(own.url + query);
        await page.waitForFunction(() => !!(window.dusk && window.dusk.ready), null, { timeout: 60000 });
        await page.evaluate(() => window.dusk.ready);
      };
      const caches = () => page.evaluate(async () => (await window.caches.keys()).filter((k) => k.startsWith('duskledger-')).sort());
      // Waits for the worker the page registered to finish installing: 'installed', 'activated' or 'redundant'.
      // Asks for an update check and waits for the install it starts, if any: 'installed'
      // (waiting to take over), 'activated' (none newer, or taken over) or 'redundant' (failed).
      // The check queues behind an install already running and compares with its outcome.
      const installed = () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        if (!r) return 'none';
        await r.update().catch(() => {});
        const w = r.installing;
        if (!w) return r.waiting ? 'installed' : 'activated';
        return new Promise((done) => {
          const end = () => ['installed', 'activated', 'redundant'].includes(w.state) && done(w.state);
          w.addEventListener('statechange', end);
          end();
        });
      });
      const offlineReload = async (what) => {
        await context.setOffline(true);
        await page.reload();
        await page.waitForFunction(() => !!(window.dusk && window.dusk.ready), null, { timeout: 60000 });
        await page.evaluate(() => window.dusk.ready);
        expect((await sceneBecomes(page, 'HelloWorld')) === 'HelloWorld', `${what}: offline, the page did not reach the main menu`);
        const store = await page.evaluate(() => window.dusk.store());
        expect(store.split('\n').includes('level1=1'), `${what}: offline, the store holds ${JSON.stringify(store)}`);
        await context.setOffline(false);
      };

      // The first visit wins a level (kept in the page's storage) while the worker fills its cache.
      const v1 = version();
      await load('?replay&store=page');
      await page.evaluate((s) => window.dusk.replay(s), readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8'));
      await page.evaluate(() => navigator.serviceWorker.ready);
      expect((await installed()) === 'activated', 'the first build did not install');
      expect(JSON.stringify(await caches()) === JSON.stringify([`duskledger-${v1}`]), `caches: ${await caches()}`);
      await offlineReload('first build');
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      expect(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.icons.length >= 2,
             `the manifest served offline: ${JSON.stringify(manifest)}`);

      // A new build with one of its files gone: its worker fails, its cache is dropped, and
      // the build before still plays offline.
      appendFileSync(join(replays, 'demo.txt'), '# the next build\n');
      repack();
      const v2 = version();
      expect(v2 !== v1, 'a changed file did not change the version');
      renameSync(join(site, 'replays', 'demo.txt'), join(dir, 'demo.txt'));
      await load();
      expect((await installed()) === 'redundant', 'a build with a file missing was installed');
      expect(JSON.stringify(await caches()) === JSON.stringify([`duskledger-${v1}`]), `after the failed update: ${await caches()}`);
      await offlineReload('after the failed update');

      // Whole again: the new build installs beside the running one and waits; closed and opened
      // again, the page starts on it, and the old cache goes.
      renameSync(join(dir, 'demo.txt'), join(site, 'replays', 'demo.txt'));
      await load();
      const state = await installed();
      expect(state === 'installed', `the whole new build ended ${state}`);
      expect(JSON.stringify(await caches()) === JSON.stringify([v1, v2].map((v) => `duskledger-${v}`).sort()),
             `while the old build runs: ${await caches()}`);
      await page.close();
      page = await newPage();
      await load();
      await page.waitForFunction((v) => window.caches.keys().then((k) => k.includes(`duskledger-${v}`) && k.length === 1),
                                 v2, { timeout: 20000 }).catch(() => {});
      expect(JSON.stringify(await caches()) === JSON.stringify([`duskledger-${v2}`]), `after the update: ${await caches()}`);
      await offlineReload('new build');
      const demo = await page.evaluate(async () => (await fetch('replays/demo.txt')).text());
      expect(demo.endsWith('# the next build\n'), 'offline, a file of the old build was served');
      expect(errors.length === 0, `console errors: ${errors.join(' | ')}`);
    } finally {
      await context.close();
      own.server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

if (args.group === 'replay') {
  await check('the playthrough replayed in the page gives the headless trace, line for line (host lines aside)', async () => {
    const script = join(args.replays, 'playthrough.txt');
    const strip = (t) => t.split('\n').filter((l) => l && !/^\d+\.\d{3} host: /.test(l));
    const want = strip(headlessTrace(script));
    const p = await open('?replay');
    const t0 = Date.now();
    await p.page.evaluate((s) => window.dusk.replay(s), readFileSync(script, 'utf8'));
    const got = strip(await p.page.evaluate(() => window.dusk.trace()));
    console.log(`     ${got.length} lines, ${((Date.now() - t0) / 1000).toFixed(1)} s in the page`);
    for (let i = 0; i < Math.max(got.length, want.length); ++i)
      expect(got[i] === want[i], `line ${i + 1}: page "${got[i]}", headless "${want[i]}"`);
    expect(want.length > 500, `the headless trace has only ${want.length} lines`);
    noErrors(p);
    await p.close();
  });
}

await browser.close();
server.close();
if (!['page', 'phone', 'replay'].includes(args.group)) {
  console.log(`unknown group '${args.group}' (page, phone or replay)`);
  process.exit(2);
}
process.exit(failures ? 1 : 0);
