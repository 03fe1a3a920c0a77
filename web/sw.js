// Skybeam's service worker: keeps this build's files so the game starts offline, and
// hands over cleanly to the next build.
//   - One cache per build, named by its version; the page asks for the game's files
//     with that version in the address, so two builds' files never mix.
//   - Installing fills the new cache (from the HTTP cache when the page has just loaded
//     them); activating deletes every other build's cache.
//   - The page itself comes from the network when there is one (a new deploy is seen on
//     the next load) and from the cache when there is none; the versioned files come
//     from the cache first.
'use strict';
const VERSION = '@SKYBEAM_VERSION@';
const CACHE = 'skybeam-' + VERSION;
const PAGE = ['./', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
const GAME = ['skybeam.js', 'skybeam.wasm', 'skybeam.data'].map((f) => f + '?v=' + VERSION);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE.concat(GAME))).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('skybeam-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page: fresh when online (and kept for the next offline start), else the kept one.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('./', copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match('./')).then((kept) => kept || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((kept) => kept || fetch(request))));
});
