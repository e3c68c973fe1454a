// The page in another page's frame (embed_code.js): whether this page is one, its link to the
// full page, and the Embed control, which gives a course page the frame for the system shown.

import {embedSnippet, isEmbedded, withEmbedFlag} from './embed_code.js';

export const embedded = isEmbedded(location.search);

// The embedded page's way to the full page, on the system shown: followed as the address
// changes.
export function fullPageLink(link) {
  const follow = () => (link.href = withEmbedFlag(location.href, false));
  follow();
  return {changed: follow};
}

// button: Embed; code: the snippet's read-only box, shown once asked for; note: the words on
// the last press, shared with Copy link.
export function embedControl({button, code, note}) {
  button.addEventListener('click', async () => {
    code.value = embedSnippet(location.href);
    code.hidden = false;
    try {
      await navigator.clipboard.writeText(code.value);
      note.textContent = "The frame is copied: paste it into your page's HTML.";
    } catch {
      note.textContent = 'This browser did not let the page copy it: copy it from the box.';
      code.focus();
      code.select();
    }
  });
  // The snippet shown is of the system shown, or goes.
  return {
    changed: () => {
      if (!code.hidden)
        code.value = embedSnippet(location.href);
    },
  };
}
