// The page's address: the system's text in its fragment, which no server sees, written as the
// system changes and read when the visitor opens a link or moves Back and Forward.

import {linkKey, linkOf, linkWarning, looksMistyped, textOfLink} from './link.js';

const encoder = new TextEncoder();

// longLink: the words beside the text box on a link too long to share; requests: runs.js's;
// textBox, runs, output: text_box.js's, run.js's and output.js's; openSample(insideOf): the
// sample, as a request of its own, or at once inside the start of another (sample.js);
// changed(), when given, hears each new address.
export function pageAddress({longLink, requests, textBox, runs, output, openSample,
                             changed = () => {}}) {
  let shared = ''; // the fragment this page wrote last, which is no news when it comes back

  // A link too long for the places it would be shared in is said to be so, beside the words on
  // sharing, with the way that keeps the whole system.
  function warnOfLink() {
    const words = location.hash.startsWith(linkKey) ? linkWarning(location.href.length) : null;
    longLink.textContent = words || '';
    longLink.hidden = words === null;
    changed();
  }

  // The address follows the system, text or null for one the box does not show, without a new
  // history entry for each: back and forward move between the systems of the links the visitor
  // opened. A link still being made when a newer system has come is not written.
  async function share(text, isNewest) {
    const hash = text === null ? '' : linkKey + (await linkOf(text));
    if (!isNewest())
      return;
    shared = hash;
    history.replaceState(null, '', hash || location.pathname + location.search);
    warnOfLink();
  }

  // The sample in place of the address's system, inside the start of a request whose isNewest
  // is given: the address goes, and `words` say why.
  async function sampleInPlace(isNewest, words) {
    await openSample(isNewest);
    if (!isNewest())
      return;
    history.replaceState(null, '', location.pathname + location.search);
    shared = '';
    warnOfLink();
    output.show(words, 'page');
  }
  const sampleRequest = (words) => requests.request({
    bytes: null,
    name: 'The sample',
    start: (bytes, isNewest) => sampleInPlace(isNewest, words),
  });

  // The address's system: a link's, or the sample for an address with none. A link that cannot
  // be read, or that looks like one mistyped, says so in the page's words, and leaves the
  // address. One that the visitor chooses not to run leaves it too, for the system that runs;
  // where none runs yet, as in a new tab, the sample runs, with a word on why.
  function open() {
    const before = shared; // the address of the system that runs, if one does
    shared = location.hash;
    if (looksMistyped(location.hash)) {
      const found = location.hash.length > 16 ? location.hash.slice(0, 15) + '…' : location.hash;
      return sampleRequest('The address ends in ' + found + ', which is not a link of this ' +
                           'page: its links begin ' + linkKey + '. Here is the sample.');
    }
    if (!location.hash.startsWith(linkKey))
      return openSample();
    const text = textOfLink(location.hash.slice(linkKey.length)).then(
        (linked) => linked, (error) => ({broken: error.message}));
    return requests.request({
      bytes: text.then((t) => (typeof t === 'string' ? encoder.encode(t) : null)),
      name: "The link's system",
      start: async (bytes, isNewest) => {
        const linked = await text;
        if (typeof linked === 'string') {
          textBox.fill(linked, null);
          // The box's text, which has LF line ends.
          runs.start(bytes, "the link's system", textBox.value());
          return;
        }
        await sampleInPlace(isNewest, "The link's system could not be read: " + linked.broken +
                            '. Here is the sample.');
      },
      kept: () => {
        history.replaceState(null, '', before || location.pathname + location.search);
        shared = before;
        warnOfLink();
        if (!runs.hasRun())
          sampleRequest("The link's system was not run, as you chose. Here is the sample.");
      },
    });
  }

  addEventListener('hashchange', () => {
    if (location.hash !== shared)
      open();
  });

  return {open, share, warnOfLink};
}
