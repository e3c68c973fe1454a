// A warning's line number, as the program counts lines, to that line of the box's text.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {lineRange} from '../../web/lines.js';

test('each kind of line end ends one line', async (t) => {
  const lines = ['3 0.8 0.3 1 0 0', '4.8 0.7 oops 0 1 0', '', '12.5 1.2 1 1 1 0'];
  for (const [name, end] of [['LF', '\n'], ['CR LF', '\r\n'], ['CR', '\r']]) {
    await t.test(name, () => {
      const text = lines.join(end) + end;
      lines.forEach((line, i) => {
        const {start, end: stop} = lineRange(text, i + 1);
        assert.equal(text.slice(start, stop), line, `line ${i + 1}`);
      });
      assert.deepEqual(lineRange(text, 9), {start: text.length, end: text.length});
    });
  }
});

test('a text that mixes them, and a last line with no end', () => {
  const text = 'a\r\nb\rc\nd';
  assert.deepEqual(['a', 'b', 'c', 'd'].map((_, i) => {
    const {start, end} = lineRange(text, i + 1);
    return text.slice(start, end);
  }), ['a', 'b', 'c', 'd']);
});
