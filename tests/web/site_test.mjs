// The page's folder and its dev server, with no browser: hosts/web/pack.mjs lays out only the
// game's files of an asset set that has build files beside them, and hosts/web/serve.mjs serves
// only what the folder's list names, never through a link that leaves it, streaming.
//
// node tests/web/site_test.mjs
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { closeSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, symlinkSync, writeFileSync, ftruncateSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

import { serve } from '../../hosts/web/serve.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
let failures = 0;
async function check(name, fn) {
  try {
    await fn();
    console.log(`ok   ${name}`);
  } catch (e) {
    ++failures;
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(cond, message) {
  if (!cond) throw new Error(message);
}

// GET (or another method) of `path`; resolves with the status, headers and body, or, with
// `firstChunk`, as soon as the first piece of the body arrives (the rest is dropped).
function get(url, path, { method = 'GET', headers = {}, firstChunk = false } = {}) {
  return new Promise((ok, fail) => {
    const req = request(new URL(path, url), { method, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => {
        parts.push(d);
        if (firstChunk) {
          ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) });
          req.destroy();
        }
      });
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
      res.on('error', () => {});
    });
    req.on('error', (e) => (firstChunk ? undefined : fail(e)));
    req.end();
  });
}

const dir = mkdtempSync(join(tmpdir(), 'dusk-site-'));
try {
  // A generated asset set as a native build leaves it: the game's files among CMake's.
  const assets = join(dir, 'assets');
  mkdirSync(join(assets, 'CMakeFiles', 'dusk.dir'), { recursive: true });
  writeFileSync(join(assets, 'CMakeFiles', 'dusk.dir', 'build.make'), 'all:\n');
  writeFileSync(join(assets, 'Makefile'), 'all:\n');
  writeFileSync(join(assets, 'libdusk_asset_generator.a'), '!<arch>\n');
  writeFileSync(join(assets, 'duskledger-assets'), '\x7fELF');
  writeFileSync(join(assets, 'image-sizes.txt'), '# NAME WIDTH HEIGHT\nbg.png 4 4\npacked.png 2 2\nown art.png 2 2\ngone.png 8 8\n');
  writeFileSync(join(assets, 'atlas.index'), '# pages\npage atlas-0.png 8 8\nframe packed.png 0 0 0 2 2 5\nframe own art.png 0 2 0 2 2 5\n');
  writeFileSync(join(assets, 'atlas-0.png'), 'PAGE');
  writeFileSync(join(assets, 'bg.png'), 'BG');
  writeFileSync(join(assets, 'packed.png'), 'SAME!');       // the size the page has it at: left out
  writeFileSync(join(assets, 'own art.png'), 'REDRAWN');  // another size: the engine draws it
  writeFileSync(join(assets, 'click.mp3'), 'ID3');
  writeFileSync(join(assets, 'stars.plist'), '<plist/>');
  writeFileSync(join(assets, 'Font.ttf'), 'TTF');
  // The generator's home-screen icon: a PNG header is all the package reads.
  mkdirSync(join(assets, 'app-icons'));
  const png = Buffer.alloc(33);
  Buffer.from('\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR', 'latin1').copy(png);
  png.writeUInt32BE(192, 16);
  png.writeUInt32BE(192, 20);
  writeFileSync(join(assets, 'app-icons', 'icon-192.png'), png);
  const replays = join(dir, 'replays');
  mkdirSync(replays);
  writeFileSync(join(replays, 'demo.txt'), 'wait 1\n');
  const site = join(dir, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), '<!doctype html>' + 'x'.repeat(4000));
  writeFileSync(join(site, 'index.wasm'), Buffer.alloc(64));
  // The decoding thread's script: it has to be in the offline copy, or the game cannot start offline.
  writeFileSync(join(site, 'index.worker.js'), 'self.onmessage = null;\n');
  execFileSync(process.execPath, [join(source, 'hosts/web/pack.mjs'), site, assets, replays, join(source, 'hosts/web')],
               { stdio: 'pipe' });

  await check('the package lists only the game\'s files of a set with build files beside them', async () => {
    const list = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8'));
    const paths = list.files.map((f) => f.path).sort();
    const want = ['app-icons/icon-192.png', 'assets/Font.ttf', 'assets/atlas-0.png', 'assets/atlas.index', 'assets/bg.png',
                  'assets/click.mp3', 'assets/image-sizes.txt', 'assets/own art.png', 'assets/stars.plist', 'index.html',
                  'index.wasm', 'index.worker.js', 'manifest.webmanifest', 'replays/demo.txt', 'sw.js'];
    expect(JSON.stringify(paths) === JSON.stringify(want), `listed: ${paths.join(', ')}`);
    // The service worker carries every other listed file with its size and digest, and site.json
    // by its version; the manifest names the icon at the size its header gives.
    const sw = readFileSync(join(site, 'sw.js'), 'utf8');
    const build = JSON.parse(/const kBuild = (\{.*\});/.exec(sw)[1]);
    expect(build.site === list.version && /^[0-9a-f]{16}$/.test(build.version), `worker versions ${build.version}/${build.site}`);
    for (const f of list.files) {
      if (f.path === 'sw.js') {
        expect(f.bytes === Buffer.byteLength(sw), `sw.js is listed at ${f.bytes} bytes`);
        continue;
      }
      const w = build.files.find((x) => x.path === f.path);
      const bytes = readFileSync(join(site, f.path));
      expect(w && w.bytes === bytes.length && w.sha256 === createHash('sha256').update(bytes).digest('hex'),
             `the worker lists ${f.path} as ${JSON.stringify(w)}`);
    }
    expect(build.files.length === list.files.length - 1, `the worker lists ${build.files.length} files`);
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    expect(JSON.stringify(manifest.icons) === JSON.stringify([{ src: 'app-icons/icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' }]),
           `manifest icons ${JSON.stringify(manifest.icons)}`);
    expect(manifest.display === 'fullscreen' && manifest.orientation === 'landscape', `manifest ${JSON.stringify(manifest)}`);
    const font = list.files.find((f) => f.path === 'assets/Font.ttf');
    expect(font.bytes === 3 && font.load === 'start', `the font is listed as ${JSON.stringify(font)}`);
    expect(list.files.find((f) => f.path === 'assets/bg.png').load === 'screen', 'an image is needed at start');
    expect(/^[0-9a-f]{16}$/.test(list.version), `version ${list.version}`);
  });

  await check('a changed set changes the version and drops what it no longer holds', async () => {
    const before = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8')).version;
    rmSync(join(assets, 'click.mp3'));
    writeFileSync(join(assets, 'bg.png'), 'BG2');
    execFileSync(process.execPath, [join(source, 'hosts/web/pack.mjs'), site, assets, replays, join(source, 'hosts/web')],
                 { stdio: 'pipe' });
    const list = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8'));
    expect(list.version !== before, 'the version stayed');
    expect(readFileSync(join(site, 'sw.js'), 'utf8').includes(`"site":"${list.version}"`), 'the worker was not rewritten');
    expect(!list.files.some((f) => f.path === 'assets/click.mp3'), 'a removed sound is still listed');
    expect(!existsSync(join(site, 'assets', 'click.mp3')), 'a removed sound is still in the folder');
    expect(readFileSync(join(site, 'assets', 'bg.png'), 'utf8') === 'BG2', 'a changed image was not copied');
  });

  // What a server's folder can hold besides the page: build files, links out of it, a folder
  // where a file is listed, a file too big to read whole.
  const outside = join(dir, 'secret.txt');
  writeFileSync(outside, 'not for the page');
  writeFileSync(join(site, 'Makefile'), 'all:\n');
  mkdirSync(join(site, 'CMakeFiles'));
  writeFileSync(join(site, 'CMakeFiles', 'CMakeOutput.log'), 'log');
  symlinkSync(outside, join(site, 'replays', 'leak.txt'));
  symlinkSync(dir, join(site, 'up'));
  symlinkSync(join(site, 'assets', 'bg.png'), join(site, 'replays', 'inside.txt'));
  mkdirSync(join(site, 'assets', 'folder.png'));
  const big = openSync(join(site, 'assets', 'big.mp3'), 'w');
  ftruncateSync(big, 384 << 20);  // sparse: costs no disk
  closeSync(big);
  const list = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8'));
  for (const path of ['replays/leak.txt', 'up/secret.txt', 'replays/inside.txt', 'assets/folder.png', 'assets/big.mp3'])
    list.files.push({ path, bytes: 0, load: 'screen' });
  writeFileSync(join(site, 'site.json'), JSON.stringify(list));
  const { server, url } = await serve(site);

  await check('only listed regular files inside the folder are served', async () => {
    const cases = [
      ['/', 200], ['/index.html', 200], ['/assets/bg.png', 200], ['/site.json', 200],
      ['/replays/inside.txt', 200],     // a link that stays inside the folder
      ['/Makefile', 404], ['/CMakeFiles/CMakeOutput.log', 404], ['/assets/CMakeFiles', 404],
      ['/replays/leak.txt', 404],       // listed, but a link to a file outside
      ['/up/secret.txt', 404],          // listed, through a linked folder outside
      ['/assets/folder.png', 404],      // listed, but a folder
      ['/assets/gone.png', 404],        // not in the set
      ['/%2e%2e/secret.txt', 404], ['/assets/..%2f..%2fsecret.txt', 404], ['/%E0%A4%A', 400],
    ];
    const wrong = [];
    for (const [path, status] of cases) {
      const r = await get(url, path);
      if (r.status !== status || (status !== 200 && r.body.includes('not for the page'))) wrong.push(`${path}: ${r.status}`);
    }
    expect(wrong.length === 0, wrong.join(', '));
    const post = await get(url, '/index.html', { method: 'POST' });
    expect(post.status === 405, `POST answered ${post.status}`);
  });

  await check('text is compressed when the browser takes gzip, validators give a 304, types are exact', async () => {
    const plain = await get(url, '/index.html');
    const zipped = await get(url, '/index.html', { headers: { 'Accept-Encoding': 'gzip, br' } });
    expect(zipped.headers['content-encoding'] === 'gzip' && zipped.body.length < 200, `gzip: ${zipped.body.length} bytes`);
    expect(gunzipSync(zipped.body).equals(plain.body), 'the compressed page differs');
    const png = await get(url, '/assets/bg.png', { headers: { 'Accept-Encoding': 'gzip' } });
    expect(!png.headers['content-encoding'] && png.headers['content-type'] === 'image/png', `png: ${JSON.stringify(png.headers)}`);
    const wasm = await get(url, '/index.wasm');
    expect(wasm.headers['content-type'] === 'application/wasm', `wasm served as ${wasm.headers['content-type']}`);
    const again = await get(url, '/index.html', { headers: { 'If-None-Match': plain.headers.etag } });
    expect(again.status === 304 && again.body.length === 0, `revalidation answered ${again.status}`);
  });

  await check('a large file is streamed: its first bytes come before it is read, and it is never held whole', async () => {
    const before = process.memoryUsage().rss;
    const starts = await Promise.all([0, 1, 2, 3].map(() => get(url, '/assets/big.mp3', { firstChunk: true })));
    const grown = (process.memoryUsage().rss - before) / (1 << 20);
    expect(grown < 96, `the server grew by ${grown.toFixed(0)} MB for four starts of a 384 MB file`);
    expect(starts.every((r) => r.status === 200 && r.headers['content-length'] === String(384 << 20)),
           `answers: ${starts.map((r) => `${r.status} of ${r.headers['content-length']} bytes`)}`);
  });

  await check('a rebuilt list is followed without a restart', async () => {
    writeFileSync(join(site, 'replays', 'new.txt'), 'wait 2\n');
    expect((await get(url, '/replays/new.txt')).status === 404, 'an unlisted replay was served');
    const l = JSON.parse(readFileSync(join(site, 'site.json'), 'utf8'));
    l.files.push({ path: 'replays/new.txt', bytes: 7, load: 'replay' });
    writeFileSync(join(site, 'site.json'), JSON.stringify(l));
    const r = await get(url, '/replays/new.txt');
    expect(r.status === 200 && r.body.toString() === 'wait 2\n', `after the rebuild: ${r.status}`);
  });

  await check('the command on a busy port or an empty folder says so in one line and exits 2', async () => {
    const port = server.address().port;
    const cases = [
      [[site, String(port)], new RegExp(`port ${port} .*--port N`)],
      [[join(dir, 'assets'), '0'], /holds no page.*scripts\/web/],
      [[site, 'eighty'], /usage/],
    ];
    for (const [argv, want] of cases) {
      const r = spawnSync(process.execPath, [join(source, 'hosts/web/serve.mjs'), ...argv], { encoding: 'utf8', timeout: 10000 });
      const lines = r.stderr.trim().split('\n');
      expect(r.status === 2 && lines.length === 1 && want.test(lines[0]),
             `serve.mjs ${argv.join(' ')}: exit ${r.status}, stderr ${JSON.stringify(r.stderr)}`);
    }
  });
  server.close();
} finally {
  rmSync(dir, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
