// The page around the program: a new run of it for the sample and for every planets.txt the
// visitor picks or drops, and what each run writes and how it ends.
'use strict';

const box = document.getElementById('box');
const output = document.getElementById('output');

function show(text, kind) {
  const line = document.createElement('span');
  line.className = kind;
  line.textContent = text + '\n';
  output.append(line);
}

// What the program's frame asks of the page.
let planetsTxt = null; // the bytes of the run's planets.txt; null: the run has none
window.planetsHost = {
  planetsTxt: () => planetsTxt,
  out: (text) => show(text, 'stdout'),
  err: (text) => show(text, 'stderr'),
  exited: (status) => show('The program ended with status ' + status + '.', 'page'),
  aborted: (what) => show('The program stopped: ' + what, 'page'),
};

// A new frame, not a reload of the old one: the old run's timers and listeners go with it.
function run(bytes) {
  planetsTxt = bytes;
  output.textContent = '';
  const frame = document.createElement('iframe');
  frame.title = 'planets';
  frame.src = 'program.html';
  box.replaceChildren(frame);
}

// A file that cannot be read is a planets.txt that cannot be opened: the program says so.
async function runFile(file) {
  try {
    run(new Uint8Array(await file.arrayBuffer()));
  } catch (error) {
    run(null);
    show('Could not read ' + file.name + ': ' + error.message, 'page');
  }
}

document.getElementById('pick').addEventListener('change', (event) => {
  if (event.target.files.length)
    runFile(event.target.files[0]);
});

// The whole page takes a dropped file.
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  if (event.dataTransfer.files.length)
    runFile(event.dataTransfer.files[0]);
});

// The sample, moving as soon as the page opens.
fetch('planets.txt')
  .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
  .then((buffer) => run(new Uint8Array(buffer)))
  .catch((why) => {
    run(null);
    show('Could not fetch the sample planets.txt (' + why + ').', 'page');
  });
