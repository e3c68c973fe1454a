// What a planets.txt is and holds, as the program reads it, before any run. No DOM.

// Past this size a file is described rather than put in the text box, where it would make
// every key press slow.
export const textLimit = 512 * 1024;

// What one picture costs per body, in milliseconds, in a browser without a graphics card
// (Chromium's software GL on 2 cores: docs/benchmarks.md). A system whose picture would take
// longer than a second runs only if the visitor says so: the page cannot answer while a picture
// is drawn.
export const pictureMsPerBody = 0.004;
export const slowPictureMs = 1000;

export function isSpace(byte) {
  return byte === 0x20 || (byte >= 0x09 && byte <= 0x0d);
}

const hasByteOrderMark = (bytes) => bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;

// White space alone, after a UTF-8 byte order mark, as the program reads it.
export function holdsNothing(bytes) {
  for (let i = hasByteOrderMark(bytes) ? 3 : 0; i < bytes.length; ++i)
    if (!isSpace(bytes[i]))
      return false;
  return true;
}

// At most the number of bodies the program would read: one per six words.
export function bodiesAtMost(bytes) {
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

// What one picture of those bodies would cost, in ms, and whether the visitor is to be asked
// before it runs.
export function pictureCost(bytes) {
  const bodies = bodiesAtMost(bytes);
  const ms = bodies * pictureMsPerBody;
  return {bodies, ms, slow: ms > slowPictureMs};
}

// The file's text, or null when it is too large for the box or not text: a NUL, or bytes that
// are not UTF-8.
export function textOfFile(bytes) {
  if (bytes.length > textLimit || bytes.includes(0))
    return null;
  try {
    return new TextDecoder('utf-8', {fatal: true}).decode(bytes);
  } catch {
    return null;
  }
}

// Why a file is only described and not shown in the box, or null when it is shown.
export function whyNotShown(bytes) {
  if (bytes.length > textLimit)
    return 'too large to show in the box';
  return textOfFile(bytes) === null ? 'not text' : null;
}

export function sizeInWords(length) {
  return length < 1024 ? length + ' bytes'
       : length < 1024 * 1024 ? (length / 1024).toFixed(1) + ' KB'
       : (length / 1024 / 1024).toFixed(1) + ' MB';
}
