// Makes the laid-out page installable and playable offline: copies in the install manifest
// (hosts/web/page/manifest.webmanifest, its icon list filled from the generator's app-icons
// folder) and the icons, then writes sw.js, the service worker, with the list of every file of
// the build (size and SHA-256 each) and a version drawn from all of them, so any change to the
// build gives a new worker and a new cache.
//
// node hosts/web/offline.mjs PAGE_DIR ASSETS_DIR SOURCE_DIR
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [page, assets, source] = process.argv.slice(2);
if (!source) {
  console.error('usage: node hosts/web/offline.mjs PAGE_DIR ASSETS_DIR SOURCE_DIR');
  process.exit(2);
}
const fail = (text) => {
  console.error(`offline: ${text}`);
  process.exit(1);
};

// The icons, as the asset generator drew them; their sizes come from the PNG header.
const iconsFrom = join(assets, 'app-icons');
if (!existsSync(iconsFrom)) fail(`${iconsFrom} is missing: the asset generator draws the app icons there`);
const iconsTo = join(page, 'app-icons');
rmSync(iconsTo, { recursive: true, force: true });
mkdirSync(iconsTo, { recursive: true });
const icons = [];
for (const name of readdirSync(iconsFrom).filter((n) => n.endsWith('.png')).sort()) {
  const bytes = readFileSync(join(iconsFrom, name));
  if (bytes.length < 24 || bytes.toString('latin1', 12, 16) !== 'IHDR') fail(`${name} is not a PNG`);
  copyFileSync(join(iconsFrom, name), join(iconsTo, name));
  icons.push({ src: `app-icons/${name}`, sizes: `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`, type: 'image/png',
               purpose: name.includes('maskable') ? 'maskable' : 'any' });
}
if (!icons.length) fail(`${iconsFrom} holds no icon`);
const manifest = JSON.parse(readFileSync(join(source, 'page', 'manifest.webmanifest'), 'utf8'));
manifest.icons = icons;
writeFileSync(join(page, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// Every file the build serves: what emcc wrote, the replay scripts beside it, and the two above.
const paths = ['index.html', 'index.js', 'index.wasm', 'index.data'].filter((p) => existsSync(join(page, p)));
for (const p of ['index.html', 'index.js', 'index.wasm']) if (!paths.includes(p)) fail(`${join(page, p)} is missing`);
if (existsSync(join(page, 'replays'))) {
  for (const name of readdirSync(join(page, 'replays')).filter((n) => n.endsWith('.txt')).sort()) paths.push(`replays/${name}`);
}
paths.push('manifest.webmanifest', ...icons.map((i) => i.src));

const template = readFileSync(join(source, 'page', 'sw.js'), 'utf8');
const placeholder = '/* the build\'s list */ null';
if (!template.includes(placeholder)) fail('sw.js has no place for the list');
const digest = createHash('sha256').update(template);
const files = paths.map((path) => {
  const bytes = readFileSync(join(page, path));
  const sha256 = createHash('sha256').update(bytes).digest('hex');
  digest.update(`${path}\0${sha256}\n`);
  return { path, bytes: bytes.length, sha256 };
});
const build = { version: digest.digest('hex').slice(0, 16), page: 'index.html', files };
writeFileSync(join(page, 'sw.js'), template.replace(placeholder, JSON.stringify(build)));
console.log(`offline: ${files.length} files, ${(files.reduce((s, f) => s + f.bytes, 0) / 1e6).toFixed(2)} MB, build ${build.version}`);
