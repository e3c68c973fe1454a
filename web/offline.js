// Once a system has run, the page's folder is kept by the service worker (sw.js), for visits with
// no network; not before, so that a first visit on a slow link spends it on the picture.

// Not for a page embedded in another's frame: there the browser keeps the worker and its copy
// of the folder apart for each site that frames the page, a copy for every course page, while
// the course page itself needs the network to be opened at all.

import {embedded} from './embed.js';

let asked = false;

export function keepOffline() {
  if ('serviceWorker' in navigator && !asked && !embedded) {
    asked = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}
