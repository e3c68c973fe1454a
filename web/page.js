// The page around the program: a new run of it for every system the visitor brings, typed in
// the text box, opened from a link, picked or dropped, and what each run writes and how it ends.
// Everything here touches the page; what can be worked out without it is in the modules below.

import {holdsNothing, sizeInWords, textOfFile, whyNotShown} from './files.js';
import {startingSide} from './layout.js';
import {lineRange} from './lines.js';
import {linkKey, linkOf, linkWarning, textOfLink} from './link.js';
import {onWholePixels} from './pixels.js';
import {runRequests} from './runs.js';

const box = document.getElementById('box');
const output = document.getElementById('output');
const textBox = document.getElementById('text');
const picker = document.getElementById('pick');
const running = document.getElementById('running');
const ask = document.getElementById('ask');
const boxNote = document.getElementById('box-note');
const runButton = document.getElementById('run');
const stopButton = document.getElementById('stop');

// The picture follows the text this long after the last key.
const typingPauseMs = 600;

const encoder = new TextEncoder();

function show(text, kind) {
  const line = document.createElement('span');
  line.className = kind;
  line.textContent = text + '\n';
  output.append(line);
  return line;
}

// ---- the runs

let planetsTxt = null; // the bytes of the run's planets.txt; null: the run has none
let runText = null; // the text box's text that the run reads, when the box shows it
let runWhat = ''; // how the page names the run's system

// The status line, which a screen reader reads out as it changes, and Run and Stop pressed as
// the bodies move or stand. moving: true, false, or null while nothing moves them.
function tell(words, moving = null) {
  running.textContent = words;
  runButton.setAttribute('aria-pressed', String(moving === true));
  stopButton.setAttribute('aria-pressed', String(moving === false));
}

function tellMotion(moving, stillAtStart = false) {
  if (moving)
    tell('Moving: ' + runWhat + '.', true);
  else if (stillAtStart)
    tell('Stopped, as this device asks for less motion: ' + runWhat + '. Run sets it moving.',
         false);
  else
    tell('Stopped: ' + runWhat + '. Run sets it moving.', false);
}

// What the program's frame asks of the page.
window.planetsHost = {
  here: () => boxNote.remove(),
  planetsTxt: () => planetsTxt,
  program: (listener) => window.planetsProgram(listener), // index.html's
  out: (text) => show(text, 'stdout'),
  err: (text) => showWarning(text),
  started: (moving) => {
    tellMotion(moving, !moving);
    keepOffline();
  },
  moving: (moving) => tellMotion(moving),
  exited: (status) => {
    show('The program ended with status ' + status + '.', 'page');
    tell('Nothing runs: the program ended with status ' + status + '.');
  },
  aborted: (what) => {
    show('The program stopped: ' + what, 'page');
    tell('Nothing runs: the program stopped.');
  },
  dropped: (transfer) => dropped(transfer),
  dragging: (on) => document.body.classList.toggle('dropping', on),
  focused: (on) => box.classList.toggle('focused', on),
  cannotLoad: () => tell('Nothing runs: the program could not be loaded.'),
  noWebGL: () => tell('Nothing runs: this browser gives the page no WebGL.'),
  retry: () => {
    window.planetsProgram.forget();
    run(planetsTxt, runWhat, runText);
  },
};

