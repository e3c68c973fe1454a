// The lines under the picture: what the program writes, and the page's own words on the run.

export function outputLines(pre) {
  // kind: 'stdout', 'stderr' or 'page'. The line's element.
  function show(text, kind) {
    const line = document.createElement('span');
    line.className = kind;
    line.textContent = text + '\n';
    pre.append(line);
    return line;
  }

  // A warning names a line of planets.txt. goToLine(number), when given, takes the visitor to
  // it, and the warning's line number becomes a button that does.
  function warn(text, goToLine = null) {
    const line = show(text, 'stderr');
    const at = /^planets\.txt:(\d+):/.exec(text);
    if (!at || !goToLine)
      return;
    const link = document.createElement('button');
    link.type = 'button';
    link.textContent = at[0].slice(0, -1);
    link.title = 'Show line ' + at[1] + ' in the text box';
    link.addEventListener('click', () => goToLine(Number(at[1])));
    line.firstChild.textContent = text.slice(at[0].length - 1) + '\n';
    line.prepend(link);
  }

  return {show, warn, clear: () => (pre.textContent = '')};
}
