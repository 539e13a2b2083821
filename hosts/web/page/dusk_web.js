// The page's side of the browser host: canvas size, input, visibility, WebGL context loss,
// Web Audio, and the requestAnimationFrame loop that calls the game's step. It talks to the
// game only through the dusk_web_* entries (hosts/web/web_main.cpp).
//
// Address options: ?replay (a replay page: virtual clock, in-memory store, trace),
// ?replay=FILE (fetch a script beside the page and play it), &store=page (a replay on the
// page's own localStorage, so its progress is kept), &pace=1 (one frame per animation frame,
// each drawn, for measuring frame times), &timing=1 (keep every animation frame's main-thread
// time, for dusk.frames()), &upload_kib=N (decoded image KiB sent to WebGL a frame, 0 for
// each image at once; for measuring), ?seed=N.

// The engine decodes images on a worker thread, which shares the game's memory: browsers
// allow that only in a page its server isolates from other origins.
if (typeof window !== 'undefined' && !window.crossOriginIsolated) {
  var kIsolation = 'Dusk Ledger needs its server to isolate the page (the headers ' +
                   'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp; ' +
                   'hosts/web/serve.mjs sends them)';
  console.log('web: ' + kIsolation);
  document.getElementById('status').textContent = kIsolation + '.';
  document.getElementById('bar').style.display = 'none';
  throw new Error(kIsolation);
}