// Once a system has run, the page's folder is kept by the service worker, for visits with no
// network; not before, so that a first visit on a slow link spends it on the picture.
function keepOffline() {
  if ('serviceWorker' in navigator && !keepOffline.asked) {
    keepOffline.asked = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}

// Opened from disk, the page cannot load its program: browsers let a page fetch files only from
// where it is served. index.html says so in the box, and at every attempt to run, in a browser
// that loads this module from disk at all; here nothing then runs.
const servedFromDisk = location.protocol === 'file:';

// A new frame, not a reload of the old one: the old run's timers and listeners go with it.
// what names the system for the visitor.
function run(bytes, what, shownText) {
  planetsTxt = bytes;
  runText = shownText;
  runWhat = what;
  output.textContent = '';
  warnOfLink();
  if (servedFromDisk)
    return;
  tell('Loading: ' + what + '.');
  const frame = document.createElement('iframe');
  frame.title = 'planets';
  frame.src = 'program.html';
  // The box's note on what has come stays over the frame until the frame's own can show: on a
  // slow link the frame's page comes after the program's bytes have begun to.
  box.replaceChildren(frame, boxNote);
  box.classList.remove('focused'); // the old frame, gone, tells no blur
  if (bytes && holdsNothing(bytes))
    show('It holds no bodies: only the belt is drawn.', 'page');
}

// The question before a system whose pictures would be slow; one at a time, withdrawn by any
// newer system.
let settleQuestion = null;
const question = {
  ask(name, cost) {
    document.getElementById('ask-text').textContent =
        name + ' holds up to ' + cost.bodies.toLocaleString('en') + ' bodies. Each picture of ' +
        'them would take about ' + (cost.ms / 1000).toFixed(1) + ' s on a computer without a ' +
        'graphics card, and the page could not answer while it is drawn.';
    ask.hidden = false;
    document.getElementById('ask-keep').focus();
    return new Promise((resolve) => {
      settleQuestion = (yes) => {
        settleQuestion = null;
        ask.hidden = true;
        resolve(yes);
      };
    });
  },
  withdraw() {
    if (settleQuestion)
      settleQuestion(false);
  },
};
document.getElementById('ask-run').addEventListener('click', () => settleQuestion?.(true));
document.getElementById('ask-keep').addEventListener('click', () => settleQuestion?.(false));

const requests = runRequests({question, typingPauseMs});

// ---- the picture's buttons: the program's own, and full screen

const programFrame = () => box.querySelector('iframe');

function pressProgramButton(button) {
  const frame = programFrame();
  if (frame && frame.contentWindow.planetsPress)
    frame.contentWindow.planetsPress(button);
}
runButton.addEventListener('click', () => pressProgramButton(0));
stopButton.addEventListener('click', () => pressProgramButton(2));
// The frame across the screen: it tells the program its new size, as a window does, and Esc
// brings it back. The focus goes with it, for the picture's keys.
document.getElementById('fullscreen').addEventListener('click', () => {
  const frame = programFrame();
  if (frame)
    frame.requestFullscreen().then(() => frame.focus(), () => {});
});

// The picture on whole device pixels: a canvas that starts between two is drawn by some engines
// into one pixel fewer, squeezed, or resampled. The box is moved on, whenever the layout changes.
function snapToDevicePixels() {
  box.style.marginLeft = box.style.marginTop = '0px';
  const at = box.getBoundingClientRect();
  const shift = (v) => onWholePixels(v, devicePixelRatio) - v;
  box.style.marginLeft = shift(at.left + scrollX) + 'px';
  box.style.marginTop = shift(at.top + scrollY) + 'px';
}
// The box's size as the page sets it, until the visitor drags its corner.
let fittedSide = null;

// The box as large as the screen holds: at the start, and as the window's size or the phone's
// way up changes, until the visitor sizes it by hand. Not in full screen, where the window is
// the screen's for the while.
function fitBox() {
  if (document.fullscreenElement)
    return;
  if (fittedSide !== null && box.style.width !== fittedSide)
    return; // dragged
  const stage = getComputedStyle(document.getElementById('stage'));
  const boxStyle = getComputedStyle(box);
  const across = (style, ...sides) => sides.reduce((sum, side) => sum + parseFloat(style[side]), 0);
  const chrome = Math.max(
      across(boxStyle, 'borderLeftWidth', 'paddingLeft', 'paddingRight', 'borderRightWidth'),
      across(boxStyle, 'borderTopWidth', 'paddingTop', 'paddingBottom', 'borderBottomWidth'));
  const controls = document.getElementById('controls');
  const under = controls.getBoundingClientRect().height + across(
      getComputedStyle(controls), 'marginTop', 'marginBottom') +
      parseFloat(getComputedStyle(document.body).marginBottom);
  const {side} = startingSide({
    width: document.getElementById('stage').clientWidth,
    height: innerHeight - (box.getBoundingClientRect().top + scrollY) - under,
    chrome,
    gap: parseFloat(stage.columnGap),
    textWidth: parseFloat(getComputedStyle(document.getElementById('side')).flexBasis),
  });
  fittedSide = box.style.width = box.style.height = side + 'px';
}
// Fitted once the window has settled: leaving full screen, WebKitGTK tells a resize while the
// window still has the screen's size.
let settling = 0;
const refitBox = () => {
  clearTimeout(settling);
  settling = setTimeout(fitBox, 150);
};
addEventListener('resize', refitBox);
document.addEventListener('fullscreenchange', refitBox);
fitBox();

// A window moved to a denser screen changes its pixel ratio with no resize.
function followPixelRatio() {
  matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => {
    snapToDevicePixels();
    followPixelRatio();
  }, {once: true});
}

