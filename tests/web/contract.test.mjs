// The page and its frame meet by the contract's names alone: a host that is not the contract's
// is refused as the page opens, and the frame finds the page's.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {hostMembers, hostOf, offerHost, offerPress, pressIn, takeEarlySample} from
    '../../web/contract.js';

const fullHost = () => Object.fromEntries(hostMembers.map((name) => [name, () => {}]));

test('the page offers a host with every member and no other', async (t) => {
  const withOut = (name) => {
    const host = fullHost();
    delete host[name];
    return host;
  };
  const cases = [
    ['whole', fullHost(), null],
    ['a member missing', withOut('retry'), /missing retry/],
    ['a member not a function', {...fullHost(), moving: true}, /missing moving/],
    ['a member the frame does not know', {...fullHost(), runing: () => {}}, /unknown runing/],
  ];
  for (const [name, host, refused] of cases) {
    await t.test(name, () => {
      const page = {};
      if (refused) {
        assert.throws(() => offerHost(host, page), refused);
        assert.equal(page.planetsHost, undefined);
      } else {
        offerHost(host, page);
        assert.equal(hostOf({parent: page}), host);
      }
    });
  }
});

test('a frame outside the page finds no host', () => {
  assert.throws(() => hostOf({parent: {}}), /not in the planets page/);
});

test("the page's presses reach a frame that offers them, and no other", () => {
  const pressed = [];
  const frame = {};
  pressIn(frame, 0); // before the frame's script has run
  pressIn(undefined, 0); // no frame at all
  offerPress((button) => pressed.push(button), frame);
  pressIn(frame, 0);
  pressIn(frame, 2);
  assert.deepEqual(pressed, [0, 2]);
});

test("the sample's early fetch is taken once", () => {
  const fetched = Promise.resolve('sample');
  const page = {planetsSample: fetched};
  assert.equal(takeEarlySample(page), fetched);
  assert.equal(takeEarlySample(page), null);
});
