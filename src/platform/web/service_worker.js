// Keeps the page's files for playing with no network. scripts/web/package.mjs writes this file
// beside the page as sw.js, with the build's version and its list of files filled in below, so
// every build is a new worker: the browser installs it when the page is next served, it fetches
// that build's files into a cache of its own, takes over at once and removes the caches of older
// builds. Until then the old worker goes on serving the old build whole, never a mix of two.
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = "hillfire-" + VERSION;

self.addEventListener("install", (event) => {
  // "no-cache": each file is checked with the server, never taken from an older build's copy in
  // the browser's HTTP cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: "no-cache" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("hillfire-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The page's own files come from this build's cache (the address's options do not matter: the
// page is the same), anything else from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : "";
  if (name === "") name = "hillfire.html";
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((kept) => kept || fetch(request)));
});
