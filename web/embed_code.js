// The page in another page's frame: the flag in its address that asks for the picture alone,
// the full page's address for the same system, and the <iframe> snippet that a teacher pastes
// into a course page. No DOM.

export const embedFlag = 'embed';

// search: an address's query, as location.search gives it ('?embed', '?a=1&embed' or '').
export const isEmbedded = (search) =>
  search.slice(1).split('&').some((part) => part.split('=')[0] === embedFlag);

// The whole address href with the flag set (on) or gone, its other parameters and its fragment,
// which holds the system, kept.
export function withEmbedFlag(href, on) {
  const url = new URL(href);
  const others =
      url.search.slice(1).split('&').filter((part) => part && part.split('=')[0] !== embedFlag);
  url.search = [...others, ...(on ? [embedFlag] : [])].join('&');
  return url.href;
}

const attribute = (value) =>
  value.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');

// The frame for the page at href, in the size a course page's column holds. allow="fullscreen":
// without it, a frame forbids the page's Full screen.
export function embedSnippet(href, {width = 480, height = 360} = {}) {
  return `<iframe src="${attribute(withEmbedFlag(href, true))}" ` +
         `title="planets: a flat planetary system" width="${width}" height="${height}" ` +
         `allow="fullscreen"></iframe>`;
}