// Attention: moved now, before any program can start, and not first by the observer. WebKitGTK
// delivers the observer's first call with its first rendering update, at times after the
// program has set up its picture; a picture set up while the box stood between two pixels
// stays a row short in WebKitGTK 2.54 once the box is moved.
snapToDevicePixels();
new ResizeObserver(snapToDevicePixels).observe(document.body);
addEventListener('resize', snapToDevicePixels);
followPixelRatio();

// ---- the text box

let boxBytes = null; // the bytes that the box stands for when they are not its text's
const typingPlaceholder = textBox.placeholder;

// The box shows text, or is emptied for a file that it cannot show, with a word on why.
function fillBox(text, bytes, placeholder = typingPlaceholder) {
  textBox.value = text;
  textBox.placeholder = placeholder;
  boxBytes = bytes;
}

function textRequest() {
  const text = textBox.value;
  return {
    bytes: encoder.encode(text),
    name: 'The text',
    start: (bytes, isNewest) => {
      run(bytes, 'the text in the box', text);
      share(text, isNewest);
    },
  };
}

textBox.addEventListener('input', () => {
  boxBytes = null;
  textBox.placeholder = typingPlaceholder;
  requests.typed(textRequest);
});
textBox.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    requests.request(textRequest());
  }
});

// A warning names a line of planets.txt, which is the box's line when the box shows the text:
// the line number takes the visitor there.
function showWarning(text) {
  const line = show(text, 'stderr');
  const at = /^planets\.txt:(\d+):/.exec(text);
  if (!at || runText !== textBox.value)
    return;
  const link = document.createElement('button');
  link.type = 'button';
  link.textContent = at[0].slice(0, -1);
  link.title = 'Show line ' + at[1] + ' in the text box';
  link.addEventListener('click', () => selectLine(Number(at[1])));
  line.firstChild.textContent = text.slice(at[0].length - 1) + '\n';
  line.prepend(link);
}

function selectLine(number) {
  const {start, end} = lineRange(textBox.value, number);
  textBox.focus();
  textBox.setSelectionRange(start, end);
  const lineHeight = parseFloat(getComputedStyle(textBox).lineHeight) || 18;
  textBox.scrollTop = Math.max(0, (number - 3) * lineHeight);
}

