// Whole-pixel placement: the place found is a whole CSS pixel that is a whole device pixel, at
// or after the given one and as near as can be.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {onWholePixels} from '../../web/pixels.js';

test('the box lands on whole device pixels at every ratio', async (t) => {
  const cases = [
    // ratio, from, place
    [1, 0, 0], [1, 10.3, 11], [1, 10, 10],
    [1.25, 0, 0], [1.25, 1, 4], [1.25, 22.5, 24], [1.25, 24, 24],
    [1.5, 1, 2], [1.5, 22.2, 24], [1.5, 23.9, 24],
    [2, 22.5, 23], [2, 22, 22],
    [3, 22.4, 23], [3, 23, 23],
  ];
  for (const [ratio, from, place] of cases) {
    await t.test(`${from} at ratio ${ratio}`, () => {
      const found = onWholePixels(from, ratio);
      assert.ok(found === place, `${found}, not ${place}`); // -0 is 0
      assert.ok(Math.abs(found * ratio - Math.round(found * ratio)) < 1e-9);
    });
  }
});

test('a ratio with no whole CSS pixel near takes a whole device pixel', () => {
  const ratio = 1.01; // 100 CSS pixels to the next whole one
  const found = onWholePixels(3.2, ratio);
  assert.ok(found >= 3.2 && found < 3.2 + 1 / ratio, String(found));
  assert.ok(Math.abs(found * ratio - Math.round(found * ratio)) < 1e-9);
});
