// The size the picture's box starts at: as large as the first screenful holds, and square, as
// the program's world is. No DOM.

export const leastSide = 250;

// The text beside the picture is worth a picture this much smaller than it could be under it.
const besideShare = 0.8;

// width: the stage's width; height: the viewport's, from the box's top, less what must show
// under the box (its buttons); chrome: the box's border and padding across, as down; gap and
// textWidth: the room between the picture and the text, and the least width of the text. The
// picture's side in CSS pixels, and whether the text stands beside it.
export function startingSide({width, height, chrome, gap, textWidth}) {
  const square = (v) => Math.floor(Math.max(leastSide, v));
  const under = square(Math.min(width - chrome, height - chrome));
  const beside = square(Math.min(width - chrome - gap - textWidth, height - chrome));
  const textBeside =
      beside + chrome + gap + textWidth <= width && beside >= besideShare * under;
  return {side: textBeside ? beside : under, textBeside};
}
