// The link codec: every text comes back as it went, whichever form the link takes.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {deflateRawSync} from 'node:zlib';

import {
  base64url, fromBase64url, linkOf, linkWarning, looksMistyped, shareLimit, textOfLink,
} from '../../web/link.js';

const texts = {
  'empty': '',
  'the sample': '0 1.2 0 1 0.85 0.2\n2.8 0.4 2 0.95 0.55 0.2\n',
  'a byte order mark': '\ufeff3 0.8 0.3 1 0 0\n',
  'CR LF': '3 0.8 0.3 1 0 0\r\n4.8 0.7 2.5 0 1 0\r\n',
  'a lone CR': '3 0.8 0.3 1 0 0\r4.8 0.7 2.5 0 1 0\r',
  'non-ASCII': 'planètes ☃ \u{1f30d}\n',
  // Bytes whose base64 holds + and /, which base64url writes - and _.
  'codes with - and _': '\u00fb\u00ff\u00fe>?~',
  'long': '11 1 0.5 1 0 0\n'.repeat(5000),
};

test('base64url writes - and _ for + and /, without padding, and reads them back', () => {
  const bytes = Uint8Array.from([0xfb, 0xff, 0xbf, 0xfe, 0x3e, 0x3f]);
  const code = base64url(bytes);
  assert.equal(code, '-_-__j4_');
  assert.deepEqual(fromBase64url(code), bytes);
});

// Browsers have deflate-raw; node from 20.12 or so (Debian 13's) does too.
const deflateRaw = (() => {
  try {
    new CompressionStream('deflate-raw');
    return true;
  } catch {
    return false;
  }
})();
const needsDeflate = {skip: !deflateRaw && 'this node has no deflate-raw'};

test('a link deflated elsewhere, as zlib does it, opens', needsDeflate, async () => {
  assert.equal(await textOfLink(deflatedLink(texts['non-ASCII'])), texts['non-ASCII']);
});

for (const compress of [true, false]) {
  test(`links ${compress ? 'with' : 'without'} deflate give back every text`,
       compress ? needsDeflate : {}, async (t) => {
    for (const [name, text] of Object.entries(texts)) {
      await t.test(name, async () => {
        const code = await linkOf(text, {compress});
        assert.equal(code[0], compress ? 'z' : 't');
        assert.match(code, /^[zt][A-Za-z0-9_-]*$/);
        assert.equal(await textOfLink(code), text);
      });
    }
  });
}

test('a link whose code holds - and _ is read with them', async () => {
  const code = await linkOf(texts['codes with - and _'], {compress: false});
  assert.match(code, /[-_]/);
  assert.equal(await textOfLink(code), texts['codes with - and _']);
});

// A deflated link as the page makes one, made here by node's zlib.
const deflatedLink = (text) =>
  'z' + base64url(deflateRawSync(Buffer.from(text, 'utf8'), {level: 9}));

test('a broken link is refused in the page\'s own words', async (t) => {
  const whole = await linkOf(texts['the sample'], {compress: false});
  const broken = {
    'not base64url': 'z+/=',
    'an unknown form': 'q' + whole.slice(1),
    'empty': '',
    'a stray character': 't' + base64url(new TextEncoder().encode('1 2 3')) + '!',
    'not UTF-8': 't' + base64url(Uint8Array.from([0xff, 0xfe, 0x31])),
  };
  for (const [name, code] of Object.entries(broken)) {
    await t.test(name, () => assert.rejects(textOfLink(code), (error) => {
      assert.match(error.message, /^(its|it is|it holds|this browser)/);
      assert.doesNotMatch(error.message, /base64|UTF-8|deflate/i, 'a word of the encoding');
      return true;
    }));
  }
});

test('a deflated link cut short is refused', needsDeflate, async () => {
  await assert.rejects(textOfLink(deflatedLink(texts['the sample']).slice(0, 12)),
                       /its compressed text is broken/);
});

test('a browser without CompressionStream makes plain links, and says it cannot unpack one',
     async () => {
  const {CompressionStream: compress, DecompressionStream: decompress} = globalThis;
  const deflated = deflatedLink(texts['the sample']);
  delete globalThis.CompressionStream;
  delete globalThis.DecompressionStream;
  try {
    const plain = await linkOf(texts['the sample']);
    assert.equal(plain[0], 't');
    assert.equal(await textOfLink(plain), texts['the sample']);
    await assert.rejects(textOfLink(deflated), /this browser cannot unpack it/);
  } finally {
    Object.assign(globalThis, {CompressionStream: compress, DecompressionStream: decompress});
  }
});

test('an address that looks like a link of this page mistyped is told from one that is not',
     async (t) => {
  const cases = [
    ['#planet=tMyAwLjg', true], ['#planets', true], ['#Planets=tMyAwLjg', true],
    ['#planets:tMyAwLjg', true], ['#planets=tMyAwLjg', false], ['', false], ['#top', false],
    ['#planetarium', false],
  ];
  for (const [hash, mistyped] of cases)
    await t.test(JSON.stringify(hash), () => assert.equal(looksMistyped(hash), mistyped));
});

test('a link past 8,000 characters is said to be too long to share, with the way to share', () => {
  assert.equal(linkWarning(shareLimit), null);
  const words = linkWarning(shareLimit + 1);
  assert.match(words, /8,001 characters/);
  assert.match(words, /Download/);
});
