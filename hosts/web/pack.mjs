// Lays out the browser page's folder once emcc has written the page into it: the game's own
// files from a generated asset set (never the build files beside them), the replay scripts,
// and site.json, the list of every file the page may load with its size and when it is
// needed. The page and the dev server read that list; its version changes whenever any
// listed file does.
//
// node hosts/web/pack.mjs SITE_DIR ASSETS_DIR REPLAYS_DIR SOURCE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';

import { kWorker, placeInstallFiles, writeServiceWorker } from './offline.mjs';

const [site, assets, replays, source] = process.argv.slice(2);
if (!source) {
  console.error('usage: node hosts/web/pack.mjs SITE_DIR ASSETS_DIR REPLAYS_DIR SOURCE_DIR');
  process.exit(2);
}
const fail = (text) => {
  console.error(`pack: ${text}`);
  process.exit(1);
};

// The images the set holds, and which of them an atlas page carries. A loose copy of a packed
// image is left out unless its size differs from the one packed (a studio's own art under the
// name), which is when the engine draws the loose file instead of the frame.
const readLines = (file) => readFileSync(join(assets, file), 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
if (!existsSync(join(assets, 'image-sizes.txt'))) fail(`${assets} holds no generated asset set (image-sizes.txt)`);
const images = readLines('image-sizes.txt').map((l) => l.split(' ').slice(0, -2).join(' '));
const pages = [], framed = new Map(), framedPage = new Map();
if (existsSync(join(assets, 'atlas.index'))) {
  for (const l of readLines('atlas.index')) {
    const w = l.split(' ');
    if (w[0] === 'page') pages.push(w[1]);
    if (w[0] === 'frame') {
      framed.set(w.slice(1, -6).join(' '), Number(w[w.length - 1]));
      framedPage.set(w.slice(1, -6).join(' '), Number(w[w.length - 6]));
    }
  }
}
const size = (name) => statSync(join(assets, name)).size;
const game = new Set(['image-sizes.txt', ...pages]);
if (pages.length) game.add('atlas.index');
for (const name of images) {
  if (!existsSync(join(assets, name))) continue;  // the engine draws a placeholder; nothing to ship
  if (framed.has(name) && size(name) === framed.get(name)) continue;
  game.add(name);
}
// Sounds, particle lists, the font and the art's licence are named by their kind.
for (const name of readdirSync(assets)) {
  if (/\.(mp3|plist|ttf)$/.test(name) || /^LICENCE.*\.txt$/.test(name)) {
    if (statSync(join(assets, name)).isFile()) game.add(name);
  }
}

// Read by the engine the moment it asks (fonts, particle lists, the indexes, and a loose file
// that replaces a packed image, which the engine looks for when it lays the image out):
// present before the game starts. Images and sounds come while the game runs.
const atStart = (name) => !/\.(png|mp3)$/.test(name) || framed.has(name);

// Files are copied only when they changed, so their dates (the dev server's validators) stay.
function place(from, to) {
  if (existsSync(to) && statSync(to).size === statSync(from).size && readFileSync(to).equals(readFileSync(from))) return;
  copyFileSync(from, to);
}
for (const folder of ['assets', 'replays']) mkdirSync(join(site, folder), { recursive: true });
const files = [];
const digest = createHash('sha256');
function add(path, load) {
  const bytes = readFileSync(join(site, path));
  digest.update(path + '\0' + createHash('sha256').update(bytes).digest('hex') + '\n');
  files.push({ path, bytes: bytes.length, load });
}
// Listed in the order the page fetches what no screen has asked for yet: the files every case
// shares, then case by case (a case's atlas page first: its screen's cards are on it), each by
// name. A page belongs to the case all its frames are named for.
const caseOf = new Map();
for (const [frame, page] of framedPage) {
  const m = /^case-(\d+)-/.exec(frame);
  const n = m ? Number(m[1]) : 0;
  const file = pages[page];
  caseOf.set(file, caseOf.has(file) && caseOf.get(file) !== n ? 0 : n);
}
const order = (name) => {
  const m = /^case-(\d+)-/.exec(name);
  return [caseOf.has(name) ? caseOf.get(name) : m ? Number(m[1]) : 0, caseOf.has(name) ? 0 : 1, name];
};
const byOrder = (a, b) => {
  const [x, y] = [order(a), order(b)];
  return x[0] - y[0] || x[1] - y[1] || (x[2] < y[2] ? -1 : x[2] > y[2] ? 1 : 0);
};
for (const name of [...game].sort(byOrder)) {
  place(join(assets, name), join(site, 'assets', name));
  add(`assets/${name}`, atStart(name) ? 'start' : 'screen');
}
for (const name of readdirSync(replays).sort()) {
  if (!name.endsWith('.txt')) continue;
  place(join(replays, name), join(site, 'replays', name));
  add(`replays/${name}`, 'replay');
}
try {
  for (const path of placeInstallFiles(site, assets, source)) add(path, 'install');
} catch (e) {
  fail(e.message);
}
for (const name of ['index.html', 'index.js', 'index.wasm', 'index.worker.js']) {
  if (existsSync(join(site, name))) add(name, 'page');
}

// What an earlier set held and this one does not must not linger in the folder.
const listed = new Set(files.map((f) => f.path));
for (const folder of ['assets', 'replays']) {
  for (const name of readdirSync(join(site, folder))) {
    if (!listed.has(`${folder}/${name}`)) rmSync(join(site, folder, name), { recursive: true, force: true });
  }
}

const version = digest.digest('hex').slice(0, 16);
// The service worker is drawn from the list, so it is listed (to be served) but not digested.
let workerBytes = 0;
try {
  workerBytes = writeServiceWorker(site, version, files, source);
} catch (e) {
  fail(e.message);
}
const list = { version, files: [...files, { path: kWorker, bytes: workerBytes, load: 'worker' }] };
writeFileSync(join(site, 'site.json'), JSON.stringify(list, null, 1) + '\n');
console.log(`pack: ${files.length} files, ${(files.reduce((s, f) => s + f.bytes, 0) / 1e6).toFixed(2)} MB, version ${version}` +
            ` (${basename(site)})`);
