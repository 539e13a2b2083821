// The page's side of offline play: it registers the service worker (hosts/web/page/sw.js),
// which keeps the whole build for starts with no network, and lets a newer build that has
// finished installing take over while it is still safe to, that is before this page's game has
// started: the page then starts again on the new build. Once the game runs, the new build
// waits for the next start.

Module.duskOffline = (function () {
  var started = false;
  var supported = 'serviceWorker' in navigator && window.isSecureContext;
  // A page that was already served by a build starts again when another takes over; the first
  // visit's worker taking control changes nothing that was loaded.
  var hadBuild = supported && !!navigator.serviceWorker.controller;
  var restarting = false;

  function offer(registration) {
    if (registration.waiting && !started) registration.waiting.postMessage('take-over');
  }
  function watch(registration) {
    offer(registration);
    registration.addEventListener('updatefound', function () {
      var worker = registration.installing;
      if (!worker) return;
      worker.addEventListener('statechange', function () {
        if (worker.state === 'installed') offer(registration);
      });
    });
  }

  if (supported) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!hadBuild || started || restarting) return;
      restarting = true;
      window.location.reload();
    });
    // A build that installed while an earlier page ran is offered at once.
    navigator.serviceWorker.getRegistration().then(function (r) { if (r) offer(r); }, function () {});
    // Registered (and so checked for a newer build) once the page's own files are in, so a
    // first visit does not fetch everything twice at the same time.
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).then(watch, function (e) {
        console.log('offline: the service worker was not registered: ' + e.message);
      });
    });
  }

  return {
    // Called once the game is on screen: from now on a newer build waits for the next start.
    gameStarted: function () { started = true; },
  };
})();
