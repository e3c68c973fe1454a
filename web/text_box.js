// The text box: the system as text, typed or shown, run as the typing pauses or at Ctrl+Enter,
// and downloaded as a planets.txt.

import {lineRange} from './lines.js';

const encoder = new TextEncoder();

// area: the textarea; download: its Download button; requests: runs.js's requests. Once the
// box's text is sure to run, started(bytes, text, isNewest) starts it.
export function textBox({area, download, requests, started}) {
  let bytesShown = null; // the bytes that the box stands for when they are not its text's
  const typingPlaceholder = area.placeholder;

  // The box shows text, or is emptied for a file that it cannot show, with a word on why.
  function fill(text, bytes, placeholder = typingPlaceholder) {
    area.value = text;
    area.placeholder = placeholder;
    bytesShown = bytes;
  }

  function request() {
    const text = area.value;
    return {
      bytes: encoder.encode(text),
      name: 'The text',
      start: (bytes, isNewest) => started(bytes, text, isNewest),
    };
  }

  area.addEventListener('input', () => {
    bytesShown = null;
    area.placeholder = typingPlaceholder;
    requests.typed(request);
  });
  area.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      requests.request(request());
    }
  });

  // The height of one of the box's lines as the engine lays them out, which may part from the
  // style's line height (Chromium rounds it to 1/64 px): the text's whole height over its
  // lines, none of which wraps. The style's, while the text does not fill the box.
  function lineHeight() {
    const style = getComputedStyle(area);
    const text = area.scrollHeight - parseFloat(style.paddingTop) -
        parseFloat(style.paddingBottom);
    if (area.scrollHeight <= area.clientHeight)
      return parseFloat(style.lineHeight) || 18;
    return text / area.value.split('\n').length; // the box's text has LF line ends alone
  }

  // Line number (from 1) selected, and scrolled to with two lines above it.
  function selectLine(number) {
    const {start, end} = lineRange(area.value, number);
    area.focus();
    area.setSelectionRange(start, end);
    area.scrollTop = Math.max(0, (number - 3) * lineHeight());
  }

  download.addEventListener('click', () => {
    const bytes = bytesShown || encoder.encode(area.value);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = 'planets.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  return {fill, selectLine, value: () => area.value};
}
