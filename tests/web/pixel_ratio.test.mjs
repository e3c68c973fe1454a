// A change of the pixel ratio is told at each change, and the next one is asked of the new
// ratio.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {followPixelRatio} from '../../web/pixel_ratio.js';

// A window whose ratio the test sets: each media query on a resolution is told once, when the
// ratio moves off it, as a browser tells a listener added with {once: true}.
function screen(ratio) {
  const queries = [];
  return {
    devicePixelRatio: ratio,
    queries,
    matchMedia(query) {
      const entry = {query, listeners: []};
      queries.push(entry);
      return {
        addEventListener(type, listener, options) {
          assert.equal(type, 'change');
          assert.deepEqual(options, {once: true});
          entry.listeners.push(listener);
        },
      };
    },
    moveTo(next) {
      this.devicePixelRatio = next;
      for (const entry of [...queries]) {
        const listeners = entry.listeners.splice(0);
        listeners.forEach((listener) => listener());
      }
    },
  };
}

test('every change is told, each of the ratio of its moment', () => {
  const window = screen(1);
  let told = 0;
  followPixelRatio(() => ++told, window);
  window.moveTo(2);
  window.moveTo(1.5);
  assert.equal(told, 2);
  assert.deepEqual(window.queries.map((q) => q.query),
                   ['(resolution: 1dppx)', '(resolution: 2dppx)', '(resolution: 1.5dppx)']);
});
