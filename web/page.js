// The page around the program: each concern's module, given its elements and what it calls on
// the others. A new run of the program for every system the visitor brings, typed in the text
// box, opened from a link, picked or dropped.

import {pageAddress} from './address.js';
import {fitPictureBox} from './box_fit.js';
import {embedControl, embedded, fullPageLink} from './embed.js';
import {fileInput} from './file_input.js';
import {keepMessagesInSight} from './message_room.js';
import {outputLines} from './output.js';
import {printedSystem} from './print.js';
import {slowQuestion} from './question.js';
import {programRuns, servedFromDisk} from './run.js';
import {runRequests} from './runs.js';
import {sampleSource} from './sample.js';
import {shareLink} from './share_link.js';
import {statusLine} from './status.js';
import {textBox} from './text_box.js';

const element = (id) => document.getElementById(id);

// The picture follows the text this long after the last key.
const typingPauseMs = 600;

const output = outputLines(element('output'));
const status = statusLine(
    {line: element('running'), runButton: element('run'), stopButton: element('stop')});
const question = slowQuestion({dialog: element('ask'), text: element('ask-text'),
                               runButton: element('ask-run'), keepButton: element('ask-keep')});
const requests = runRequests({question, typingPauseMs});
const text = textBox({
  area: element('text'),
  download: element('download'),
  requests,
  started: (bytes, typed, isNewest) => {
    runs.start(bytes, 'the text in the box', typed);
    address.share(typed, isNewest);
  },
});
const runs = programRuns({
  box: element('box'),
  boxNote: element('box-note'),
  output,
  status,
  textBox: text,
  buttons: {run: element('run'), stop: element('stop'), fullscreen: element('fullscreen')},
  dropped: (transfer) => files.dropped(transfer),
  dragging: (on) => files.dragging(on),
  started: () => {
    address.warnOfLink();
    link.changed();
  },
});
// Embedded, the picture fills the frame that holds it, and the messages are the full page's.
if (!embedded) {
  fitPictureBox({box: element('box'), stage: element('stage'), side: element('side'),
                 controls: element('controls'), messages: element('messages')});
  keepMessagesInSight({output: element('output'),
                       above: ['box', 'controls', 'running', 'ask'].map(element)});
}
const sample = sampleSource({requests, textBox: text, runs, output});
const address = pageAddress({
  longLink: element('long-link'),
  requests,
  textBox: text,
  runs,
  output,
  openSample: sample.open,
  changed: () => {
    fullPage.changed();
    frameCode.changed();
  },
});
const link = shareLink({button: element('copy-link'), note: element('copy-note')});
const frameCode =
    embedControl({button: element('embed'), code: element('embed-code'), note: element('copy-note')});
const fullPage = fullPageLink(element('full-page'));
printedSystem({picture: element('printed-picture'), box: element('box'),
               text: element('printed-text'), link: element('printed-link'), textBox: text});
const files = fileInput({picker: element('pick'), requests, textBox: text, runs, address, output});

// The start: the link's system, or the sample, moving as soon as the page opens.
if (!servedFromDisk)
  address.open();
