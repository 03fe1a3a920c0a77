// The browser backend's page-level state, which the platform polls once a frame:
//   sound: the audio context SDL makes is resumed on the gestures browsers accept
//     (a tap's end, a click, a key), on every one until it runs, since a browser may
//     refuse a resume or suspend it again later; it is suspended while the page is
//     hidden and resumed when it shows.
//   pause: hiding the page pauses the game; it stays paused once shown, until the
//     player touches again (the page's pause screen takes that touch, so it never
//     reaches the game as a press).
//   graphics: a lost WebGL context is kept restorable; until it is back the game is
//     paused; once back, the platform re-creates every GL resource.
// The page hears of these through optional hooks: Module.onGameStarted() (the frame
// loop is about to start), Module.onFirstFrame(), Module.onPaused(paused),
// Module.onGraphics('lost' | 'restored'), Module.onGameEnded(code).
mergeInto(LibraryManager.library, {
  $SkybeamBrowser: {
    paused: false,
    lost: false,
    restored: false,
    audioLogged: '',
    audio: function () {
      var sdl = Module['SDL2'];  // where SDL's browser audio keeps its context
      return sdl && sdl.audioContext ? sdl.audioContext : null;
    },
    say: function (hook, value) {
      if (typeof Module[hook] === 'function') {
        try { Module[hook](value); } catch (e) { err(hook + ': ' + e); }
      }
    },
    // One line each time the sound's state changes, for whoever watches the console.
    noteAudio: function () {
      var ctx = SkybeamBrowser.audio();
      var state = ctx ? ctx.state : 'none';
      if (state !== SkybeamBrowser.audioLogged) {
        SkybeamBrowser.audioLogged = state;
        console.info('skybeam: audio ' + state);
      }
    },
    resumeAudio: function () {
      var ctx = SkybeamBrowser.audio();
      if (!ctx || ctx.state === 'running' || document.hidden) return;
      ctx.resume().then(SkybeamBrowser.noteAudio, function () { /* the next gesture tries again */ });
    },
    gesture: function () {
      SkybeamBrowser.resumeAudio();
      if (SkybeamBrowser.paused && !document.hidden) {
        SkybeamBrowser.paused = false;
        SkybeamBrowser.say('onPaused', false);
      }
    },
    visibility: function () {
      var ctx = SkybeamBrowser.audio();
      if (document.hidden) {
        if (!SkybeamBrowser.paused) {
          SkybeamBrowser.paused = true;
          SkybeamBrowser.say('onPaused', true);
        }
        if (ctx && ctx.state === 'running') ctx.suspend().then(SkybeamBrowser.noteAudio, function () {});
      } else {
        SkybeamBrowser.resumeAudio();
      }
    },
    install: function () {
      // Capturing on the window sees every gesture first, whatever element it lands on.
      ['pointerup', 'touchend', 'click', 'keydown', 'mousedown'].forEach(function (type) {
        window.addEventListener(type, SkybeamBrowser.gesture, { capture: true, passive: true });
      });
      document.addEventListener('visibilitychange', SkybeamBrowser.visibility);
      var canvas = Module['canvas'];
      if (canvas) {
        canvas.addEventListener('webglcontextlost', function (e) {
          e.preventDefault();  // without this the context never comes back
          SkybeamBrowser.lost = true;
          SkybeamBrowser.restored = false;
          SkybeamBrowser.say('onGraphics', 'lost');
        }, false);
        canvas.addEventListener('webglcontextrestored', function () {
          SkybeamBrowser.lost = false;
          SkybeamBrowser.restored = true;
          SkybeamBrowser.say('onGraphics', 'restored');
        }, false);
      }
    },
  },

  skybeam_browser_install__deps: ['$SkybeamBrowser'],
  skybeam_browser_install: function () {
    SkybeamBrowser.install();
    SkybeamBrowser.say('onGameStarted');
  },

  // Bits: 1 paused, 2 graphics lost, 4 graphics restored since the last call.
  skybeam_browser_state__deps: ['$SkybeamBrowser'],
  skybeam_browser_state: function () {
    SkybeamBrowser.noteAudio();
    var bits = (SkybeamBrowser.paused ? 1 : 0) | (SkybeamBrowser.lost ? 2 : 0) | (SkybeamBrowser.restored ? 4 : 0);
    SkybeamBrowser.restored = false;
    return bits;
  },

  skybeam_browser_first_frame__deps: ['$SkybeamBrowser'],
  skybeam_browser_first_frame: function () { SkybeamBrowser.say('onFirstFrame'); },

  skybeam_browser_ended__deps: ['$SkybeamBrowser'],
  skybeam_browser_ended: function (code) { SkybeamBrowser.say('onGameEnded', code); },
});