// The game's files, as site.json (written by hosts/web/pack.mjs) lists them, go into the
// page's file system under /assets, where the game reads them by name. Those it reads the
// moment it asks (fonts, particle lists, the indexes) are there before it starts; images and
// sounds come while it runs: first what the screen on show asks for, and once the first
// screen is whole, the rest, so later screens rarely wait. A replay page has every file before
// it starts, so a script's frames do not depend on the network.
Module.duskFiles = (function () {
  var kRoot = '/assets';
  // Fetches at once: a browser opens a few connections to one server anyway. Files no screen
  // asked for yet go one at a time, so on a slow link a screen's own files share it with one.
  var kLanes = 4, kRestLanes = 1;
  // A fetch the network cut short is tried again this many times, a little later each time.
  var kTries = 3;
  var list = null;
  var entries = {};  // asset name -> { name, path, bytes, load, state, tries, waiters }
  var wanted = [], rest = [];  // names still to fetch: what screens asked for, and the others
  var busy = 0, busyRest = 0, left = 0;
  var everything = false;  // the rest is fetched too
  var loadedBytes = 0, shownBytes = 0;
  var allIn = false;

  function progress() {
    if (Module.setStatus) Module.setStatus('Loading Dusk Ledger… (' + loadedBytes + '/' + Math.max(1, shownBytes) + ')');
  }
  // Tells the game a file came (or cannot), once the game is there to hear it.
  function tellGame(e, why) {
    if (!Module._dusk_web_file_arrived) return;
    var name = stringToNewUTF8(e.name);
    if (why === null) {
      Module._dusk_web_file_arrived(name);
    } else {
      var text = stringToNewUTF8(why);
      Module._dusk_web_file_failed(name, text);
      _free(text);
    }
    _free(name);
  }
  function settle(e, why) {
    e.state = why === null ? 'here' : 'failed';
    if (why !== null) console.log('web: ' + why);
    tellGame(e, why);
    e.waiters.forEach(function (w) { w(why === null); });
    e.waiters = [];
    if (--left === 0 && !allIn) {
      allIn = true;
      // The offline copy (offline.js) is made once the page has all it needs, not beside it.
      window.dispatchEvent(new Event('duskfilesin'));
    }
  }
  function fetchOne(e, asked) {
    e.state = 'fetching';
    ++busy;
    if (!asked) ++busyRest;
    ++e.tries;
    var failedHttp = false;
    fetch(e.path).then(function (r) {
      if (!r.ok) {
        failedHttp = true;
        throw new Error('cannot fetch ' + e.path + ' (' + r.status + ')');
      }
      return r.arrayBuffer();
    }).then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      FS.writeFile(kRoot + '/' + e.name, bytes);
      loadedBytes += bytes.length;
      if (!everything) progress();
      settle(e, null);
    }, function (err) {
      if (!failedHttp && e.tries < kTries) {
        e.state = 'waiting';
        setTimeout(function () { wanted.unshift(e.name); pump(); }, 500 * e.tries);
        return;
      }
      var why = failedHttp ? err.message : 'cannot fetch ' + e.path + ' (' + err.message + ')';
      settle(e, why);
    }).then(function () {
      --busy;
      if (!asked) --busyRest;
      pump();
    });
  }
  function pump() {
    while (busy < kLanes) {
      var asked = wanted.length > 0;
      if (!asked && !(everything && rest.length && busyRest < kRestLanes)) return;
      var e = entries[asked ? wanted.shift() : rest.shift()];
      if (e.state === 'waiting') fetchOne(e, asked);
    }
  }
  // Resolves once `e` is in place (rejects when it cannot be): the files the game starts with.
  function fetchAtStart(e) {
    return new Promise(function (resolve, reject) {
      e.waiters.push(function (ok) {
        if (ok) resolve();
        else reject(new Error('cannot fetch ' + e.path));
      });
      wanted.push(e.name);
      shownBytes += e.bytes;
      pump();
    });
  }
  return {
    // Resolves once every file the game needs to start is in place.
    start: function () {
      FS.mkdir(kRoot);
      var replay = new URLSearchParams(window.location.search).has('replay');
      return fetch('site.json', { cache: 'no-cache' }).then(function (r) {
        if (!r.ok) throw new Error('cannot fetch site.json (' + r.status + ')');
        return r.json();
      }).then(function (l) {
        list = l;
        var first = [];
        list.files.forEach(function (f) {
          if (f.path.indexOf('assets/') !== 0) return;
          var e = { name: f.path.slice(7), path: f.path, bytes: f.bytes, load: f.load, state: 'waiting', tries: 0, waiters: [] };
          entries[e.name] = e;
          ++left;
          if (f.load === 'start' || replay) first.push(e);
          else rest.push(e.name);
        });
        progress();
        return Promise.all(first.map(fetchAtStart));
      });
    },
    version: function () { return list ? list.version : null; },
    // True while `name` is listed and neither in place nor given up on.
    onItsWay: function (name) {
      var e = entries[name];
      return !!e && (e.state === 'waiting' || e.state === 'fetching');
    },
    // The screen on show needs `name`: it goes ahead of the rest.
    want: function (name) {
      var e = entries[name];
      if (!e || e.state !== 'waiting') return;
      if (wanted.indexOf(name) < 0) {
        wanted.push(name);
        if (!everything) shownBytes += e.bytes;
      }
      pump();
    },
    // Resolves true once `name` is in place, false when it cannot be had or is not listed.
    whenHere: function (name) {
      var e = entries[name];
      if (!e || e.state === 'failed') return Promise.resolve(false);
      if (e.state === 'here') return Promise.resolve(true);
      this.want(name);
      return new Promise(function (resolve) { e.waiters.push(resolve); });
    },
    // The first screen is whole: fetch everything else.
    fetchRest: function () {
      everything = true;
      pump();
    },
    // What is where: for tests and the bench.
    counts: function () {
      var c = { here: 0, failed: 0, waiting: 0, fetching: 0, all_in: allIn };
      Object.keys(entries).forEach(function (n) { ++c[entries[n].state]; });
      return c;
    },
    // Bytes of a file in place, or null when it is not (yet) there.
    read: function (name) {
      try { return FS.readFile(kRoot + '/' + name); } catch (e) { return null; }
    },
  };
})();

