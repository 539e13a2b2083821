// When the game goes to the background and comes back. A hidden page is one reason; a phone
// held upright is the other: the game is drawn for a landscape screen, and a page in a browser
// tab may not lock the orientation (only an installed one, through its manifest, can), so an
// upright phone would squash the picture. There the game is paused, as the phone's own host
// pauses it, behind a card asking to turn the phone; turning it back resumes the game where it
// stood.
//
// Only phones (a touch screen as the main pointer) are asked: a desktop window may be any shape.

// The script also runs in the image decoder's worker, which has no window: nothing to watch there.
Module.duskTurn = typeof window === 'undefined' ? null : (function () {
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var card = null;
  var away = null;  // what the game was last told; null before the first report
  var listener = null;
  var watchUpright = false;

  function makeCard() {
    var style = document.createElement('style');
    style.textContent =
      '#turn { position: fixed; inset: 0; z-index: 10; display: none; flex-direction: column;' +
      ' align-items: center; justify-content: center; gap: 22px; background: #0b0a10;' +
      ' color: #d8c8a8; font: 20px sans-serif; text-align: center; touch-action: none; }' +
      '#turn.shown { display: flex; }' +
      '#turn .phone { width: 54px; height: 92px; border: 4px solid #d8c8a8; border-radius: 10px;' +
      ' animation: dusk-turn 2.4s ease-in-out infinite; }' +
      '#turn .title { text-transform: uppercase; letter-spacing: 0.12em; }' +
      '#turn .note { font-size: 14px; opacity: 0.8; }' +
      '@keyframes dusk-turn { 0%, 25% { transform: rotate(0deg); } 55%, 100% { transform: rotate(-90deg); } }';
    document.head.appendChild(style);
    card = document.createElement('div');
    card.id = 'turn';
    card.innerHTML = '<div class="phone"></div><div class="title">turn your phone</div>' +
                     '<div class="note">Dusk Ledger plays in landscape. The game waits where you left it.</div>';
    // The card takes the touches meant for the paused game, and keeps the page from scrolling.
    card.addEventListener('touchstart', function (e) { e.preventDefault(); }, { passive: false });
    document.body.appendChild(card);
  }

  function isUpright() { return watchUpright && upright.matches; }

  function update() {
    var turned = isUpright();
    if (card) card.className = turned ? 'shown' : '';
    var now = document.hidden || turned;
    if (now === away) return;
    away = now;
    if (listener) listener(now);
  }

  return {
    // Calls `onAway(true)` when the game should go to the background and `onAway(false)` when
    // it should come back, once per change. `askToTurn`: pause an upright phone behind the card
    // (a replay page's life cycle is its script's, so it does not ask).
    watch: function (onAway, askToTurn) {
      listener = onAway;
      watchUpright = !!askToTurn;
      if (watchUpright) {
        makeCard();
        if (upright.addEventListener) upright.addEventListener('change', update);
        else upright.addListener(update);
        window.addEventListener('resize', update);
        window.addEventListener('orientationchange', update);
      }
      document.addEventListener('visibilitychange', update);
      away = false;  // the game starts in the foreground
      update();
    },
    away: function () { return away === true; },
    upright: isUpright,
  };
})();
