// The browser side of platform/web/: the page's calls on Module by their plain names
// (web/README-interface.md), and the helpers the C++ side calls through Module.ldWeb.
// Before the game runs they answer nothing (0, or an error line for ld_script).
(function() {
  var wrap = function(name, ret, args, before) {
    var fn = null;
    Module[name] = function() {
      if (!Module['calledRun']) return before;
      fn = fn || Module.cwrap(name, ret, args);
      return fn.apply(null, arguments);
    };
  };
  wrap('ld_ready', 'number', [], 0);
  wrap('ld_back', null, [], undefined);
  wrap('ld_visibility', null, ['number'], undefined);
  wrap('ld_set_safe_area', null, ['number', 'number', 'number', 'number'], undefined);
  wrap('ld_script', 'string', ['string'], '{"error":"the game has not started"}\n');
  wrap('ld_frame_stats', 'string', [], '{"frames":0}');
  wrap('ld_frame_stats_reset', null, [], undefined);
})();

Module.ldWeb = {
  // The data folder lives in IndexedDB: read it, then start the game whatever happened.
  mountStore: function(dir) {
    var go = function() { Module._ld_web_start(); };
    try { FS.mkdir(dir); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, dir);
      FS.syncfs(true, function(err) {
        if (err) console.warn('settings: the stored settings cannot be read (' + err + '); using defaults');
        go();
      });
    } catch (e) {
      console.warn('settings: no persistent storage in this browser (' + e + '); settings last this visit only');
      go();
    }
  },

  // Copies the data folder to IndexedDB; writes during a copy are folded into one more copy.
  busy: false,
  again: false,
  syncStore: function() {
    var w = Module.ldWeb;
    if (w.busy) { w.again = true; return; }
    w.busy = true;
    FS.syncfs(false, function(err) {
      w.busy = false;
      if (err) console.warn('settings: the browser did not keep them (' + err + ')');
      if (w.again) { w.again = false; w.syncStore(); }
    });
  },

  // Browsers start sound only after a gesture: the first touch, click or key wakes it.
  wakeAudio: function() {
    var kinds = ['pointerdown', 'touchend', 'keydown', 'click'];
    var wake = function() {
      var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
      if (!ctx) return;
      if (ctx.state === 'suspended') ctx.resume();
      kinds.forEach(function(k) { document.removeEventListener(k, wake, true); });
    };
    kinds.forEach(function(k) { document.addEventListener(k, wake, true); });
  },

  // The phone's share sheet; without one, or when it is refused, the clipboard. The answer
  // reaches the game later: 0 shared (or the sheet closed by the player), 1 copied, 2 neither.
  share: function(title, text) {
    var done = function(code) { Module._ld_web_share_result(code); };
    // The old copy command needs no permission; the clipboard API may ask for one and refuse.
    var copyByCommand = function() {
      var before = document.activeElement;
      var area = document.createElement('textarea');
      area.value = text;
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) {}
      document.body.removeChild(area);
      if (before && before.focus) before.focus();
      return ok;
    };
    var copy = function() {
      if (copyByCommand()) { done(1); return; }
      if (!navigator.clipboard || !navigator.clipboard.writeText) { done(2); return; }
      navigator.clipboard.writeText(text).then(function() { done(1); }, function() { done(2); });
    };
    if (!navigator.share) { copy(); return; }
    navigator.share({title: title, text: text}).then(function() { done(0); }, function(e) {
      if (e && e.name === 'AbortError') done(0); else copy();
    });
  },

  openUrl: function(url) { window.open(url, '_blank', 'noopener'); },

  // A phone may take the GPU back from a page in the background. Nothing drawn survives that,
  // and the settings were written when the page was hidden: the page starts again once the
  // browser gives the drawing context back.
  watchContext: function(canvas) {
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      Module._ld_web_context_lost();
      console.warn('the drawing context was lost; the game starts again when it comes back');
    }, false);
    canvas.addEventListener('webglcontextrestored', function() { location.reload(); }, false);
  },

  firstFrame: function() { if (Module.ldFirstFrame) Module.ldFirstFrame(performance.now()); },

  // The game has stopped: 1 when the player quit, 0 when it could not start.
  ended: function(quit) { if (Module.ldEnded) Module.ldEnded(quit); },
};