Module.preRun = (Module.preRun || []).concat([function () {
  addRunDependency('dusk-files');
  Module.duskFiles.start().then(function () { removeRunDependency('dusk-files'); }, function (e) {
    console.log('web: ' + e.message);
    document.getElementById('status').textContent = 'Dusk Ledger could not load its files: ' + e.message;
    document.getElementById('bar').style.display = 'none';
  });
}]);

Module.duskAudio = (function () {
  var ctx = null;
  var musicGain = null, effectsGain = null;
  var musicVolume = 1, effectsVolume = 1;
  var buffers = {};  // path -> Promise of an AudioBuffer (null when it cannot be decoded)
  var effectsStarted = 0;
  var reported = {};
  // The track the game wants; it may be asked for before audio is unlocked.
  var music = { path: null, loop: true, paused: false, offset: 0, source: null, startedAt: 0, token: 0 };

  function once(path, text) {
    if (reported[path]) return;
    reported[path] = true;
    console.log(text);
  }

  function load(path) {
    if (!buffers[path]) {
      var name = path.indexOf('/assets/') === 0 ? path.slice(8) : null;
      var coming = name && Module.duskFiles.onItsWay(name) ? Module.duskFiles.whenHere(name) : Promise.resolve(true);
      buffers[path] = coming.then(function () { return decode(path); });
    }
    return buffers[path];
  }

  function decode(path) {
    return new Promise(function (resolve) {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        once(path, 'audio: cannot read ' + path);
        resolve(null);
        return;
      }
      // The browser decodes MP3 itself; a damaged file is reported once and stays silent.
      ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength),
                          function (b) { resolve(b); },
                          function () { once(path, 'audio: cannot decode ' + path); resolve(null); });
    });
  }

  function running() { return ctx !== null && ctx.state === 'running'; }

  function stopSource() {
    if (!music.source) return;
    music.source.onended = null;
    try { music.source.stop(); } catch (e) {}
    music.source.disconnect();
    music.source = null;
  }

  function startMusic() {
    if (!running() || !music.path || music.paused || music.source) return;
    var token = ++music.token;
    load(music.path).then(function (buffer) {
      if (!buffer || token !== music.token || music.paused || music.source || !running()) return;
      var src = ctx.createBufferSource();
      src.buffer = buffer;
      src.loop = music.loop;
      src.connect(musicGain);
      var offset = music.offset % buffer.duration;
      if (!music.loop && music.offset >= buffer.duration) return;  // a track played once is over
      src.start(0, offset);
      music.startedAt = ctx.currentTime - offset;
      music.source = src;
      src.onended = function () {
        if (music.source === src) { music.source = null; music.offset = buffer.duration; }
      };
    });
  }

  return {
    // The first gesture on the page: browsers only let audio start from one.
    unlock: function () {
      if (!ctx) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) { console.log('audio: this browser has no Web Audio; the game plays silent'); ctx = false; return; }
        ctx = new AC();
        musicGain = ctx.createGain();
        musicGain.gain.value = musicVolume;
        musicGain.connect(ctx.destination);
        effectsGain = ctx.createGain();
        effectsGain.gain.value = effectsVolume;
        effectsGain.connect(ctx.destination);
      }
      if (ctx && ctx.state !== 'running') ctx.resume().then(startMusic, function () {});
      else startMusic();
    },
    playMusic: function (path, loop) {
      stopSource();
      music.path = path;
      music.loop = loop;
      music.paused = false;
      music.offset = 0;
      ++music.token;
      startMusic();  // waits for the unlock when audio is still locked
    },
    pauseMusic: function () {
      if (music.paused) return;
      if (music.source) music.offset = ctx.currentTime - music.startedAt;
      stopSource();
      music.paused = true;
      ++music.token;
    },
    resumeMusic: function () {
      if (!music.paused) return;
      music.paused = false;
      startMusic();
    },
    setMusicVolume: function (v) { musicVolume = v; if (musicGain) musicGain.gain.value = v; },
    setEffectsVolume: function (v) { effectsVolume = v; if (effectsGain) effectsGain.gain.value = v; },
    // An effect that cannot be heard now (audio still locked) is dropped, not played late.
    playEffect: function (path) {
      if (!running()) return;
      load(path).then(function (buffer) {
        if (!buffer || !running()) return;
        var src = ctx.createBufferSource();
        src.buffer = buffer;
        src.connect(effectsGain);
        src.onended = function () { src.disconnect(); };
        src.start();
        ++effectsStarted;
      });
    },
    state: function () {
      return { unlocked: running(), music: music.path, playing: !!music.source, paused: music.paused,
               musicVolume: musicVolume, effectsVolume: effectsVolume, effectsStarted: effectsStarted };
    },
  };
})();

