// The page around the program: a new run of it for every system the visitor brings, typed in
// the text box, opened from a link, picked or dropped, and what each run writes and how it ends.
'use strict';

const box = document.getElementById('box');
const output = document.getElementById('output');
const textBox = document.getElementById('text');
const picker = document.getElementById('pick');
const running = document.getElementById('running');
const ask = document.getElementById('ask');

// Past this size a file is described rather than put in the text box, where it would make
// every key press slow.
const textLimit = 512 * 1024;
// What one picture costs per body, in milliseconds, in a browser without a graphics card
// (Chromium's software GL on 2 cores: docs/benchmarks.md). A system whose picture would take
// longer than a second runs only if the visitor says so: the page cannot answer while a picture
// is drawn.
const pictureMsPerBody = 0.04;
const slowPictureMs = 1000;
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

// What the program's frame asks of the page.
window.planetsHost = {
  planetsTxt: () => planetsTxt,
  out: (text) => show(text, 'stdout'),
  err: (text) => showWarning(text),
  exited: (status) => show('The program ended with status ' + status + '.', 'page'),
  aborted: (what) => show('The program stopped: ' + what, 'page'),
  dropped: (transfer) => dropped(transfer),
  dragging: (on) => document.body.classList.toggle('dropping', on),
  focused: (on) => box.classList.toggle('focused', on),
};

// A new frame, not a reload of the old one: the old run's timers and listeners go with it.
// what names the system for the visitor.
function run(bytes, what, shownText) {
  planetsTxt = bytes;
  runText = shownText;
  output.textContent = '';
  running.textContent = 'Running ' + what + '.';
  const frame = document.createElement('iframe');
  frame.title = 'planets';
  frame.src = 'program.html';
  box.replaceChildren(frame);
  box.classList.remove('focused'); // the old frame, gone, tells no blur
  if (bytes && holdsNothing(bytes))
    show('It holds no bodies: only the belt is drawn.', 'page');
}

// White space alone, after a UTF-8 byte order mark, as the program reads it.
function holdsNothing(bytes) {
  const start = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
  for (let i = start; i < bytes.length; ++i)
    if (!isSpace(bytes[i]))
      return false;
  return true;
}

function isSpace(byte) {
  return byte === 0x20 || (byte >= 0x09 && byte <= 0x0d);
}

// At most the number of bodies the program would read: one per six words.
function bodiesAtMost(bytes) {
  let words = 0;
  let inWord = false;
  for (let i = 0; i < bytes.length; ++i) {
    const space = isSpace(bytes[i]);
    if (!space && !inWord)
      ++words;
    inWord = !space;
  }
  return Math.floor(words / 6);
}

// True when the system may run: it draws quickly enough, or the visitor chose to wait.
function mayRun(bytes, name) {
  const bodies = bodiesAtMost(bytes);
  const pictureMs = bodies * pictureMsPerBody;
  if (pictureMs <= slowPictureMs)
    return Promise.resolve(true);
  document.getElementById('ask-text').textContent =
      name + ' holds up to ' + bodies.toLocaleString('en') + ' bodies. Each picture of them ' +
      'would take about ' + (pictureMs / 1000).toFixed(1) + ' s on a computer without a ' +
      'graphics card, and the page could not answer while it is drawn.';
  ask.hidden = false;
  document.getElementById('ask-keep').focus();
  return new Promise((resolve) => {
    const answer = (yes) => {
      ask.hidden = true;
      document.getElementById('ask-run').onclick = null;
      document.getElementById('ask-keep').onclick = null;
      resolve(yes);
    };
    document.getElementById('ask-run').onclick = () => answer(true);
    document.getElementById('ask-keep').onclick = () => answer(false);
  });
}

// ---- the picture's buttons: the program's own, and full screen

const programFrame = () => box.querySelector('iframe');

