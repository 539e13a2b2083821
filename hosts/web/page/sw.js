// The page's service worker: after one visit the game starts with no network. Every file of
// the build goes into a cache of that build's own, named by its version; the page and the game
// are then served from it, never from the network.
//
// An update is all or nothing: a new build's worker fills a new cache, checks every file's
// size and digest against the list it was built with, and only then counts as installed; a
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

// One file of the list, fetched past any HTTP cache and checked; rejects naming the file.
async function fetchChecked(file) {
  const response = await fetch(new Request(url(file.path), { cache: 'no-store' }));
  if (!response.ok) throw new Error(`${file.path}: ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if (body.byteLength !== file.bytes) throw new Error(`${file.path}: ${body.byteLength} bytes, not ${file.bytes}`);
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== file.sha256) throw new Error(`${file.path}: not this build's`);
  return response;
}

// site.json, the page's own list of the package, names this worker too, so it is checked by the
// package version it carries.
async function fetchList() {
  const response = await fetch(new Request(url('site.json'), { cache: 'no-store' }));
  if (!response.ok) throw new Error(`site.json: ${response.status}`);
  const list = await response.clone().json();
  if (list.version !== kBuild.site) throw new Error(`site.json: version ${list.version}, not ${kBuild.site}`);
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    const results = await Promise.allSettled([
      ...kBuild.files.map(async (file) => cache.put(url(file.path), await fetchChecked(file))),
      (async () => cache.put(url('site.json'), await fetchList()))(),
    ]);
    const failed = results.filter((r) => r.status === 'rejected').map((r) => r.reason.message);
    if (failed.length) {
      await caches.delete(kCache);
      throw new Error(`build ${kBuild.version} not installed: ${failed.join('; ')}`);
    }
  })());
});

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
