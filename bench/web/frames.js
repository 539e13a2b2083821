// What the two frame pages share (quads.html: the game's renderer; pixi.html: pixi.js): the
// captured frame (bench/web_quads_export.cpp writes it beside the pages) and the timing of
// each animation frame's callback, which is the page's main-thread time for that frame.
window.benchFrames = {
  // { width, height, textures: [{ width, height, rgba }], quads: [[22 numbers], ...] }
  load: async function () {
    const frame = await (await fetch('quads.json')).json();
    for (const t of frame.textures) t.rgba = new Uint8Array(await (await fetch(t.file)).arrayBuffer());
    return frame;
  },
  // Calls draw() from every animation frame; take(n) resolves with the next n frames' times
  // (ms), after `warm` frames that are not kept.
  run: function (draw) {
    let wanted = 0, warm = 0, times = [], done = null;
    function frame() {
      const t0 = performance.now();
      draw();
      window.requestAnimationFrame(frame);
      const spent = performance.now() - t0;
      if (wanted > 0) {
        if (warm > 0) --warm;
        else if (times.push(spent) === wanted) {
          wanted = 0;
          done(times);
        }
      }
    }
    window.requestAnimationFrame(frame);
    return {
      take: (n, skip = 60) => new Promise((resolve) => {
        times = [];
        wanted = n;
        warm = skip;
        done = resolve;
      }),
    };
  },
};
