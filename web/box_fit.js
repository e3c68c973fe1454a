// The picture's box: as large as the screen holds, and on whole device pixels.

import {startingSide} from './layout.js';
import {followPixelRatio} from './pixel_ratio.js';
import {onWholePixels} from './pixels.js';

// box: the picture's box; stage: what holds the picture and side, the text beside it; controls:
// the buttons under the box; messages: the run's messages under them, whose least height is the
// room kept for them on the first screen.
export function fitPictureBox({box, stage, side, controls, messages}) {
  // The picture on whole device pixels: a canvas that starts between two is drawn by some
  // engines into one pixel fewer, squeezed, or resampled. The box is moved on, whenever the
  // layout changes.
  function snapToDevicePixels() {
    box.style.marginLeft = box.style.marginTop = '0px';
    const at = box.getBoundingClientRect();
    const shift = (v) => onWholePixels(v, devicePixelRatio) - v;
    box.style.marginLeft = shift(at.left + scrollX) + 'px';
    box.style.marginTop = shift(at.top + scrollY) + 'px';
  }
  // The box's size as the page sets it, until the visitor drags its corner.
  let fittedSide = null;

  // The box as large as the screen holds: at the start, and as the window's size or the phone's
  // way up changes, until the visitor sizes it by hand. Not in full screen, where the window is
  // the screen's for the while.
  function fitBox() {
    if (document.fullscreenElement)
      return;
    if (fittedSide !== null && box.style.width !== fittedSide)
      return; // dragged
    const stageStyle = getComputedStyle(stage);
    const boxStyle = getComputedStyle(box);
    const across = (style, ...sides) =>
        sides.reduce((sum, name) => sum + parseFloat(style[name]), 0);
    const chrome = Math.max(
        across(boxStyle, 'borderLeftWidth', 'paddingLeft', 'paddingRight', 'borderRightWidth'),
        across(boxStyle, 'borderTopWidth', 'paddingTop', 'paddingBottom', 'borderBottomWidth'));
    // The buttons and messages under the box, or, on a short screen, in a column beside it.
    const buttonsBeside =
        controls.getBoundingClientRect().left >= box.getBoundingClientRect().right;
    const pictureStyle = getComputedStyle(box.parentElement);
    const aside = buttonsBeside ?
        controls.getBoundingClientRect().width + parseFloat(pictureStyle.columnGap) : 0;
    const under = (buttonsBeside ? 0 : controls.getBoundingClientRect().height +
        across(getComputedStyle(controls), 'marginTop', 'marginBottom') +
        parseFloat(getComputedStyle(messages).minHeight)) +
        parseFloat(getComputedStyle(document.body).marginBottom);
    const {side: fitted} = startingSide({
      width: stage.clientWidth,
      height: innerHeight - (box.getBoundingClientRect().top + scrollY) - under,
      chrome,
      gap: parseFloat(stageStyle.columnGap),
      textWidth: parseFloat(getComputedStyle(side).flexBasis),
      aside,
    });
    fittedSide = box.style.width = box.style.height = fitted + 'px';
  }
  // Fitted once the window has settled: leaving full screen, WebKitGTK tells a resize while the
  // window still has the screen's size.
  let settling = 0;
  const refitBox = () => {
    clearTimeout(settling);
    settling = setTimeout(fitBox, 150);
  };
  addEventListener('resize', refitBox);
  document.addEventListener('fullscreenchange', refitBox);
  fitBox();

  // Attention: moved now, before any program can start, and not first by the observer. WebKitGTK
  // delivers the observer's first call with its first rendering update, at times after the
  // program has set up its picture; a picture set up while the box stood between two pixels
  // stays a row short in WebKitGTK 2.54 once the box is moved.
  snapToDevicePixels();
  new ResizeObserver(snapToDevicePixels).observe(document.body);
  addEventListener('resize', snapToDevicePixels);
  followPixelRatio(snapToDevicePixels);
}
