// The page's service worker: it keeps the page's folder, so that a visitor who has opened the
// page once opens it again, and runs it, with no network. Online, every file comes from the
// server, so a visit online gets the newest page; what is kept is the whole folder of the newest
// version seen, replaced as one when the next comes (the build writes the version and the files
// into this file, so that a new page is a new worker).
const version = '@VERSION@';
const files = [/* @FILES@ */]; // the build writes the names in
const kept = 'planets-' + version;

self.addEventListener('install', (event) => {
  // Asked of the server, not of the browser's cache, which may hold an older version's files.
  const requests = files.map((file) => new Request(file, {cache: 'no-cache'}));
  event.waitUntil(caches.open(kept)
                      .then((cache) => cache.addAll(requests))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter(
                          (name) => name.startsWith('planets-') && name !== kept)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  // Asked of the server each time (an unchanged file costs a round trip, not its bytes): a host
  // that sends no cache headers leaves browsers to keep its files for a while on a guess, which
  // would show a visitor the old page after a new one is out.
  event.respondWith(fetch(event.request, {cache: 'no-cache'}).catch(async (failed) => {
    const found = await (await caches.open(kept)).match(event.request, {ignoreSearch: true});
    if (found)
      return found;
    throw failed;
  }));
});
