// The frame's input: the program's mouse buttons, pressed by the page's Run and Stop, by the
// picture's keys and by a long press, and told to the page as they set the bodies moving or
// stop them; and what the page hears of the frame: drops, drags and the keyboard's focus.

import {offerPress} from './contract.js';

// Moving: true from the program's start, as it moves the bodies from then on, until it ends.
export function frameInput({canvas, host}) {
  // A right press stops the motion, as on the desktop, and opens no menu.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // A file dropped on the picture is the page's, as anywhere else on it; left to the browser,
  // the frame would show the file instead of the program.
  addEventListener('dragover', (event) => {
    event.preventDefault();
    host.dragging(true);
  });
  addEventListener('dragleave', () => host.dragging(false));
  addEventListener('drop', (event) => {
    event.preventDefault();
    host.dropped(event.dataTransfer);
  });
  // The page marks the picture's frame while the frame has the keyboard's focus.
  addEventListener('focus', () => host.focused(true));
  addEventListener('blur', () => host.focused(false));

  // The program's mouse buttons, pressed as the mouse presses them: GLUT takes the DOM's own
  // events on the canvas (0 left, 2 right).
  function press(button) {
    for (const type of ['mousedown', 'mouseup'])
      canvas.dispatchEvent(new MouseEvent(type, {button, bubbles: true, cancelable: true}));
  }
  offerPress(press);

  // Whether the bodies move, for the page to tell: a press of the left button (every touch is
  // one) runs them and one of the middle or right stops them. Followed only once the program
  // runs, as only then does it take presses. null: the program has not started, or has ended.
  let moving = null;
  function pressed(button) {
    if (moving === null || button > 2)
      return;
    moving = button === 0;
    host.moving(moving);
  }
  canvas.addEventListener('mousedown', (event) => pressed(event.button), true);
  canvas.addEventListener('touchstart', () => pressed(0), true);

  // The picture's keys, with the frame focused by Tab or in full screen, where the page's
  // buttons are out of reach: Space or Enter runs the bodies or stops them.
  addEventListener('keydown', (event) => {
    if (moving === null || (event.key !== ' ' && event.key !== 'Enter') || event.repeat ||
        event.ctrlKey || event.altKey || event.metaKey)
      return;
    event.preventDefault();
    press(moving ? 2 : 0);
  });

  // A long press, the touch platforms' secondary click, stops as a right press does. GLUT takes
  // every touch for the left button, so the touch has set the motion running as it began.
  const longPressMs = 500;
  const longPressSlack = 10; // CSS pixels a finger may wander
  let longPress = 0;
  let longPressed = false;
  let touchedAt = null;
  canvas.addEventListener('touchstart', (event) => {
    clearTimeout(longPress);
    longPressed = false;
    if (event.touches.length !== 1)
      return;
    touchedAt = [event.touches[0].clientX, event.touches[0].clientY];
    longPress = setTimeout(() => {
      longPressed = true;
      press(2);
    }, longPressMs);
  });
  canvas.addEventListener('touchmove', (event) => {
    const touch = event.touches[0];
    if (touchedAt && Math.hypot(touch.clientX - touchedAt[0], touch.clientY - touchedAt[1]) >
                         longPressSlack)
      clearTimeout(longPress);
  });
  for (const type of ['touchend', 'touchcancel'])
    canvas.addEventListener(type, () => clearTimeout(longPress));
  // Where the browser takes the screen for one with a mouse (a touch laptop, a frame of another
  // origin in Chromium), it follows a lifted finger with a left button's press, which would set
  // the stopped bodies moving again: none after a long press.
  canvas.addEventListener('touchend', (event) => {
    if (longPressed)
      event.preventDefault();
  });

  return {
    press,
    started: () => (moving = true),
    ended: () => (moving = null),
  };
}
