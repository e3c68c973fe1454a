// The embedded page's address and the snippet for a course page: the flag read and written
// without losing the system in the fragment or a host's own parameters, and the snippet's
// attributes quoted safely.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {embedSnippet, isEmbedded, withEmbedFlag} from '../../web/embed_code.js';

test('the flag is read among the query parameters, by its name alone', async (t) => {
  const cases = [
    ['', false], ['?embed', true], ['?embed=1', true], ['?utm=x&embed', true],
    ['?embedded', false], ['?x=embed', false], ['?', false],
  ];
  for (const [search, embedded] of cases)
    await t.test(search || 'no query', () => assert.equal(isEmbedded(search), embedded));
});

test('the flag set and taken away keeps the system and the other parameters', async (t) => {
  const cases = [
    ['https://a.example/planets/#planets=AbC-_', 'https://a.example/planets/?embed#planets=AbC-_'],
    ['https://a.example/index.html?utm=x#planets=Q', 'https://a.example/index.html?utm=x&embed#planets=Q'],
    ['https://a.example/?embed#planets=Q', 'https://a.example/?embed#planets=Q'],
  ];
  for (const [full, embedded] of cases) {
    await t.test(full, () => {
      assert.equal(withEmbedFlag(full, true), embedded);
      assert.equal(withEmbedFlag(embedded, false), full.replace('?embed', ''));
    });
  }
});

test('the snippet frames the embedded page, with full screen allowed', () => {
  const snippet = embedSnippet('https://a.example/planets/#planets=AbC');
  assert.equal(snippet,
               '<iframe src="https://a.example/planets/?embed#planets=AbC" ' +
               'title="planets: a flat planetary system" width="480" height="360" ' +
               'allow="fullscreen"></iframe>');
});

test("the snippet's address cannot end its attribute or open a tag", () => {
  const snippet = embedSnippet('https://a.example/?q="x"&y=<b>#planets=Q');
  const src = /^<iframe src="([^"]*)" /.exec(snippet);
  assert.ok(src, snippet);
  assert.doesNotMatch(src[1], /[<"]|&(?!amp;|quot;|lt;)/);
  assert.match(snippet, / allow="fullscreen"><\/iframe>$/);
});
