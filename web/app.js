// The page around the game: hands the game its canvas, forwards the phone's habits (the back
// gesture, switching apps, turning the phone, the notch) to it, and asks for full screen and
// landscape on the first tap. The game itself lives in lumendrift.js.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const note = document.getElementById('loading-note');
  const portrait = window.matchMedia('(orientation: portrait)');
  // What the test and a curious player can read: when the first frame was drawn.
  const page = (window.ldPage = { firstFrameAt: 0, failed: '', fullscreen: '' });

  function fail(text) {
    if (page.failed) return;
    page.failed = text;
    document.body.classList.add('failed');
    note.textContent = 'Lumen Drift could not start: ' + text;
  }

  const game = (name) => (page.ready && typeof window.Module[name] === 'function' ? window.Module[name] : null);

  window.Module = {
    canvas: canvas,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    ldFirstFrame: (ms) => {
      page.firstFrameAt = ms;
      page.ready = true;
      document.body.classList.add('ready');
      sendSafeArea();
      sendVisibility();
    },
    onAbort: (what) => fail(String(what || 'stopped')),
    // The player chose Quit: an installed app closes; a browser tab cannot close itself, so it
    // shows a way back in instead of a frozen frame.
    ldEnded: (quit) => {
      if (!quit) {
        fail('the game could not start');
        return;
      }
      document.body.classList.add('quit');
      window.close();
    },
  };
  document.getElementById('again').addEventListener('click', () => location.reload());
  const script = document.querySelector('script[src="lumendrift.js"]');
  if (script) script.addEventListener('error', () => fail('the game file did not load'));
  if (!window.WebAssembly) fail('this browser has no WebAssembly');

  // --- the notch: the game keeps its buttons clear of the insets -------------------------
  const probe = document.getElementById('safe-probe');
  function sendSafeArea() {
    const f = game('ld_set_safe_area');
    if (!f) return;
    const s = getComputedStyle(probe);
    const px = (v) => parseFloat(v) || 0;
    f(px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom));
  }
  window.addEventListener('resize', sendSafeArea);

  // --- switching apps, locking the phone, turning it upright: all pause like focus loss ---
  let shown = -1;
  function sendVisibility() {
    const f = game('ld_visibility');
    if (!f) return;
    const now = document.visibilityState === 'visible' && !portrait.matches ? 1 : 0;
    if (now === shown) return;
    shown = now;
    f(now);
  }
  document.addEventListener('visibilitychange', sendVisibility);
  window.addEventListener('pagehide', sendVisibility);
  window.addEventListener('pageshow', sendVisibility);
  portrait.addEventListener('change', () => {
    sendVisibility();
    sendSafeArea();
  });

  // --- the back gesture is the game's back key, never a way off the page mid-run ----------
  // The guard entry is pushed again after each use; browsers skip entries pushed without a
  // user gesture when going back, so every tap re-arms it too.
  const GUARD = 'lumendrift';
  function armBack() {
    if (!history.state || history.state.ld !== GUARD) history.pushState({ ld: GUARD }, '');
  }
  window.addEventListener('popstate', () => {
    const f = game('ld_back');
    if (f) f();
    armBack();
  });
  armBack();

  // --- the first tap asks for full screen and landscape ------------------------------------
  let askedFullscreen = false;
  function lockLandscape() {
    const o = screen.orientation;
    if (o && o.lock) o.lock('landscape').catch(() => {});
  }
  function askFullscreen() {
    if (askedFullscreen) return;
    askedFullscreen = true;
    const standalone = window.matchMedia('(display-mode: fullscreen)').matches;
    const el = document.documentElement;
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (standalone || document.fullscreenElement || !request) {
      page.fullscreen = 'already';
      lockLandscape();
      return;
    }
    // Browsers refuse the lock outside full screen, so it follows the full screen's grant.
    page.fullscreen = 'asked';
    Promise.resolve(request.call(el, { navigationUI: 'hide' })).then(
      () => {
        page.fullscreen = 'granted';
        lockLandscape();
      },
      () => (page.fullscreen = 'refused'),
    );
  }
  // A touch grants a gesture on its release (a mouse on its press): ask there, where it counts.
  window.addEventListener('pointerup', (e) => {
    armBack();
    if (e.pointerType !== 'mouse') askFullscreen();
  });
  window.addEventListener('keydown', armBack);

  // --- offline after the first visit ------------------------------------------------------
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker
        .register('sw.js')
        .catch((e) => console.warn('Lumen Drift: offline play unavailable (' + e.message + ')'));
    });
  }
})();
