// Links: a system's text in the page address's fragment, which no server sees. No DOM.

export const linkKey = '#planets=';

const encoder = new TextEncoder();

export function base64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Throws on a code that is not base64url, in the page's own words, which name no encoding.
export function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1)
    throw new Error('it is cut short, or was changed on the way');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function through(stream, bytes) {
  return new Uint8Array(
      await new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer());
}

const canDeflate = () => typeof CompressionStream === 'function';

// "z" and raw deflate where the browser compresses, "t" and the text as it is otherwise.
// compress: false makes the link of a browser that cannot.
export async function linkOf(text, {compress = canDeflate()} = {}) {
  const bytes = encoder.encode(text);
  if (compress) {
    try {
      return 'z' + base64url(await through(new CompressionStream('deflate-raw'), bytes));
    } catch {
      // a browser without deflate-raw: the text as it is
    }
  }
  return 't' + base64url(bytes);
}

// The text of a link's code; throws, in the page's own words, on one that cannot be read.
export async function textOfLink(code) {
  const bytes = fromBase64url(code.slice(1));
  let text = null;
  if (code[0] === 'z') {
    if (typeof DecompressionStream !== 'function')
      throw new Error('this browser cannot unpack it');
    try {
      text = await through(new DecompressionStream('deflate-raw'), bytes);
    } catch {
      throw new Error('its compressed text is broken');
    }
  } else if (code[0] === 't') {
    text = bytes;
  } else {
    throw new Error('it is not a link of this page');
  }
  try {
    return new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(text);
  } catch {
    throw new Error('it holds bytes that are not text');
  }
}

// Whether an address's fragment looks like a link of this page mistyped, as #planet=… or
// #Planets: one that begins with the word, and not with linkKey.
export function looksMistyped(hash) {
  return /^#planets?(?![a-z])/i.test(hash) && !hash.startsWith(linkKey);
}

// Past this length, places where links are shared (chats, mail, forms, address bars) commonly cut
// a link or refuse it.
export const shareLimit = 8000;

// What the page says beside a link of `length` characters, or null for one that travels whole.
export function linkWarning(length) {
  if (length <= shareLimit)
    return null;
  return 'This link is ' + length.toLocaleString('en') + ' characters long, and many places ' +
         'cut links past ' + shareLimit.toLocaleString('en') + '. To share this system whole, ' +
         'Download it and send the file.';
}
