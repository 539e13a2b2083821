// What makes the page installable and playable offline, laid out by hosts/web/pack.mjs: the
// install manifest (hosts/web/page/manifest.webmanifest, its icon list filled from the asset
// generator's app-icons folder) with the icons, and sw.js, the service worker, which carries
// the list of every file of the package (size and SHA-256 each) and a version drawn from the
// package's and its own, so any change to the build gives a new worker and a new cache.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export const kWorker = 'sw.js';
const kManifest = 'manifest.webmanifest';
const kIcons = 'app-icons';

function same(a, b) {
  return existsSync(b) && statSync(a).size === statSync(b).size && readFileSync(a).equals(readFileSync(b));
}
// Written only when the bytes change, so the dev server's validators stay.
function writeIfChanged(file, text) {
  if (existsSync(file) && readFileSync(file, 'utf8') === text) return;
  writeFileSync(file, text);
}

// Places the manifest and its icons in `site`; returns their paths there. Throws naming what
// is missing.
export function placeInstallFiles(site, assets, source) {
  const from = join(assets, kIcons);
  if (!existsSync(from)) throw new Error(`${from} is missing: the asset generator draws the app icons there`);
  const to = join(site, kIcons);
  mkdirSync(to, { recursive: true });
  const icons = [];
  const names = readdirSync(from).filter((n) => n.endsWith('.png')).sort();
  for (const name of names) {
    const bytes = readFileSync(join(from, name));
    if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') throw new Error(`${join(from, name)} is not a PNG`);
    if (!same(join(from, name), join(to, name))) copyFileSync(join(from, name), join(to, name));
    icons.push({ src: `${kIcons}/${name}`, sizes: `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, type: 'image/png',
                 purpose: name.includes('maskable') ? 'maskable' : 'any' });
  }
  if (!icons.length) throw new Error(`${from} holds no icon`);
  for (const name of readdirSync(to)) if (!names.includes(name)) rmSync(join(to, name), { recursive: true, force: true });
  const manifest = JSON.parse(readFileSync(join(source, 'page', kManifest), 'utf8'));
  manifest.icons = icons;
  writeIfChanged(join(site, kManifest), JSON.stringify(manifest, null, 2) + '\n');
  return [kManifest, ...icons.map((i) => i.src)];
}

// Writes the worker for the package whose files (site.json's entries but the worker's own) and
// version are given, before site.json itself is written; returns the worker's size. The worker
// checks site.json, which lists the worker too, by its version rather than by its digest.
export function writeServiceWorker(site, version, listed, source) {
  const template = readFileSync(join(source, 'page', kWorker), 'utf8');
  const placeholder = '/* the build\'s list */ null';
  if (!template.includes(placeholder)) throw new Error(`${kWorker} has no place for the list`);
  if (!listed.some((f) => f.path === 'index.html')) throw new Error('the package has no index.html');
  const files = listed.map(({ path }) => {
    const bytes = readFileSync(join(site, path));
    return { path, bytes: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') };
  });
  const build = {
    version: createHash('sha256').update(`${version}\n`).update(template).digest('hex').slice(0, 16),
    site: version,
    page: 'index.html',
    files,
  };
  const text = template.replace(placeholder, JSON.stringify(build));
  writeIfChanged(join(site, kWorker), text);
  return Buffer.byteLength(text);
}
