// Keeps Lumen Drift playable offline after the first visit. The build stamps VERSION with a
// hash of the files below, so a new build fills a new cache and the old one is dropped once
// the new worker takes over.
'use strict';

const VERSION = '@LD_BUILD_VERSION@';
const CACHE = 'lumendrift-' + VERSION;
const SHELL = [
  './',
  'index.html',
  'app.js',
  'style.css',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'lumendrift.js',
  'lumendrift.wasm',
  'lumendrift.data',
];

self.addEventListener('install', (event) => {
  // cache: 'reload' so a fresh worker never stores what the browser's HTTP cache kept.
  event.waitUntil(
    caches
      .open(CACHE)
      .then((c) => c.addAll(SHELL.map((u) => new Request(u, { cache: 'reload' }))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((k) => k.startsWith('lumendrift-') && k !== CACHE).map((k) => caches.delete(k))),
      )
      .then(() => self.clients.claim()),
  );
});

// The shell comes from the cache, so a player on a train gets the game; anything else the page
// asks for goes to the network. A page opened at any address of the scope gets the shell's page.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(async (c) => {
      const hit = await c.match(req, { ignoreSearch: true });
      if (hit) return hit;
      try {
        return await fetch(req);
      } catch (e) {
        if (req.mode === 'navigate') {
          const shell = await c.match('index.html');
          if (shell) return shell;
        }
        throw e;
      }
    }),
  );
});
