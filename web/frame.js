// One run of the program, in a frame of its own: GLUT cannot start over, so the page starts a
// new frame for every planets.txt. The frame's size is the window's. program.html's script.

import {hostOf, offerPicture} from './contract.js';
import {frameInput} from './frame_input.js';
import {frameLoad} from './frame_load.js';
import {followPixelRatio} from './pixel_ratio.js';

const host = hostOf();
host.here();
const canvas = document.getElementById('canvas');
const note = document.getElementById('note');
const input = frameInput({canvas, host});
const load = frameLoad({note, host, faulted: (what) => {
  end();
  host.faultedAtStart(what);
}});

// The window's size in device pixels, as a desktop GLUT tells it, so that a screen of two or
// three device pixels to a CSS pixel gets a picture as sharp as its pixels.
function fitCanvas() {
  Module.setCanvasSize(Math.round(innerWidth * devicePixelRatio),
                       Math.round(innerHeight * devicePixelRatio));
}

let ended = false;
function end() {
  note.textContent = '';
  input.ended();
  ended = true;
}

// emscripten's program (planets.js) takes its settings from the window's Module.
const Module = {
  canvas,
  arguments: [],
  instantiateWasm: load.instantiate,
  preRun: [() => {
    const bytes = host.planetsTxt();
    if (bytes)
      Module.FS_createDataFile('/', 'planets.txt', bytes, true, false);
  }],
  // The program asked for 250 by 250; the frame may have been made larger before it started.
  // Run after main even when main has ended the program, by exit(1).
  postRun: [() => {
    if (ended)
      return;
    note.textContent = '';
    fitCanvas();
    addEventListener('resize', fitCanvas);
    followPixelRatio(fitCanvas);
    input.started();
    offerPicture(() => {
      Module.planetsRedraw();
      return canvas;
    });
    // A visitor who asks for less motion gets the first picture still: stopped before the
    // program's first step, which comes in a later task.
    const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
    if (still)
      input.press(2);
    host.started(!still);
  }],
  print: host.out,
  printErr: host.err,
  onExit: (status) => {
    end();
    host.exited(status);
  },
  onAbort: (what) => {
    end();
    host.aborted(what);
  },
};
window.Module = Module;

load.start();
