// The address follows the newest system: a link still being made when a newer system has come
// is not written over the newer one's address.
import assert from 'node:assert/strict';
import {test} from 'node:test';

// What address.js touches of the page: the address, the history's entry and its events.
const written = [];
globalThis.location = {hash: '', href: 'http://host/', pathname: '/', search: ''};
globalThis.history = {
  replaceState(state, title, url) {
    written.push(url);
    globalThis.location.hash = url.startsWith('#') ? url : '';
    globalThis.location.href = 'http://host/' + globalThis.location.hash;
  },
};
globalThis.addEventListener = () => {};

const {pageAddress} = await import('../../web/address.js');
const {linkKey, textOfLink} = await import('../../web/link.js');

const address = pageAddress({longLink: {}, requests: null, textBox: null, runs: null,
                             output: null, openSample: null});

test("a system's link is written, and a newer system's address wins", async (t) => {
  await t.test('the newest', async () => {
    written.length = 0;
    await address.share('3 0.8 0.3 1 0 0\n', () => true);
    assert.equal(written.length, 1);
    assert.ok(written[0].startsWith(linkKey), written[0]);
    assert.equal(await textOfLink(written[0].slice(linkKey.length)), '3 0.8 0.3 1 0 0\n');
  });
  await t.test('an older link made while a newer system came', async () => {
    written.length = 0;
    let newest = 0;
    const mine = () => {
      const number = ++newest;
      return () => number === newest;
    };
    // A large text takes a while to compress; a file the box cannot show comes meanwhile.
    const older = address.share('3 0.8 0.3 1 0 0\n'.repeat(20000), mine());
    const newer = address.share(null, mine());
    await Promise.all([older, newer]);
    assert.deepEqual(written, ['/']);
    assert.equal(globalThis.location.hash, '');
  });
});
