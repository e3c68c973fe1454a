// What a file is and holds, as the page tells before it runs one.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {bodiesAtMost, holdsNothing, pictureCost, sizeInWords, textLimit, whyNotShown} from
    '../../web/files.js';

const bytes = (text) => new TextEncoder().encode(text);

test('how many bodies a file can hold: one for every six words', async (t) => {
  const cases = [
    ['', 0],
    [' \t\r\n\v\f', 0],
    ['1 2 3 4 5', 0],
    ['1 2 3 4 5 6', 1],
    ['1\t2\n3\r\n4\v5\f6 7', 1],
    ['1 2 3 4 5 6 1 2 3 4 5 6', 2],
    ['abc def ghi jkl mno pqr', 1], // at most: the program may stop at the first of them
    ['\ufeff1 2 3 4 5 6', 1],
  ];
  for (const [text, bodies] of cases)
    await t.test(JSON.stringify(text), () => assert.equal(bodiesAtMost(bytes(text)), bodies));
});

test('a picture is slow past a second, at 0.004 ms a body', async (t) => {
  const record = '3 0.8 0.3 1 0 0\n';
  for (const [count, slow] of [[0, false], [250000, false], [250001, true], [1000000, true]]) {
    await t.test(`${count} bodies`, () => {
      const cost = pictureCost(bytes(record.repeat(count)));
      assert.equal(cost.bodies, count);
      assert.equal(cost.slow, slow);
    });
  }
});

test('what a file is: text shown in the box, or empty, binary or large and described', async (t) => {
  const cases = [
    ['text', bytes('3 0.8 0.3 1 0 0\n'), null, false],
    ['UTF-8 with a byte order mark', bytes('\ufeff1 2 3 4 5 6'), null, false],
    ['empty', bytes(''), null, true],
    ['white space alone after a byte order mark', bytes('\ufeff \n\t'), null, true],
    ['a NUL', Uint8Array.from([0x31, 0x00, 0x32]), 'not text', false],
    ['not UTF-8', Uint8Array.from([0x80, 0x81, 0x20, 0x31]), 'not text', false],
    ['as large as the box takes', new Uint8Array(textLimit).fill(0x20), null, true],
    ['larger', new Uint8Array(textLimit + 1).fill(0x20), 'too large to show in the box', true],
  ];
  for (const [name, file, why, nothing] of cases) {
    await t.test(name, () => {
      assert.equal(whyNotShown(file), why);
      assert.equal(holdsNothing(file), nothing);
    });
  }
});

test('sizes in words', async (t) => {
  const cases = [[0, '0 bytes'], [1023, '1023 bytes'], [1024, '1.0 KB'], [600_000, '585.9 KB'],
                 [5 * 1024 * 1024, '5.0 MB']];
  for (const [length, words] of cases)
    await t.test(`${length} bytes`, () => assert.equal(sizeInWords(length), words));
});
