// The page's service worker: after one visit the game starts with no network. Every file of
// the build goes into a cache of that build's own, named by its version; the page and the game
// are then served from it, never from the network.
//
// An update is all or nothing: a new build's worker fills a new cache (fetching only the files
// it does not share with the running build), checks every file's size and digest against the
// list it was built with, and only then counts as installed; a
// file that cannot be had (or arrives from another build) fails the install, its cache is
// dropped, and the build before goes on serving. The new build takes over when no page of the
// old one is left open, never under a running game, whose later loads must come from its own
// build; the old cache goes then.
//
// hosts/web/offline.mjs writes the build's list below when hosts/web/pack.mjs lays out the page.
const kBuild = /* the build's list */ null;

const kPrefix = 'duskledger-';
const kCache = kPrefix + kBuild.version;
const url = (path) => new URL(path, self.registration.scope).href;
const listed = new Set([...kBuild.files.map((f) => url(f.path)), url('site.json')]);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// What a file of the build is stored as: its checked bytes, its type, and the isolation the page
// needs. A page or a worker script served from here without the cross-origin headers is not
// isolated, and the engine's decoding worker cannot start offline; so they are set here rather
// than trusted to whatever a server sent.
const kIsolation = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cross-Origin-Resource-Policy': 'same-origin',
  'X-Content-Type-Options': 'nosniff',
};
function stored(body, type) {
  const headers = { ...kIsolation };
  if (type) headers['Content-Type'] = type;
  return new Response(body, { status: 200, headers });
}

// The bytes of `response` when they are this file's (size and digest), else null.
async function checkedBytes(response, file) {
  const body = await response.arrayBuffer();
  if (body.byteLength !== file.bytes) return null;
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== file.sha256) return null;
  return body;
}

// One file of the list, checked, as it is to be stored. A copy some cache of the page holds
// already (the running build's, when the file did not change) is taken when its bytes are
// this build's, so an update fetches only what changed; otherwise it is fetched past any HTTP
// cache. Rejects naming the file.
async function fetchChecked(file, signal) {
  // A copy that cannot be read is as good as none.
  const held = await caches.match(url(file.path)).catch(() => null);
  const heldBody = held && (await checkedBytes(held, file).catch(() => null));
  if (heldBody) return stored(heldBody, held.headers.get('Content-Type'));
  const response = await fetch(new Request(url(file.path), { cache: 'no-store', signal }));
  if (!response.ok) throw new Error(`${file.path}: ${response.status}`);
  const type = response.headers.get('Content-Type');
  const body = await checkedBytes(response, file);
  if (!body) throw new Error(`${file.path}: not this build's (size or digest)`);
  return stored(body, type);
}

// site.json, the page's own list of the package, names this worker too, so it is checked by the
// package version it carries.
async function fetchList(signal) {
  const response = await fetch(new Request(url('site.json'), { cache: 'no-store', signal }));
  if (!response.ok) throw new Error(`site.json: ${response.status}`);
  const text = await response.text();
  let version;
  try {
    version = JSON.parse(text).version;
  } catch {
    throw new Error('site.json: not JSON');
  }
  if (version !== kBuild.site) throw new Error(`site.json: version ${version}, not ${kBuild.site}`);
  return stored(text, response.headers.get('Content-Type'));
}

// Files fetched and checked at once: a browser opens a few connections to a server anyway, and
// a try that fails stops after those few rather than after the whole game.
const kAtOnce = 4;

// Fills this build's cache or rejects; on any failure nothing of this build is left. The first
// file that fails stops the rest (fetches under way are cut short), and the cache goes only once
// every write into it has ended, so no late write brings part of it back.
async function install() {
  // A try the browser cut short (closed mid-install) may have left part of this cache.
  await caches.delete(kCache);
  const cache = await caches.open(kCache);
  const abort = new AbortController();
  const jobs = [
    ...kBuild.files.map((file) => [url(file.path), (signal) => fetchChecked(file, signal)]),
    [url('site.json'), fetchList],
  ];
  const failures = [];
  let next = 0;
  async function lane() {
    while (next < jobs.length && !abort.signal.aborted) {
      const [key, make] = jobs[next++];
      try {
        await cache.put(key, await make(abort.signal));
      } catch (e) {
        // A fetch cut short by an earlier failure says only that it was aborted.
        if (!abort.signal.aborted) failures.push(e.message);
        abort.abort();
      }
    }
  }
  await Promise.all(Array.from({ length: kAtOnce }, lane));
  if (abort.signal.aborted) {
    await caches.delete(kCache);
    throw new Error(`build ${kBuild.version} not installed: ${failures.join('; ')}`);
  }
}

self.addEventListener('install', (event) => event.waitUntil(install()));

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(kPrefix) && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The cache key of a request: the page under any address options is the build's one page.
function keyOf(request) {
  const u = new URL(request.url);
  u.hash = '';
  if (request.mode === 'navigate') {
    u.search = '';
    if (u.href === self.registration.scope) return url(kBuild.page);
  }
  return u.href;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const key = keyOf(request);
  if (!listed.has(key)) return;  // not the build's: left to the network
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const hit = await cache.match(key);
    return hit || fetch(request);
  })());
});
