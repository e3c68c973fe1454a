// The size the picture's box starts at: as large as the first screenful holds, and square, as
// the program's world is. No DOM.

// The desktop window's side: the picture is never smaller where the screen has room for it.
export const leastSide = 250;
// On a screen too short for that and what must show under the picture (a phone held
// landscape), the picture gives way, down to this.
export const smallestSide = 150;

// The text beside the picture is worth a picture this much smaller than it could be under it.
const besideShare = 0.8;

// width: the stage's width; height: the viewport's, from the box's top, less what must show
// under the box (its buttons and the room for messages); chrome: the box's border and padding
// across, as down; gap and textWidth: the room between the picture and the text, and the least
// width of the text; aside: the width that the picture's buttons take beside it, where they
// stand beside it rather than under it (0). The picture's side in CSS pixels, and whether the
// text stands beside it.
export function startingSide({width, height, chrome, gap, textWidth, aside = 0}) {
  const least = Math.max(smallestSide, Math.min(leastSide, height - chrome));
  const square = (v) => Math.floor(Math.max(least, v));
  const under = square(Math.min(width - chrome - aside, height - chrome));
  const beside = square(Math.min(width - chrome - aside - gap - textWidth, height - chrome));
  const textBeside =
      beside + chrome + aside + gap + textWidth <= width && beside >= besideShare * under;
  return {side: textBeside ? beside : under, textBeside};
}
