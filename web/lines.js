// Line numbers of planets.txt, as the program counts them, in the text box's text. No DOM.

// The program ends a line at LF, CR LF or a lone CR (old Mac files). A text box turns the last
// two into LF, but a text may hold any of them: line `number` (from 1) of text, as the offsets
// of its first character and of the end of its last, its line end left out. Past the last line:
// the end of the text.
export function lineRange(text, number) {
  const lineEnd = /\r\n|\r|\n/g;
  let start = 0;
  for (let line = 1; line < number; ++line) {
    const found = lineEnd.exec(text);
    if (!found)
      return {start: text.length, end: text.length};
    start = lineEnd.lastIndex;
  }
  const found = lineEnd.exec(text);
  return {start, end: found ? found.index : text.length};
}
