// The contract between the page and the frame of each run: the names by which they meet on each
// other's window, and what each member does. Both sides take them from here alone. No DOM.

// What the page offers every frame, as the page window's planetsHost: each member a function.
export const hostMembers = Object.freeze([
  // (): the frame's page has come; the box's note of what has loaded makes way for its own.
  'here',
  // (): the bytes of the run's planets.txt, or null for a run without one.
  'planetsTxt',
  // (listener): a promise of planets.wasm's bytes; listener(bytes) hears how many bytes of the
  // program's two files have come, while they come.
  'program',
  // (text): a line the program wrote to standard output.
  'out',
  // (text): a line the program wrote to standard error.
  'err',
  // (moving): the program runs and takes presses; moving is false when it starts stopped, as
  // the device asks for less motion.
  'started',
  // (moving): a press has set the bodies moving, or stopped them.
  'moving',
  // (status): the program ended by exit, with that status.
  'exited',
  // (what): the program stopped on a fault, in emscripten's words.
  'aborted',
  // (what): the program stopped on a fault as it started, before its first picture, in the
  // browser's words; the frame offers to try again.
  'faultedAtStart',
  // (transfer): a file was dropped on the picture; transfer is the drop's DataTransfer.
  'dropped',
  // (on): a drag is over the picture, or has left it.
  'dragging',
  // (on): the frame has taken the keyboard's focus, or lost it.
  'focused',
  // (): the program's files did not come, or were not the program; the frame offers to try
  // again, and the page asks for them anew at the next run.
  'cannotLoad',
  // (): the browser gives the frame no WebGL: nothing can be drawn.
  'noWebGL',
  // (): the visitor asked the frame to try again: the page starts the run anew.
  'retry',
]);

// The page's side: host must have every member above, and nothing else, so that a member renamed
// on one side alone fails as the page opens, not when a frame first calls it.
export function offerHost(host, page = globalThis) {
  const missing = hostMembers.filter((name) => typeof host[name] !== 'function');
  const unknown = Object.keys(host).filter((name) => !hostMembers.includes(name));
  if (missing.length || unknown.length)
    throw new Error('the frame\'s host is not the contract\'s: missing ' + missing.join(', ') +
                    '; unknown ' + unknown.join(', '));
  page.planetsHost = host;
}

// The frame's side: the page's host, from the window that holds the frame.
export function hostOf(frame = globalThis) {
  const host = frame.parent.planetsHost;
  if (!host)
    throw new Error('this frame is not in the planets page');
  return host;
}

// The frame offers the page its mouse: press(button) presses and lets go that button of the
// program's (0 left, 2 right), as the mouse does. The page's Run and Stop press through it.
export function offerPress(press, frame = globalThis) {
  frame.planetsPress = press;
}

// The page's side of it: a frame whose program has not come yet takes no press.
export function pressIn(frame, button) {
  frame?.planetsPress?.(button);
}

// The frame offers the page its picture: picture() draws it anew and gives the canvas, to be
// read back at once, in the same task (a WebGL canvas holds nothing once the browser has shown
// it). The page prints from it.
export function offerPicture(picture, frame = globalThis) {
  frame.planetsPicture = picture;
}

// The page's side of it: null from a frame whose program has not drawn yet.
export function pictureIn(frame) {
  return frame?.planetsPicture?.() ?? null;
}

// index.html's first script, which runs before any module can, leaves two on the page's window:
// planetsProgram(listener), the program's code as the host's program member gives it, with
// planetsProgram.forget() to ask for it anew at the next run; and planetsSample, the promise of
// the first fetch of the sample planets.txt.
export function programCode(page = globalThis) {
  return page.planetsProgram;
}

// The sample's early fetch, once: the page's later fetches are its own. null once taken.
export function takeEarlySample(page = globalThis) {
  const sample = page.planetsSample ?? null;
  page.planetsSample = null;
  return sample;
}