document.getElementById('download').addEventListener('click', () => {
  const bytes = boxBytes || encoder.encode(textBox.value);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  link.download = 'planets.txt';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// ---- links: the text in the address's fragment, which no server sees

let sharedHash = ''; // the fragment this page wrote last, which is no news when it comes back

// The address follows the system, without a new history entry for each: back and forward move
// between the systems of the links the visitor opened. A link still being made when a newer
// system has come is not written.
async function share(text, isNewest) {
  const hash = text === null ? '' : linkKey + (await linkOf(text));
  if (!isNewest())
    return;
  sharedHash = hash;
  history.replaceState(null, '', hash || location.pathname + location.search);
  warnOfLink();
}

// A link too long for the places it would be shared in is said to be so, beside the words on
// sharing, with the way that keeps the whole system.
const longLink = document.getElementById('long-link');
function warnOfLink() {
  const words = location.hash.startsWith(linkKey) ? linkWarning(location.href.length) : null;
  longLink.textContent = words || '';
  longLink.hidden = words === null;
}

// The address's system: a link's, or the sample for an address with none. A link that cannot be
// read says so in the page's words, and leaves the address.
function openAddress() {
  sharedHash = location.hash;
  if (!location.hash.startsWith(linkKey))
    return openSample();
  const text = textOfLink(location.hash.slice(linkKey.length)).then(
      (linked) => linked, (error) => ({broken: error.message}));
  return requests.request({
    bytes: text.then((t) => (typeof t === 'string' ? encoder.encode(t) : null)),
    name: "The link's system",
    start: async (bytes, isNewest) => {
      const linked = await text;
      if (typeof linked === 'string') {
        fillBox(linked, null);
        run(bytes, "the link's system", textBox.value); // the box's, which has LF line ends
        return;
      }
      await openSample(isNewest);
      if (!isNewest())
        return;
      history.replaceState(null, '', location.pathname + location.search);
      sharedHash = '';
      show("The link's system could not be read: " + linked.broken + '. Here is the sample.',
           'page');
    },
  });
}

addEventListener('hashchange', () => {
  if (location.hash !== sharedHash)
    openAddress();
});

// ---- files: picked, dropped anywhere, the picture included

function takeFile(file, how) {
  const bytes = file.arrayBuffer().then((buffer) => new Uint8Array(buffer), (error) => error);
  requests.request({
    bytes: bytes.then((b) => (b instanceof Uint8Array ? b : null)),
    name: file.name,
    start: async (readBytes, isNewest) => {
      const read = await bytes;
      if (!(read instanceof Uint8Array)) {
        // A file that cannot be read is a planets.txt that cannot be opened: the program says
        // so.
        run(null, file.name + ' (' + how + ')', null);
        show('Could not read ' + file.name + ': ' + read.message, 'page');
        return;
      }
      const described = file.name + ', ' + sizeInWords(read.length) + ' (' + how + ')';
      const why = whyNotShown(read);
      if (why !== null) {
        fillBox('', read, file.name + ' is ' + why + '. Type here to run a system of your own.');
        run(read, described + ', ' + why, null);
        share(null, isNewest);
        return;
      }
      // Its own line ends and byte order mark, which the box does not keep, are kept aside.
      fillBox(textOfFile(read), read);
      run(read, described, textBox.value);
      share(textBox.value, isNewest);
    },
  });
}

picker.addEventListener('change', () => {
  const file = picker.files[0];
  // Cleared, so that the same file picked again after it was edited is news.
  picker.value = '';
  if (file)
    takeFile(file, 'picked');
});

function dropped(transfer) {
  document.body.classList.remove('dropping');
  if (transfer.files.length)
    takeFile(transfer.files[0], 'dropped');
}

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  dropped(event.dataTransfer);
});

// ---- the start: the link's system, or the sample, moving as soon as the page opens

// The sample's first fetch, begun by index.html with the page; the later ones are the page's own.
let earlySample = window.planetsSample;

// The sample as a request of its own, or, inside another's start, at once.
function openSample(insideOf) {
  const asked = earlySample || fetch('planets.txt');
  earlySample = null;
  const fetched = asked
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then((buffer) => new Uint8Array(buffer), (why) => ({why}));
  const start = async () => {
    const bytes = await fetched;
    if (insideOf && !insideOf())
      return;
    if (bytes instanceof Uint8Array) {
      fillBox(new TextDecoder().decode(bytes), bytes);
      run(bytes, 'the sample planets.txt', textBox.value);
    } else {
      fillBox('', null);
      run(null, 'without a planets.txt', null);
      show('Could not fetch the sample planets.txt (' + bytes.why + ').', 'page');
    }
  };
  if (insideOf)
    return start();
  return requests.request({bytes: null, name: 'The sample', start});
}

if (!servedFromDisk)
  openAddress();
