// The run's messages kept in sight: however many lines the run writes, the box of them under the
// picture ends on the first screen, showing the newest, and the visitor scrolls inside it for
// the older ones.

// output: the box of lines; above: the elements whose size moves it (the picture's box, its
// buttons, the status line and the question).
export function keepMessagesInSight({output, above}) {
  function fit() {
    const style = getComputedStyle(output);
    const line = parseFloat(style.lineHeight) || 1.4 * parseFloat(style.fontSize);
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const top = output.getBoundingClientRect().top + scrollY;
    const margin = parseFloat(getComputedStyle(document.body).marginBottom);
    // At least two lines, which a finger can scroll: under a picture that the visitor made
    // taller than the screen, the newest line is where the visitor looks for it, under the
    // picture.
    output.style.maxHeight = Math.max(2 * line + padding, innerHeight - margin - top) + 'px';
    showNewest();
  }
  function showNewest() {
    output.scrollTop = output.scrollHeight;
    // Lines hidden in a box of their own are reached by the keyboard too.
    if (output.scrollHeight > output.clientHeight)
      output.tabIndex = 0;
    else
      output.removeAttribute('tabindex');
  }
  // Shown once it holds a line: measured then, as it has no place on the page while empty.
  new MutationObserver(fit).observe(output, {childList: true});
  const moves = new ResizeObserver(fit);
  for (const element of above)
    moves.observe(element);
  addEventListener('resize', fit);
  fit();
}
