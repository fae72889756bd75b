// Keeps the page's files for playing offline. Online, every request goes to the network first
// (so a new build arrives at once) and the answer is kept; offline, the kept copy answers. The
// files are fetched into the cache when the worker installs, so the first visit is enough.
'use strict';
const CACHE = 'vorn-offroad';
const FILES = ['./', 'vorn-offroad.html', 'vorn-offroad.js', 'vorn-offroad.wasm', 'vorn-offroad.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  // "no-cache" revalidates with the server: files the page has just loaded come back as 304s.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.match(request, { ignoreSearch: true }).then((kept) => kept ||
    new Response('offline, and this file was never kept', { status: 503 }))));
});
