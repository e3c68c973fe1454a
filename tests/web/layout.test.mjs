// The picture's starting size: square, as large as the screen holds, the text beside it on a
// wide screen and under it on a narrow one, and never under the window's 250 unless the screen
// is too short to show it with what goes under it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {leastSide, smallestSide, startingSide} from '../../web/layout.js';

const page = {chrome: 16, gap: 24, textWidth: 270};

test('the picture takes the room the screen has, the text beside or under it', async (t) => {
  const cases = [
    // what, the stage's width, the height from the box's top, side, text beside
    ['a 2560 by 1440 screen: the height limits it', 2516, 1300, 1284, true],
    ['a 390 px phone: the width does, the text under it', 346, 700, 330, false],
    ['a 1000 px window: beside, a little smaller than under', 956, 760, 646, true],
    ['a tablet upright: under, as beside would halve it', 724, 900, 708, false],
    ['a narrow window: never under 250', 200, 700, leastSide, false],
    ['a phone held landscape: as tall as it holds', 828, 230, 214, true],
    ['a window shorter still: no smaller than 150', 1156, 100, smallestSide, true],
  ];
  for (const [what, width, height, side, textBeside] of cases) {
    await t.test(what, () =>
      assert.deepEqual(startingSide({width, height, ...page}), {side, textBeside}));
  }
  await t.test('a phone held landscape, its buttons in a column beside the picture', () =>
    assert.deepEqual(startingSide({width: 800, height: 331, ...page, aside: 192}),
                     {side: 298, textBeside: true}));
});

test('a picture beside the text leaves the text its width on the stage', async (t) => {
  // Tall screens, and short ones, where the picture is held at its least.
  for (const height of [2000, 200, 100]) {
    await t.test(`${height} px high`, () => {
      for (let width = 300; width < 3000; width += 7) {
        const {side, textBeside} = startingSide({width, height, ...page});
        const at = `at ${width} by ${height}`;
        if (textBeside)
          assert.ok(side + page.chrome + page.gap + page.textWidth <= width, at);
        else
          assert.ok(side <= leastSide || side + page.chrome <= width, at);
      }
    });
  }
});
