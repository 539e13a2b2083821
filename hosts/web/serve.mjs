// Serves the browser build on localhost only: `node hosts/web/serve.mjs DIR [PORT]` prints the
// address and serves until stopped. The tests import serve() to get a server on a free port.
//
// Only the page's own files are served: those its build lists in DIR/site.json, each a regular
// file whose real path lies inside DIR (a link that leaves the folder is refused). Files are
// streamed, never read whole, and compressed on the way where that pays. The list is read
// again when a build rewrites it. Every response asks the browser to revalidate (an unchanged
// file costs a 304) and isolates the page from other origins.
import { constants } from 'node:fs';
import { open, readFile, realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { createGzip } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.wasm': 'application/wasm',  // streaming compilation wants exactly this
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.plist': 'application/xml',
  '.index': 'text/plain; charset=utf-8',
  '.ttf': 'font/ttf',
};
// PNG and MP3 are compressed already: gzip would only cost time.
const kCompressed = new Set(['.png', '.mp3']);
export const kSiteList = 'site.json';

const kHeaders = {
  'Cache-Control': 'no-cache',
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
  'X-Content-Type-Options': 'nosniff',
};

// The URL paths the page's build lists, plus the list itself; `extra` maps further URL paths to
// files outside the folder (the benchmarks' pages), served as they are.
async function allowed(base, extra) {
  const list = JSON.parse(await readFile(join(base, kSiteList), 'utf8'));
  const paths = new Map();
  for (const f of list.files || []) paths.set('/' + f.path, join(base, f.path));
  paths.set('/' + kSiteList, join(base, kSiteList));
  if (paths.has('/index.html')) paths.set('/', join(base, 'index.html'));
  return { paths, extra: new Map(Object.entries(extra || {})) };
}

// An open handle on `file` when it is a regular file inside `base` (after every link is
// resolved), else null.
async function openInside(base, file) {
  let real;
  try {
    real = await realpath(file);
  } catch {
    return null;
  }
  if (!real.startsWith(base + sep)) return null;
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NOFOLLOW);
    const st = await handle.stat();
    // The path was checked before it was opened: the open file itself must be the one checked.
    if (st.isFile() && (await realpath(`/proc/self/fd/${handle.fd}`).catch(() => real)) === real) return { handle, st };
  } catch {}
  await handle?.close();
  return null;
}

export async function serve(root, port = 0, options = {}) {
  const base = await realpath(resolve(root));
  let list = await allowed(base, options.extra);
  let listDate = (await stat(join(base, kSiteList))).mtimeMs;
  // A page rebuilt while it is served lists its new files; a list being rewritten (or
  // broken) leaves the last good one in use.
  async function current() {
    const date = await stat(join(base, kSiteList)).then((s) => s.mtimeMs, () => listDate);
    if (date !== listDate) {
      try {
        list = await allowed(base, options.extra);
        listDate = date;
      } catch {}
    }
    return list;
  }
  const server = createServer(async (req, res) => {
    const refuse = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...kHeaders });
      res.end(text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(405, 'only GET and HEAD');
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      return refuse(400, 'bad address');
    }
    const list = await current();
    let opened = null, file = null;
    if (list.paths.has(path)) {
      file = list.paths.get(path);
      opened = await openInside(base, file);
    } else if (list.extra.has(path)) {
      file = list.extra.get(path);
      opened = await openInside(await realpath(resolve(file, '..')).catch(() => '/nonexistent'), file);
    }
    if (!opened) return refuse(404, 'not found');
    const { handle, st } = opened;
    const type = kTypes[extname(file)] || 'application/octet-stream';
    const etag = `"${st.size.toString(36)}-${Math.floor(st.mtimeMs).toString(36)}"`;
    const headers = { 'Content-Type': type, ETag: etag, ...kHeaders };
    if (req.headers['if-none-match'] === etag) {
      await handle.close();
      res.writeHead(304, headers);
      return res.end();
    }
    const gzip = !kCompressed.has(extname(file)) && st.size > 256 && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    if (gzip) {
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    } else {
      headers['Content-Length'] = st.size;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      await handle.close();
      return res.end();
    }
    // The stream closes the file when it ends or is destroyed (a client that went away).
    const stream = handle.createReadStream({ highWaterMark: 64 << 10 });
    res.once('close', () => stream.destroy());
    stream.once('error', () => res.destroy());
    if (gzip) stream.pipe(createGzip({ level: 6 })).pipe(res);
    else stream.pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', fail);
      ok({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root || !/^\d+$/.test(port) || Number(port) > 65535) {
    console.error('usage: node hosts/web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  try {
    const { url } = await serve(root, Number(port));
    console.log(`Dusk Ledger is served at ${url} (Ctrl-C stops)`);
  } catch (e) {
    if (e.code === 'EADDRINUSE') console.error(`web: port ${port} is already in use; choose another with --port N`);
    else if (e.code === 'EACCES') console.error(`web: port ${port} may not be used here; choose another with --port N`);
    else if (e.code === 'ENOENT') console.error(`web: ${root} holds no page (no ${kSiteList}); build it with scripts/web --build-only`);
    else console.error(`web: cannot serve ${root}: ${e.message}`);
    process.exit(2);
  }
}
