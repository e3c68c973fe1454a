// The web build's GLUT, where emscripten's lacks a call the program makes or behaves unlike a
// desktop GLUT. Linked with --js-library; the C++ sources stay as they are.
mergeInto(LibraryManager.library, {
  // A page is shown or hidden with its tab (or its window minimised); GLUT's window status is the
  // same news. As a window system does on mapping a window, the status is told once at once.
  glutWindowStatusFunc: function(func) {
    var tell = function() {
      {{{ makeDynCall('vi', 'func') }}}(document.hidden ? 0 /* GLUT_HIDDEN */
                                                      : 1 /* GLUT_FULLY_RETAINED */);
    };
    document.addEventListener('visibilitychange', tell);
    tell();
  },

  // emscripten's glutIdleFunc starts a new timer chain whenever a handler is set while none is,
  // even when the last timer of the old chain has not yet fired; that old chain then carries on
  // too, and the bodies move at twice the speed. Here one timer at most is waiting.
  $planetsIdle__deps: ['$GLUT', '$safeSetTimeout', '$planetsPicture'],
  $planetsIdle: {
    waiting: false,
    held: false,
    after: function(ms) {
      planetsIdle.waiting = true;
      safeSetTimeout(planetsIdle.tick, ms);
    },
    tick: function() {
      planetsIdle.waiting = false;
      if (!GLUT.idleFunc)
        return; // the handler was taken away: the chain ends here
      if (planetsPicture.underWay) { // the chain goes on once the picture is shown
        planetsIdle.waiting = planetsIdle.held = true;
        return;
      }
      {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
      // 4 ms: what browsers hold a chain of timers to anyway.
      if (!planetsIdle.waiting)
        planetsIdle.after(4);
    },
  },
  // A picture too big for one task is drawn over several (webgl.cpp), and the page answers
  // presses between them. As a desktop GLUT calls the idle handler only once the display handler
  // has returned, the next step waits for the picture to be shown: the bodies do not run on
  // ahead of it, and a press takes effect at the picture under way.
  $planetsPicture: {underWay: false, mayWait: true},
  planetsPictureBegun__deps: ['$planetsPicture'],
  planetsPictureBegun: function() {
    planetsPicture.underWay = true;
  },
  // shown: the picture reached the canvas; not when a newer frame took its place. The count of
  // pictures shown is the page's measure of a picture's time, which is no longer one task's.
  planetsPictureEnded__deps: ['$planetsPicture', '$planetsIdle'],
  planetsPictureEnded: function(shown) {
    if (shown)
      Module['planetsPictures'] = (Module['planetsPictures'] || 0) + 1;
    planetsPicture.underWay = false;
    if (planetsIdle.held) {
      planetsIdle.held = false;
      planetsIdle.after(0);
    }
  },
  planetsPictureMayWait__deps: ['$planetsPicture'],
  planetsPictureMayWait: function() {
    return planetsPicture.mayWait;
  },

  glutIdleFunc__deps: ['$GLUT', '$planetsIdle'],
  glutIdleFunc: function(func) {
    GLUT.idleFunc = func;
    if (func && !planetsIdle.waiting)
      planetsIdle.after(0);
  },

  // A desktop GLUT program lives until its window goes: glutMainLoop does not return.
  // emscripten's returns by unwinding, and the program (built to end on exit) would then end as
  // soon as no timer is waiting, when the motion is stopped. From the display handler on, the
  // window keeps it alive; exit(1) before that, when planets.txt cannot be opened, still ends it.
  glutDisplayFunc__deps: ['$GLUT', '$runtimeKeepalivePush', '$planetsPicture'],
  glutDisplayFunc: function(func) {
    if (!GLUT.displayFunc)
      runtimeKeepalivePush();
    GLUT.displayFunc = func;
    // The picture drawn anew at once, as GLUT draws it, for the page to read back in the same
    // task: a canvas read after the browser has shown it holds nothing (printing).
    Module['planetsRedraw'] = function() {
      planetsPicture.mayWait = false;
      try {
        {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
      } finally {
        planetsPicture.mayWait = true;
      }
    };
  },

  // A new canvas size clears the canvas. A desktop GLUT redraws after every reshape;
  // emscripten's reshapes on Module.setCanvasSize but does not redraw, so a stopped picture
  // would stay black.
  glutReshapeFunc__deps: ['$GLUT', '$Browser', 'glutPostRedisplay'],
  glutReshapeFunc: function(func) {
    if (!GLUT.reshapeFunc)
      Browser.resizeListeners.push(function() {
        _glutPostRedisplay();
      });
    GLUT.reshapeFunc = func;
  },
});