Module.onRuntimeInitialized = function () {
  var canvas = Module.canvas;
  var params = new URLSearchParams(window.location.search);
  var replay = params.has('replay');
  var mode = !replay ? 0 : (params.get('store') === 'page' ? 2 : 1) | (params.get('pace') === '1' ? 4 : 0);
  var seed = Number(params.get('seed') || 1) >>> 0;
  // Main-thread time of each animation frame, how many screens had opened by its end and how
  // many of their images had not reached WebGL yet.
  var timing = params.get('timing') === '1' ? { ms: [], openings: [], waiting: [] } : null;
  var loading = document.getElementById('loading');

  function surfaceSize() {
    var dpr = window.devicePixelRatio || 1;
    var r = canvas.getBoundingClientRect();
    return [Math.max(1, Math.round(r.width * dpr)), Math.max(1, Math.round(r.height * dpr))];
  }
  // The drawing buffer follows the canvas's size on screen and the device pixel ratio.
  function fitCanvas() {
    var s = surfaceSize();
    if (canvas.width !== s[0] || canvas.height !== s[1]) {
      canvas.width = s[0];
      canvas.height = s[1];
      return true;
    }
    return false;
  }
  fitCanvas();

  var dusk = window.dusk = {
    ready: null,
    scene: function () { return UTF8ToString(_dusk_web_scene()); },
    trace: function () { return UTF8ToString(_dusk_web_trace()); },
    store: function () { return UTF8ToString(_dusk_web_store()); },
    stats: function () { return JSON.parse(UTF8ToString(_dusk_web_stats())); },
    audio: function () { return Module.duskAudio.state(); },
    // The files by state, and the images of the screens shown that are not drawn yet.
    files: function () {
      var c = Module.duskFiles.counts();
      c.images_waiting = _dusk_web_images_waiting();
      c.held = _dusk_web_waiting_for_files() !== 0;
      return c;
    },
    // The frames timed so far (with &timing=1), and from now on only new ones.
    frames: function () {
      if (!timing) return null;
      var out = { ms: timing.ms, openings: timing.openings, waiting: timing.waiting };
      timing.ms = [];
      timing.openings = [];
      timing.waiting = [];
      return out;
    },
    // Plays a replay script, text or bytes; resolves when it is over (a replay page only).
    replay: function (script) {
      var bytes = typeof script === 'string' ? new TextEncoder().encode(script) : script;
      // Handed over with its length, so a NUL byte is judged by the parser, not taken for the end.
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      var error = UTF8ToString(_dusk_web_replay(p, bytes.length));
      _free(p);
      if (error) return Promise.reject(new Error(error));
      return new Promise(function (resolve) {
        (function poll() { if (_dusk_web_replay_done()) resolve(); else setTimeout(poll, 20); })();
      });
    },
    // Mean RGBA of each region [x, y, w, h] of the frame (canvas pixels, origin top left),
    // and a hash of the whole frame to tell two frames apart.
    sample: function (regions) {
      var w = canvas.width, h = canvas.height;
      var at = _dusk_web_read_frame();
      var px = HEAPU8.subarray(at, at + w * h * 4);
      var means = regions.map(function (r) {
        var sum = [0, 0, 0, 0], n = 0;
        for (var y = r[1]; y < r[1] + r[3]; ++y)
          for (var x = r[0]; x < r[0] + r[2]; ++x) {
            var i = (y * w + x) * 4;
            sum[0] += px[i]; sum[1] += px[i + 1]; sum[2] += px[i + 2]; sum[3] += px[i + 3]; ++n;
          }
        return sum.map(function (s) { return s / Math.max(1, n); });
      });
      var hash = 2166136261, distinct = {}, count = 0;
      for (var i = 0; i < w * h * 4; ++i) hash = Math.imul(hash ^ px[i], 16777619) >>> 0;
      for (var j = 0; j < w * h * 4 && count < 64; j += 4 * 97) {
        var key = px[j] + ',' + px[j + 1] + ',' + px[j + 2];
        if (!distinct[key]) { distinct[key] = true; ++count; }
      }
      return { width: w, height: h, means: means, hash: hash, colours: count };
    },
  };

  if (!_dusk_web_start(canvas.width, canvas.height, mode, seed)) {
    document.getElementById('status').textContent = 'This browser cannot show the game: it has no WebGL.';
    document.getElementById('bar').style.display = 'none';
    return;
  }
  if (params.has('upload_kib')) _dusk_web_set_upload_budget(Number(params.get('upload_kib')) | 0);

  var readyResolve;
  dusk.ready = new Promise(function (resolve) { readyResolve = resolve; });

  // One touch of a set, like the phone: the first finger down is followed until it lifts.
  var activeTouch = null;
  var mouseDown = false;
  // A screen opened before its files came: the game is held (it takes no input) and, once the
  // wait is long enough to notice, covered.
  var held = false, heldSince = 0;
  function hold(on, now) {
    if (on && !held) {
      held = true;
      heldSince = now;
      if (activeTouch !== null || mouseDown) _dusk_web_touch(3, 0, 0, 0);
      activeTouch = null;
      mouseDown = false;
    } else if (!on && held) {
      held = false;
      loading.className = 'gone';
    }
    if (held && now - heldSince >= 200 && loading.className !== 'waiting') {
      document.getElementById('status').textContent = 'Loading…';
      loading.className = 'waiting';
    }
  }
  function toCanvas(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [(clientX - r.left) * canvas.width / r.width, (clientY - r.top) * canvas.height / r.height];
  }
  function gesture() { Module.duskAudio.unlock(); }

  canvas.addEventListener('mousedown', function (e) {
    if (e.button !== 0 || held) return;
    gesture();
    mouseDown = true;
    var p = toCanvas(e.clientX, e.clientY);
    _dusk_web_touch(0, 0, p[0], p[1]);
    e.preventDefault();
  });
  window.addEventListener('mousemove', function (e) {
    if (!mouseDown) return;
    var p = toCanvas(e.clientX, e.clientY);
    _dusk_web_touch(1, 0, p[0], p[1]);
  });
  window.addEventListener('mouseup', function (e) {
    if (!mouseDown || e.button !== 0) return;
    mouseDown = false;
    var p = toCanvas(e.clientX, e.clientY);
    _dusk_web_touch(2, 0, p[0], p[1]);
  });

  function findTouch(list) {
    for (var i = 0; i < list.length; ++i) if (list[i].identifier === activeTouch) return list[i];
    return null;
  }
  // Handled here, so the browser neither scrolls nor sends its mouse events after a touch.
  canvas.addEventListener('touchstart', function (e) {
    e.preventDefault();
    gesture();
    if (activeTouch !== null || held) return;
    var t = e.changedTouches[0];
    activeTouch = t.identifier;
    var p = toCanvas(t.clientX, t.clientY);
    _dusk_web_touch(0, 0, p[0], p[1]);
  }, { passive: false });
  canvas.addEventListener('touchmove', function (e) {
    e.preventDefault();
    var t = findTouch(e.changedTouches);
    if (!t) return;
    var p = toCanvas(t.clientX, t.clientY);
    _dusk_web_touch(1, 0, p[0], p[1]);
  }, { passive: false });
  function touchEnd(phase) {
    return function (e) {
      e.preventDefault();
      var t = findTouch(e.changedTouches);
      if (!t) return;
      activeTouch = null;
      var p = toCanvas(t.clientX, t.clientY);
      _dusk_web_touch(phase, 0, p[0], p[1]);
    };
  }
  canvas.addEventListener('touchend', touchEnd(2), { passive: false });
  canvas.addEventListener('touchcancel', touchEnd(3), { passive: false });

  // Escape and Backspace are the phone's Back key.
  window.addEventListener('keydown', function (e) {
    if (e.key !== 'Escape' && e.key !== 'Backspace') return;
    e.preventDefault();
    if (Module.duskTurn.away() || held) return;  // the paused or held game takes no keys
    gesture();
    if (!e.repeat) _dusk_web_back();
  });

  // A hidden tab, or a phone held upright (turn_overlay.js), is the game in the background: no
  // frames, music paused. A finger still down is cancelled, as the phone does.
  Module.duskTurn.watch(function (away) {
    if (away && activeTouch !== null) {
      activeTouch = null;
      _dusk_web_touch(3, 0, 0, 0);
    }
    _dusk_web_visibility(away ? 1 : 0);
  }, !replay);

  // Without preventDefault the browser would never give the context back.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    _dusk_web_context_lost();
  });
  canvas.addEventListener('webglcontextrestored', function () { _dusk_web_context_restored(); });

  function frame(now) {
    // A game in the background does nothing; behind the turn card the page need not size it.
    if (Module.duskTurn.away()) {
      window.requestAnimationFrame(frame);
      return;
    }
    var t0 = timing ? performance.now() : 0;
    if (fitCanvas()) _dusk_web_resize(canvas.width, canvas.height);
    var drew = _dusk_web_frame(now);
    if (readyResolve) {
      // The cover goes once the first screen is drawn whole; then the other screens' files come.
      if (drew && _dusk_web_images_waiting() === 0) {
        loading.className = 'gone';
        _dusk_web_uncovered();
        readyResolve();
        readyResolve = null;
        Module.duskFiles.fetchRest();
      }
    } else {
      hold(_dusk_web_waiting_for_files() !== 0, now);
    }
    window.requestAnimationFrame(frame);
    if (timing) {
      timing.ms.push(performance.now() - t0);
      timing.openings.push(_dusk_web_openings());
      timing.waiting.push(_dusk_web_images_waiting());
    }
  }
  window.requestAnimationFrame(frame);

  // The first `limit` bytes of a response; the rest is never asked for, so an endless or huge
  // script is not held whole.
  function readAtMost(response, limit) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) { return new Uint8Array(b, 0, Math.min(b.byteLength, limit)); });
    }
    var reader = response.body.getReader(), parts = [], total = 0;
    function take() {
      return reader.read().then(function (r) {
        if (!r.done && total + r.value.length < limit) {
          parts.push(r.value);
          total += r.value.length;
          return take();
        }
        if (!r.done) {
          parts.push(r.value.subarray(0, limit - total));
          total = limit;
          reader.cancel().catch(function () {});
        }
        var bytes = new Uint8Array(total), at = 0;
        parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
        return bytes;
      });
    }
    return take();
  }

  var file = params.get('replay');
  if (file) {
    fetch(file).then(function (r) {
      if (!r.ok) throw new Error('cannot fetch the replay ' + file + ' (' + r.status + ')');
      // Bytes, not text: decoding would turn bytes that are not UTF-8 into other characters.
      // One byte past the parser's cap is enough for it to refuse the script with its message.
      return readAtMost(r, _dusk_web_script_read_limit());
    }).then(dusk.replay)
      .then(function () { console.log('replay: done'); }, function (e) { console.log('replay: ' + e.message); });
  }
};
