// Once a system has run, the page's folder is kept by the service worker (sw.js), for visits with
// no network; not before, so that a first visit on a slow link spends it on the picture.

let asked = false;

export function keepOffline() {
  if ('serviceWorker' in navigator && !asked) {
    asked = true;
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
}
