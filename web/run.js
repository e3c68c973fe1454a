// The run: one program at a time, in a frame of its own, a new one for every system the visitor
// brings, and what the run writes and how it ends, told in the status line. The run's state lives
// here alone; the frame asks the page through the host (contract.js).

import {offerHost, pressIn, programCode} from './contract.js';
import {holdsNothing} from './files.js';
import {keepOffline} from './offline.js';

// Opened from disk, the page cannot load its program: browsers let a page fetch files only from
// where it is served. index.html says so in the box, and at every attempt to run, in a browser
// that loads this module from disk at all; here nothing then runs.
export const servedFromDisk = location.protocol === 'file:';

// box: the picture's box, with boxNote, its note on what has come; output: output.js's lines;
// status: status.js's line; textBox: text_box.js's box, whose line a warning may name; buttons:
// Run, Stop and Full screen. The frame's drops go to dropped(transfer) and dragging(on);
// started() hears each new run.
export function programRuns({box, boxNote, output, status, textBox, buttons, dropped, dragging,
                             started}) {
  const current = {
    planetsTxt: null, // the bytes of the run's planets.txt; null: the run has none
    text: null, // the text box's text that the run reads, when the box shows it
    what: '', // how the page names the run's system
  };

  // A new frame, not a reload of the old one: the old run's timers and listeners go with it.
  // again: the run is the last one anew, after a fault as it started.
  function start(bytes, what, shownText, again = false) {
    current.again = again;
    current.planetsTxt = bytes;
    current.text = shownText;
    current.what = what;
    output.clear();
    started();
    if (servedFromDisk)
      return;
    status.tell('Loading: ' + what + '.');
    const frame = document.createElement('iframe');
    frame.title = 'planets';
    frame.src = 'program.html';
    // The box's note on what has come stays over the frame until the frame's own can show: on a
    // slow link the frame's page comes after the program's bytes have begun to.
    box.replaceChildren(frame, boxNote);
    box.classList.remove('focused'); // the old frame, gone, tells no blur
    if (bytes && holdsNothing(bytes))
      output.show('It holds no bodies: only the belt is drawn.', 'page');
  }

  function aborted(what) {
    output.show('The program stopped: ' + what, 'page');
    status.tell('Nothing runs: the program stopped.');
  }

  offerHost({
    here: () => boxNote.remove(),
    planetsTxt: () => current.planetsTxt,
    program: (listener) => programCode()(listener),
    out: (text) => output.show(text, 'stdout'),
    // The line a warning names is the box's line while the box shows the run's text.
    err: (text) => output.warn(text, current.text === textBox.value() ? textBox.selectLine : null),
    started: (moving) => {
      status.motion(current.what, moving, !moving);
      keepOffline();
    },
    moving: (moving) => status.motion(current.what, moving),
    exited: (code) => {
      output.show('The program ended with status ' + code + '.', 'page');
      status.tell('Nothing runs: the program ended with status ' + code + '.');
    },
    aborted,
    // Some faults as the program starts are the browser's of the moment (WebKitGTK's
    // WebAssembly traps at times in the reading of a long planets.txt): the first is tried again
    // at once, and a second is told, with the frame's Try again.
    faultedAtStart: (what) => {
      if (current.again)
        aborted(what);
      else
        start(current.planetsTxt, current.what, current.text, true);
    },
    dropped,
    dragging,
    focused: (on) => box.classList.toggle('focused', on),
    // What came, if anything, is not the program: the next run, or a try again, asks anew.
    cannotLoad: () => {
      programCode().forget();
      status.tell('Nothing runs: the program could not be loaded.');
    },
    noWebGL: () => status.tell('Nothing runs: this browser gives the page no WebGL.'),
    retry: () => start(current.planetsTxt, current.what, current.text),
  });

  // The picture's buttons: the program's own, and full screen.
  const frame = () => box.querySelector('iframe');
  buttons.run.addEventListener('click', () => pressIn(frame()?.contentWindow, 0));
  buttons.stop.addEventListener('click', () => pressIn(frame()?.contentWindow, 2));
  // The frame across the screen: it tells the program its new size, as a window does, and Esc
  // brings it back. The focus goes with it, for the picture's keys.
  // Not offered where the page may not have it: in a frame that does not allow it, or a
  // browser that gives it to video alone.
  buttons.fullscreen.hidden = !document.fullscreenEnabled;
  buttons.fullscreen.addEventListener('click', () => {
    const shown = frame();
    shown?.requestFullscreen().then(() => shown.focus(), () => {});
  });

  // Whether a system has been started since the page opened.
  return {start, hasRun: () => current.what !== ''};
}
