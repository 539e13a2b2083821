// The browser build in Debian's headless Chromium, driven through playwright-core. Four
// groups, each its own CTest entry: `page` (menu drawn, mouse and touch taps, Back, hidden
// page, a server without isolation, WebGL context loss, files that come with their screen), `phone` (an emulated phone: turned
// upright and back, offline play and updates of the offline copy, a level won by touch),
// `store` (progress kept over a reload, two tabs saving side by side, damaged stored values)
// and `replay` (the playthrough's trace in the page equals the headless one, host lines aside;
// odd scripts are refused as the headless parser refuses them).
//
// node tests/web/web_test.mjs GROUP --page DIR --tools DIR --duskledger BIN --assets DIR
//      --replays DIR [--chromium PATH] [--only TEXT]
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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
// `before(page)` runs before the page loads (init scripts).
async function open(query = '', options = {}) {
  const { before, ready, ...contextOptions } = options;
  const context = options.context || (await browser.newContext({ viewport: { width: 1024, height: 768 }, ...contextOptions }));
  const page = await context.newPage();
  if (options.before) await options.before(page);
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
// The first console line of the page that starts so, waiting for it a while.
async function lineStarting(p, prefix, timeout = 10000) {
  for (const t0 = Date.now(); Date.now() - t0 < timeout; await p.page.waitForTimeout(50)) {
    const line = p.lines.find((l) => l.startsWith(prefix));
    if (line) return line;
  }
  return null;
}
function noErrors(p) {
  expect(p.errors.length === 0, `console errors: ${p.errors.join(' | ')}`);
}

function headlessTrace(script, extra = []) {
  return execFileSync(args.duskledger, ['--headless', '--assets', args.assets, '--replay', script, ...extra], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
    stdio: 'pipe',  // a refused script's message is the caller's to show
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

  await check('a page served without cross-origin isolation says why it cannot start', async () => {
    // The engine's decoding worker needs shared memory, which only an isolated page gets.
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    await context.route('**/*', async (route) => {
      const response = await route.fetch();
      const headers = { ...response.headers() };
      delete headers['cross-origin-opener-policy'];
      delete headers['cross-origin-embedder-policy'];
      await route.fulfill({ response, headers });
    });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(url);
    await page.waitForFunction(() => /isolate the page/.test(document.getElementById('status').textContent), null,
                               { timeout: 20000 }).catch(() => {});
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    expect(/Cross-Origin-Opener-Policy: same-origin/.test(status), `the page says: ${status}`);
    expect(lines.some((l) => l.startsWith('web: Dusk Ledger needs its server to isolate the page')), `console: ${lines.join(' | ')}`);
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

  await check('a screen\'s files come with it: the first screen before the cover goes, the rest after; a screen opened before its files waits for them, covered, and plays when they come (or do not)', async () => {
    // Case 1's level cards and objects live on atlas-1.png, held back until case 1's screen
    // waits for it; level 1's background, its own file, is held until the level waits for it,
    // and then is a 404.
    const gate = () => { let open; const shut = new Promise((r) => { open = r; }); return { shut, open }; };
    const atlas = gate(), background = gate();
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, serviceWorkers: 'block' });
    await context.route('**/assets/atlas-1.png', async (route) => { await atlas.shut; await route.continue(); });
    await context.route('**/assets/case-1-level-1-bg.png', async (route) => {
      await background.shut;
      await route.fulfill({ status: 404, body: 'gone' });
    });
    const p = await open('', { context });
    const site = JSON.parse(readFileSync(join(args.page, 'site.json'), 'utf8'));
    const assets = site.files.filter((f) => f.path.startsWith('assets/'));
    const before = await p.page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => /\/assets\//.test(e.name)).map((e) => decodeURIComponent(new URL(e.name).pathname).replace(/^\//, '')));
    const bytesBefore = assets.filter((f) => before.includes(f.path)).reduce((n, f) => n + f.bytes, 0);
    const all = assets.reduce((n, f) => n + f.bytes, 0);
    expect(before.includes('assets/atlas-0.png') && before.includes('assets/LiberationSans-Regular.ttf'),
           `the menu came without its page or font: ${before.join(' ')}`);
    expect(!before.some((f) => /case-\d-level-\d-bg\.png$/.test(f)), `a level's background came before the menu: ${before.join(' ')}`);
    expect(bytesBefore < all / 2, `${bytesBefore} of ${all} asset bytes came before the menu`);
    // The rest follows on its own, one file at a time, case 1's page (held) first of the cases'.
    await p.page.waitForFunction(() => window.dusk.files().fetching >= 1, null, { timeout: 60000 }).catch(() => {});
    const after = await p.page.evaluate(() => window.dusk.files());
    expect(after.fetching >= 1 && after.failed === 0 && !after.all_in, `files after the menu: ${JSON.stringify(after)}`);

    const steps = readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8').split('\n')
      .map((l) => l.replace(/#.*/, '').trim().split(/\s+/)).filter((w) => w[0] === 'wait' || w[0] === 'tap');
    const play = async (from, to) => {
      for (const [what, a, b] of steps.slice(from, to)) {
        if (what === 'wait') await settle(p.page, Number(a));
        else await p.page.mouse.click(...cssPoint([Number(a), Number(b)], { width: 1024, height: 768 }));
      }
    };
    // A screen waiting for a file: no game time passes, no tap reaches it, and soon a cover
    // says why; once the file is in (or given up on), it plays on.
    const waitsFor = async (what, gateOf) => {
      await p.page.waitForFunction(() => window.dusk.files().held, null, { timeout: 10000 }).catch(() => {});
      const wait = await p.page.evaluate(() => window.dusk.files());
      expect(wait.held && wait.images_waiting >= 1, `${what} did not wait for its held file: ${JSON.stringify(wait)}`);
      const frozen = await p.page.evaluate(() => window.dusk.stats().game_time);
      p.lines.length = 0;
      await p.page.mouse.click(...cssPoint([788.59, 282.1], { width: 1024, height: 768 }));
      await p.page.waitForFunction(() => document.getElementById('loading').className === 'waiting', null, { timeout: 5000 }).catch(() => {});
      expect((await p.page.evaluate(() => document.getElementById('loading').className)) === 'waiting', `no cover over ${what}`);
      expect((await p.page.evaluate(() => window.dusk.stats().game_time)) === frozen, `game time passed while ${what} waited`);
      expect(!p.lines.some((l) => l.startsWith('x--->')), `a tap reached ${what} while it waited: ${p.lines.join(' | ')}`);
      expect(!p.lines.some((l) => l.startsWith('image:')), `an image was given up on before its file came: ${p.lines.join(' | ')}`);
      gateOf.open();
      await p.page.waitForFunction(() => !window.dusk.files().held, null, { timeout: 30000 }).catch(() => {});
      const came = await p.page.evaluate(() => ({ held: window.dusk.files().held, cover: document.getElementById('loading').className }));
      expect(!came.held && came.cover === 'gone', `once ${what}'s file came: ${JSON.stringify(came)}`);
    };
    await play(0, 4);  // play, case 1
    await waitsFor('case 1\'s screen', atlas);
    expect((await sceneBecomes(p.page, 'level_screen')) === 'level_screen', 'case 1\'s screen did not open');
    await play(4, 6);  // level 1
    await waitsFor('level 1', background);
    expect((await sceneBecomes(p.page, 'case1_level1')) === 'case1_level1', 'level 1 did not open');
    await p.page.waitForFunction(() => window.dusk.files().all_in, null, { timeout: 30000 }).catch(() => {});
    expect((await p.page.evaluate(() => window.dusk.files().all_in)), 'not every file was fetched');
    const missing = p.lines.filter((l) => l.includes('case-1-level-1-bg.png'));
    expect(missing.join(' | ') === 'web: cannot fetch assets/case-1-level-1-bg.png (404) | ' +
           'image: cannot load "case-1-level-1-bg.png" (cannot fetch assets/case-1-level-1-bg.png (404)); drawing a 1024x768 placeholder',
           `the missing background: ${missing.join(' | ')}`);
    await play(6);  // the level's first moments and its ten objects, found where the records put them
    await p.page.waitForFunction(() => window.dusk.store().split('\n').includes('level1=1'), null, { timeout: 20000 }).catch(() => {});
    expect((await p.page.evaluate(() => window.dusk.store())).split('\n').includes('level1=1'), 'the level was not won');
    // The browser reports the 404 as a console error of its own; nothing else may be one.
    p.errors = p.errors.filter((e) => !/status of 404/.test(e));
    noErrors(p);
    await context.close();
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
    // The digest of every file site.json lists as the folder holds it now (the worker's own script aside).
    const digests = () => Object.fromEntries(JSON.parse(readFileSync(join(site, 'site.json'), 'utf8')).files
      .filter((f) => f.path !== 'sw.js').concat([{ path: 'site.json' }])
      .map((f) => [f.path, createHash('sha256').update(readFileSync(join(site, f.path))).digest('hex')]));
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
      // A whole visit: the other screens' files, which come after the menu, are in as well (a
      // reload while they come would cut their fetches short).
      const load = async (query = '') => {
        await page.goto(own.url + query, { timeout: 120000 });
        await page.waitForFunction(() => !!(window.dusk && window.dusk.ready), null, { timeout: 60000 });
        await page.evaluate(() => window.dusk.ready);
        await page.waitForFunction(() => window.dusk.files().all_in, null, { timeout: 60000 });
      };
      const caches = () => page.evaluate(async () => (await window.caches.keys()).filter((k) => k.startsWith('duskledger-')).sort());
      const workers = () => page.evaluate(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return ['installing', 'waiting', 'active'].map((k) => `${k} ${r[k] ? r[k].state : '-'}`).join(', ');
      });
      const named = (...versions) => JSON.stringify(versions.map((v) => `duskledger-${v}`).sort());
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
      // The browser tries a broken build again on its own (three tries were seen after one
      // load: the navigation's check, ours, and one more); each try drops what it filled. Waits
      // for no try to be running and only `v`'s cache left. Polled from here: waitForFunction
      // takes a returned promise for a true value and would not wait at all.
      const settled = async (v) => {
        for (const t0 = Date.now(); Date.now() - t0 < 60000; await page.waitForTimeout(250)) {
          const done = await page.evaluate(async (name) => {
            const r = await navigator.serviceWorker.getRegistration();
            const keys = (await window.caches.keys()).filter((k) => k.startsWith('duskledger-'));
            return !!r && !r.installing && keys.length === 1 && keys[0] === name;
          }, `duskledger-${v}`);
          if (done) return;
        }
      };
      // What `v`'s cache lacks or holds wrongly against `want` (path -> SHA-256).
      const cacheFaults = (v, want) => page.evaluate(async ({ name, want }) => {
        const cache = await window.caches.open(name);
        const faults = [];
        for (const [path, sha] of Object.entries(want)) {
          const hit = await cache.match(new URL(path, location.href).href);
          const got = hit && Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await hit.arrayBuffer())),
                                        (b) => b.toString(16).padStart(2, '0')).join('');
          if (got !== sha) faults.push(hit ? `${path} differs` : `${path} missing`);
        }
        return faults;
      }, { name: `duskledger-${v}`, want });
      const offlineReload = async (what) => {
        await context.setOffline(true);
        await page.reload();
        await page.waitForFunction(() => !!(window.dusk && window.dusk.ready), null, { timeout: 60000 });
        await page.evaluate(() => window.dusk.ready);
        await page.waitForFunction(() => window.dusk.files().all_in, null, { timeout: 60000 });
        expect((await sceneBecomes(page, 'HelloWorld')) === 'HelloWorld', `${what}: offline, the page did not reach the main menu`);
        const store = await page.evaluate(() => window.dusk.store());
        expect(store.split('\n').includes('level1=1'), `${what}: offline, the store holds ${JSON.stringify(store)}`);
        // Served from the cache, the page and the decoding worker's script keep the isolation
        // shared memory needs (without it the game would not have started at all).
        const isolation = await page.evaluate(async () => ({
          isolated: window.crossOriginIsolated,
          headers: await Promise.all(['index.html', 'index.worker.js'].map(async (path) => {
            const r = await fetch(path);
            await r.arrayBuffer();  // read whole, so the reload after cuts nothing short
            const h = r.headers;
            return `${path}: ${h.get('cross-origin-opener-policy')} ${h.get('cross-origin-embedder-policy')}`;
          })),
        }));
        expect(isolation.isolated && isolation.headers.every((h) => / same-origin require-corp$/.test(h)),
               `${what}: offline isolation ${JSON.stringify(isolation)}`);
        await context.setOffline(false);
      };

      // The first visit wins a level (kept in the page's storage) while the worker fills its cache.
      const v1 = version(), files1 = digests();
      expect(['index.html', 'index.js', 'index.wasm', 'index.worker.js', 'manifest.webmanifest', 'replays/demo.txt']
               .every((f) => f in files1), `the package lists ${Object.keys(files1).join(' ')}`);
      await load('?replay&store=page');
      await page.evaluate((s) => window.dusk.replay(s), readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8'));
      await page.evaluate(() => navigator.serviceWorker.ready);
      expect((await installed()) === 'activated', 'the first build did not install');
      expect((await caches()).join() === `duskledger-${v1}`, `caches: ${await caches()}`);
      const faults1 = await cacheFaults(v1, files1);
      expect(faults1.length === 0, `the first build's cache: ${faults1.join(', ')}`);
      await offlineReload('first build');
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      expect(manifest.display === 'fullscreen' && manifest.orientation === 'landscape' && manifest.icons.length >= 2,
             `the manifest served offline: ${JSON.stringify(manifest)}`);

      // A new build that is broken on the server, one way at a time: each worker fails, its cache
      // is dropped, and the build before, whole, still plays offline.
      appendFileSync(join(replays, 'demo.txt'), '# the next build\n');
      repack();
      const v2 = version(), files2 = digests();
      expect(v2 !== v1, 'a changed file did not change the version');
      // Files that did not change are taken from the running build's cache, so the harm is done
      // to the one that did.
      const demo = join(site, 'replays', 'demo.txt'), demoBytes = readFileSync(demo);
      const broken = [
        { what: 'a file missing', harm: () => rmSync(demo) },
        // Same size, other bytes: only the digest tells.
        { what: 'a file altered', harm: () => writeFileSync(demo, Buffer.concat([Buffer.from('##'), demoBytes.subarray(2)])) },
      ];
      for (const { what, harm } of broken) {
        harm();
        await load();
        const state = await installed();
        expect(state === 'redundant', `a build with ${what} ended ${state}`);
        await settled(v1);
        expect((await caches()).join() === `duskledger-${v1}`,
               `after a failed update (${what}): caches ${await caches()}, workers ${await workers()}`);
        const faults = await cacheFaults(v1, files1);
        expect(faults.length === 0, `after a failed update (${what}), the build before: ${faults.join(', ')}`);
        await offlineReload(`after a failed update (${what})`);
        writeFileSync(demo, demoBytes);
      }

      // Whole again: the new build installs beside the running one and waits; closed and opened
      // again, the page starts on it, and the old cache goes.
      await load();
      const state = await installed();
      expect(state === 'installed', `the whole new build ended ${state}`);
      expect(JSON.stringify(await caches()) === named(v1, v2), `while the old build runs: ${await caches()}`);
      const faults2 = await cacheFaults(v2, files2);
      expect(faults2.length === 0, `the new build's cache: ${faults2.join(', ')}`);
      await page.close();
      // The browser sees the last page of the old build go a moment after it closed; a page opened
      // before that would still be the old build's. Waits (in the workers themselves) for the
      // new one to be the active worker.
      for (const t0 = Date.now(); Date.now() - t0 < 30000; await new Promise((ok) => setTimeout(ok, 100))) {
        const states = await Promise.all(context.serviceWorkers().map((w) => w.evaluate(() => {
          const r = self.registration;
          return !r.installing && !r.waiting && r.active && r.active.state === 'activated';
        }).catch(() => false)));
        if (states.includes(true)) break;
      }
      page = await newPage();
      await load();
      await settled(v2);
      expect((await caches()).join() === `duskledger-${v2}`, `after the update: ${await caches()}`);
      await offlineReload('new build');
      const served = await page.evaluate(async () => (await fetch('replays/demo.txt')).text());
      expect(served.endsWith('# the next build\n'), 'offline, a file of the old build was served');
      expect(errors.length === 0, `console errors: ${errors.join(' | ')}`);
    } finally {
      await context.close();
      own.server.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

if (args.group === 'store') {
  const kItem = 'duskledger.progress';
  const winLevel1 = readFileSync(join(args.replays, 'win_case1_level1.txt'), 'utf8');
  const winLevel2 = readFileSync(join(args.replays, 'win_case1_level2.txt'), 'utf8');
  const newContext = () => browser.newContext({ viewport: { width: 1024, height: 768 } });
  const play = (p, script) => p.page.evaluate((s) => window.dusk.replay(s), script);
  // The progress as the game in that page sees it now: "KEY=VALUE" lines.
  const view = async (p) => (await p.page.evaluate(() => window.dusk.store())).split('\n').filter(Boolean);
  const item = (p, key) => p.page.evaluate((k) => window.localStorage.getItem(k), key);
  // What a new visit reads from the context's storage.
  async function kept(context) {
    const p = await open('', { context });
    const v = await view(p);
    noErrors(p);
    await p.page.close();
    return v;
  }
  // Items in a context's storage before any page of the game opens in it.
  async function seed(context, items) {
    const blank = async () => {
      const page = await context.newPage();
      await page.route(url + 'seed.html', (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html>' }));
      await page.goto(url + 'seed.html');
      return page;
    };
    const page = await blank();
    await page.evaluate((all) => { for (const [k, v] of Object.entries(all)) window.localStorage.setItem(k, v); }, items);
    // A page opened next sees the items only once the browser has taken them from this one:
    // a game page that starts quickly could otherwise read the storage as it was.
    const other = await blank();
    await other.waitForFunction((all) => Object.entries(all).every(([k, v]) => window.localStorage.getItem(k) === v), items,
                                { timeout: 10000, polling: 100 });
    await other.close();
    await page.close();
  }

  await check('a won level survives a reload', async () => {
    const context = await newContext();
    const first = await open('?replay&store=page', { context });
    await play(first, winLevel1);
    expect((await view(first)).includes('level1=1'), 'the win was not stored');
    noErrors(first);
    await first.page.close();
    const again = await kept(context);
    expect(again.includes('level1=1'), `after the reload the store holds: ${again}`);
    await context.close();
  });

  await check('two tabs: a flush from a tab opened earlier keeps the wins saved meanwhile in another, and each tab sees the other\'s saves', async () => {
    const context = await newContext();
    const first = await open('?replay&store=page', { context });
    await play(first, winLevel1);
    await first.page.close();
    // A tab the other's save has not reached yet: storage events come when the browser gets
    // round to them, so a tab may flush first.
    const late = await open('?replay&store=page', {
      context,
      before: (page) => page.addInitScript(() =>
        window.addEventListener('storage', (e) => e.stopImmediatePropagation(), true)),
    });
    const winner = await open('?replay&store=page', { context });
    const watcher = await open('?replay&store=page', { context });
    await play(winner, winLevel2);
    expect((await view(winner)).join() === 'level1=1,level2=1', `the winner holds ${await view(winner)}`);
    await watcher.page.waitForFunction(() => window.dusk.store().includes('level2=1'), null, { timeout: 5000 })
      .catch(() => {});
    expect((await view(watcher)).join() === 'level1=1,level2=1', `the other tab sees ${await view(watcher)}`);
    expect((await view(late)).join() === 'level1=1', `the late tab already sees ${await view(late)}`);
    // Level 1 won again in the late tab: its flush must not take level 2 away.
    await play(late, winLevel1);
    const after = await kept(context);
    expect(after.join() === 'level1=1,level2=1', `after the late tab's flush the storage holds ${after}`);
    expect((await view(late)).join() === 'level1=1,level2=1', `the late tab sees ${await view(late)} after its flush`);
    for (const p of [late, winner, watcher]) noErrors(p);
    await context.close();
  });

  await check('damaged stored progress is reported, read as absent and kept aside exactly as stored', async () => {
    const cases = [
      { name: 'text that is not ours', value: '{"level1": true}' },
      // Code unit for code unit: not cut at a NUL, not re-encoded.
      { name: 'a NUL, a lone surrogate and other non-ASCII text',
        value: 'dusk-settings 1\nlevel1 1\u0000\ud800\u00e9t\u00e9 \u2603\n' },
      // An earlier copy is another damaged value: it stays.
      { name: 'an earlier copy', value: 'second', earlier: { [kItem + '.corrupt']: 'first' },
        aside: kItem + '.corrupt.1' },
    ];
    for (const c of cases) {
      const context = await newContext();
      const aside = c.aside || kItem + '.corrupt';
      await seed(context, { [kItem]: c.value, ...(c.earlier || {}) });
      const p = await open('', { context });
      expect((await view(p)).length === 0, `${c.name}: a damaged value was read: ${await view(p)}`);
      const line = p.lines.find((l) => l.includes('damaged or not ours'));
      expect(line && line.includes(`kept as ${aside}`), `${c.name}: the log says ${JSON.stringify(line)}`);
      const copy = await item(p, aside);
      expect(copy === c.value, `${c.name}: kept aside as ${JSON.stringify(copy)}`);
      for (const [k, v] of Object.entries(c.earlier || {}))
        expect((await item(p, k)) === v, `${c.name}: ${k} now holds ${JSON.stringify(await item(p, k))}`);
      expect((await p.page.evaluate(() => window.dusk.scene())) === 'HelloWorld', `${c.name}: the game did not start`);
      noErrors(p);
      await context.close();
    }
  });

  await check('a damaged value no copy of which can be stored stays until a win must be saved; then it is moved aside, or dropped with a log line', async () => {
    const cases = [
      // Chromium holds about 5 million characters an origin: a copy beside this one cannot fit.
      { name: 'no room for a copy beside it', value: 'dusk-settings 1\n' + 'x'.repeat(3000000), refuse: false },
      { name: 'the browser refuses every copy', value: 'garbage', refuse: true },
    ];
    for (const c of cases) {
      const context = await newContext();
      await seed(context, { [kItem]: c.value });
      const before = c.refuse
        ? (page) => page.addInitScript(() => {
            const set = Storage.prototype.setItem;
            Storage.prototype.setItem = function (k, v) {
              if (String(k).includes('.corrupt')) throw new DOMException('refused', 'QuotaExceededError');
              return set.call(this, k, v);
            };
          })
        : undefined;
      const p = await open('?replay&store=page', { context, before });
      const line = p.lines.find((l) => l.includes('damaged or not ours'));
      expect(line && line.includes('no copy') && !line.includes('kept as'), `${c.name}: at start the log says ${JSON.stringify(line)}`);
      expect(await p.page.evaluate(([k, v]) => window.localStorage.getItem(k) === v, [kItem, c.value]),
             `${c.name}: the damaged value was replaced before any progress had to be saved`);
      await play(p, winLevel1);
      expect((await view(p)).includes('level1=1'), `${c.name}: the win is not in the store`);
      const copied = await p.page.evaluate(([k, v]) => window.localStorage.getItem(k) === v, [kItem + '.corrupt', c.value]);
      if (c.refuse) {
        expect(p.lines.some((l) => l.includes('was dropped')), `${c.name}: no log line says the damaged value was dropped`);
      } else {
        expect(copied, `${c.name}: the damaged value was not kept aside before it was replaced`);
      }
      noErrors(p);
      await p.page.close();
      const again = await kept(context);
      expect(again.join() === 'level1=1', `${c.name}: after a reload the storage holds ${again}`);
      await context.close();
    }
  });
}

if (args.group === 'replay') {
  await check('a replay script is judged byte for byte as the headless parser judges it: a NUL byte or bytes that are not UTF-8 are refused, not cut at or re-encoded', async () => {
    const cases = [
      { name: 'a NUL inside a line', bytes: Buffer.from('wait 1\0tap 580.90 310.07\nwait 1\n', 'latin1') },
      { name: 'a NUL alone on a line', bytes: Buffer.from('wait 1\n\0\nwait 2\n', 'latin1') },
      { name: 'a byte that is not UTF-8', bytes: Buffer.from('wait 1\n\xff\n', 'latin1') },
    ];
    const dir = mkdtempSync(join(tmpdir(), 'dusk-web-'));
    try {
      for (const c of cases) {
        const file = join(dir, 'script.txt');
        writeFileSync(file, c.bytes);
        let headless = null;
        try {
          headlessTrace(file);
        } catch (e) {
          expect(e.status === 2, `${c.name}: the headless run exited with ${e.status}`);
          headless = e.stderr.trim().replace(`duskledger: ${file}: `, '');
        }
        expect(headless, `${c.name}: the headless run took the script`);
        // Fetched beside the page (?replay=FILE), and handed to dusk.replay as text where it is text.
        const p = await open('?replay=replays/odd.txt', {
          before: (page) => page.route(url + 'replays/odd.txt', (r) => r.fulfill({ contentType: 'text/plain', body: c.bytes })),
        });
        const fetched = await lineStarting(p, 'replay: ');
        expect(fetched === 'replay: ' + headless, `${c.name}: the page says ${JSON.stringify(fetched)}, headless "${headless}"`);
        const text = c.bytes.toString('latin1');
        if (/^[\x00-\x7f]*$/.test(text)) {
          const given = await p.page.evaluate((t) => window.dusk.replay(t).then(() => 'played', (e) => e.message), text);
          expect(given === headless, `${c.name}: dusk.replay says ${JSON.stringify(given)}, headless "${headless}"`);
        }
        noErrors(p);
        await p.close();
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  await check('a script over 16 MB is refused with the headless parser\'s message, and an endless one is read no further than that', async () => {
    // Comment lines only: read whole, such a script would play nothing and pass.
    const line = '# ' + 'x'.repeat(97) + '\n';
    const big = Buffer.from(line.repeat(Math.floor((16 << 20) / line.length) + 1));
    const dir = mkdtempSync(join(tmpdir(), 'dusk-web-'));
    let headless = null;
    try {
      writeFileSync(join(dir, 'big.txt'), big);
      try {
        headlessTrace(join(dir, 'big.txt'));
      } catch (e) {
        expect(e.status === 2, `the headless run exited with ${e.status}`);
        headless = e.stderr.trim().replace(`duskledger: ${join(dir, 'big.txt')}: `, '');
      }
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
    expect(headless, 'the headless run took a script over 16 MB');
    const p = await open('?replay=replays/big.txt', {
      before: (page) => page.route(url + 'replays/big.txt', (r) => r.fulfill({ contentType: 'text/plain', body: big })),
    });
    const said = await lineStarting(p, 'replay: ', 30000);
    expect(said === 'replay: ' + headless, `the page says ${JSON.stringify(said)}, headless "${headless}"`);
    // The page cancels the rest of the body once past the cap; when the cancel lands before the
    // browser has the whole body (a loaded machine), it counts that as a failed request.
    p.errors = p.errors.filter((e) => e !== `request failed: ${url}replays/big.txt`);
    noErrors(p);
    await p.close();

    // An endless script from a server of the test's own, which counts what it sent.
    let sent = 0, closed = false;
    const chunk = Buffer.from(line.repeat(640));
    const endless = createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*',
                           'Cross-Origin-Resource-Policy': 'cross-origin' });
      res.on('close', () => (closed = true));
      const pump = () => {
        while (!closed) {
          sent += chunk.length;
          if (!res.write(chunk)) return;
        }
      };
      res.on('drain', pump);
      pump();
    });
    await new Promise((ok) => endless.listen(0, '127.0.0.1', ok));
    try {
      const from = `http://127.0.0.1:${endless.address().port}/endless.txt`;
      const q = await open('?replay=' + encodeURIComponent(from));
      const told = await lineStarting(q, 'replay: ', 60000);
      expect(told === 'replay: ' + headless, `on an endless script the page says ${JSON.stringify(told)} after ${sent} bytes`);
      for (const t0 = Date.now(); !closed && Date.now() - t0 < 5000;) await q.page.waitForTimeout(50);
      // A page that stopped reading without cancelling leaves the connection open, and one that
      // read on leaves it open too (the server never stops), so the close is the check. What the
      // socket and the browser's stream queues take in before the cancel lands depends on the
      // machine (25 MB here, 68 MB seen on a loaded two-core one), so the byte bound only catches
      // a page that read on for seconds at loopback speed.
      expect(closed && sent < 256 << 20, `the page went on reading: ${sent} bytes sent, connection ${closed ? 'closed' : 'open'}`);
      console.log(`     the endless script's server sent ${(sent / (1 << 20)).toFixed(1)} MB before the page let go`);
      // The page cancels the fetch it no longer needs, which the browser counts as a failed request.
      q.errors = q.errors.filter((e) => e !== `request failed: ${from}`);
      noErrors(q);
      await q.close();
    } finally {
      endless.closeAllConnections?.();
      endless.close();
    }
  });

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
if (!['page', 'phone', 'store', 'replay'].includes(args.group)) {
  console.log(`unknown group '${args.group}' (page, phone, store or replay)`);
  process.exit(2);
}
process.exit(failures ? 1 : 0);
