// The status line, which a screen reader reads out as it changes, and Run and Stop pressed as
// the bodies move or stand.

export function statusLine({line, runButton, stopButton}) {
  // moving: true, false, or null while nothing moves the bodies.
  function tell(words, moving = null) {
    line.textContent = words;
    runButton.setAttribute('aria-pressed', String(moving === true));
    stopButton.setAttribute('aria-pressed', String(moving === false));
  }

  // what names the run's system.
  function motion(what, moving, stillAtStart = false) {
    if (moving)
      tell('Moving: ' + what + '.', true);
    else if (stillAtStart)
      tell('Stopped, as this device asks for less motion: ' + what + '. Run sets it moving.',
           false);
    else
      tell('Stopped: ' + what + '. Run sets it moving.', false);
  }

  return {tell, motion};
}