function pressProgramButton(button) {
  const frame = programFrame();
  if (frame && frame.contentWindow.planetsPress)
    frame.contentWindow.planetsPress(button);
}
document.getElementById('run').addEventListener('click', () => pressProgramButton(0));
document.getElementById('stop').addEventListener('click', () => pressProgramButton(2));
// The frame across the screen: it tells the program its new size, as a window does, and Esc
// brings it back.
document.getElementById('fullscreen').addEventListener('click', () => {
  const frame = programFrame();
  if (frame)
    frame.requestFullscreen();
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

// The first place from v (CSS pixels) on a whole device pixel that layout holds exactly. Engines
// keep positions in fixed fractions of a CSS pixel (WebKit and Blink 1/64, Gecko 1/60), which a
// device pixel at ratio 3, a third, is not: WebKit then puts the canvas a little off its pixels
// and resamples it. A whole CSS pixel is held exactly everywhere, so the first one that is also
// a whole device pixel is taken (at ratio 1.25, every fourth); failing that, a device pixel.
function onWholePixels(v, ratio) {
  const whole = (x) => Math.abs(x - Math.round(x)) < 0.001;
  for (let css = Math.ceil(v - 0.001); css < v + 64; ++css)
    if (whole(css * ratio))
      return css;
  return Math.ceil(v * ratio - 0.001) / ratio;
}
// Attention: moved now, before any program can start, and not first by the observer. WebKitGTK
// delivers the observer's first call with its first rendering update, at times after the
// program has set up its picture; a picture set up while the box stood between two pixels
// stays a row short in WebKitGTK 2.54 once the box is moved.
snapToDevicePixels();
new ResizeObserver(snapToDevicePixels).observe(document.body);
addEventListener('resize', snapToDevicePixels);

// ---- the text box

let boxBytes = null; // the bytes that the box stands for when they are not its text's
let typingTimer = 0;

async function runTheText() {
  clearTimeout(typingTimer);
  const text = textBox.value;
  const bytes = encoder.encode(text);
  if (!(await mayRun(bytes, 'The text')))
    return;
  run(bytes, 'the text in the box', text);
  share(text);
}

textBox.addEventListener('input', () => {
  boxBytes = null;
  clearTimeout(typingTimer);
  typingTimer = setTimeout(runTheText, typingPauseMs);
});
textBox.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    runTheText();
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

// The box's value has LF line ends: it turns CR LF and a lone CR into LF, as the program counts
// each as one line end.
function selectLine(number) {
  const lines = textBox.value.split('\n');
  let start = 0;
  for (let i = 0; i < number - 1 && i < lines.length; ++i)
    start += lines[i].length + 1;
  const end = start + (lines[number - 1] || '').length;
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

const linkKey = '#planets=';

function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(stream, bytes) {
  return new Uint8Array(
      await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

// "z" and raw deflate where the browser compresses, "t" and the text as it is otherwise.
async function linkOf(text) {
  const bytes = encoder.encode(text);
  if (typeof CompressionStream === 'function') {
    try {
      return 'z' + base64url(await through(new CompressionStream('deflate-raw'), bytes));
    } catch (error) {
      // a browser without deflate-raw: the text as it is
    }
  }
  return 't' + base64url(bytes);
}

async function textOfLink(code) {
  const bytes = fromBase64url(code.slice(1));
  if (code[0] === 'z')
    return new TextDecoder().decode(await through(new DecompressionStream('deflate-raw'), bytes));
  if (code[0] === 't')
    return new TextDecoder().decode(bytes);
  throw new Error('not a link of this page');
}

let sharedHash = ''; // the fragment this page wrote last, which is no news when it comes back

// The address follows the system, without a new history entry for each: back and forward move
// between the systems of the links the visitor opened.
async function share(text) {
  const hash = text === null ? '' : linkKey + (await linkOf(text));
  sharedHash = hash;
  history.replaceState(null, '', hash || location.pathname + location.search);
}

async function openLink() {
  try {
    const text = await textOfLink(location.hash.slice(linkKey.length));
    sharedHash = location.hash;
    textBox.value = text;
    boxBytes = null;
    run(encoder.encode(textBox.value), "the link's system", textBox.value);
  } catch (error) {
    await openSample(); // which starts its run, and clears the output, first
    show("The link's system could not be read (" + error.message + '): here is the sample.',
         'page');
  }
}

addEventListener('hashchange', () => {
  if (location.hash !== sharedHash && location.hash.startsWith(linkKey))
    openLink();
});

// ---- files: picked, dropped anywhere, the picture included

function describe(file, bytes) {
  const size = bytes.length < 1024 ? bytes.length + ' bytes'
             : bytes.length < 1024 * 1024 ? (bytes.length / 1024).toFixed(1) + ' KB'
             : (bytes.length / 1024 / 1024).toFixed(1) + ' MB';
  return file.name + ', ' + size;
}

// The file's text, or null when it is too large for the box or not text.
function textOfFile(bytes) {
  if (bytes.length > textLimit || bytes.includes(0))
    return null;
  try {
    return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
  } catch (error) {
    return null;
  }
}

async function takeFile(file, how) {
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    // A file that cannot be read is a planets.txt that cannot be opened: the program says so.
    run(null, file.name + ' (' + how + ')', null);
    show('Could not read ' + file.name + ': ' + error.message, 'page');
    return;
  }
  if (!(await mayRun(bytes, file.name)))
    return;
  const text = textOfFile(bytes);
  if (text === null) {
    const why = bytes.length > textLimit ? 'too large to show in the box' : 'not text';
    textBox.value = '';
    textBox.placeholder = file.name + ' is ' + why + '. Type here to run a system of your own.';
    boxBytes = bytes;
    run(bytes, describe(file, bytes) + ' (' + how + '), ' + why, null);
    share(null);
    return;
  }
  textBox.value = text;
  boxBytes = bytes; // its own line ends and byte order mark, which the box does not keep
  run(bytes, describe(file, bytes) + ' (' + how + ')', textBox.value);
  share(textBox.value);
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

function openSample() {
  return fetch('planets.txt')
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then((buffer) => {
        const bytes = new Uint8Array(buffer);
        textBox.value = new TextDecoder().decode(bytes);
        boxBytes = bytes;
        run(bytes, 'the sample planets.txt', textBox.value);
      })
      .catch((why) => {
        run(null, 'without a planets.txt', null);
        show('Could not fetch the sample planets.txt (' + why + ').', 'page');
      });
}

// Opened from disk, the page may not load its program and sample: browsers let a page fetch
// files only from where it is served.
if (location.protocol === 'file:') {
  const why = document.createElement('p');
  why.id = 'served';
  why.textContent = 'This page must be served, not opened as a file. In its folder, run ' +
                    'python3 -m http.server 8000 --bind 127.0.0.1 and open ' +
                    'http://127.0.0.1:8000/ in the browser.';
  box.replaceChildren(why);
} else if (location.hash.startsWith(linkKey)) {
  openLink();
} else {
  openSample();
}
