// The page's side of offline play: it registers the service worker (hosts/web/page/sw.js),
// which keeps the whole build for starts with no network and checks for a newer one. A newer
// build installs beside the running one and takes over at the next start, once no page of the
// old build is open, never under a running game, whose later loads must come from its own build.
(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // A page its server does not isolate cannot run the game (dusk_web.js says why), so there is
  // nothing worth keeping for offline starts.
  if (!window.crossOriginIsolated) return;
  // Registered (and so checked for a newer build) once the page has every file it lists
  // (dusk_web.js says so), so a first visit does not fetch everything twice at the same time.
  window.addEventListener('duskfilesin', function () {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(function (e) {
      console.log('offline: the service worker was not registered: ' + e.message);
    });
  });
})();
