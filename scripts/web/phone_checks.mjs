// The page test's checks of what a phone needs of the page: how much a first visit costs and how
// soon it shows its first frame on a phone's network and CPU, the frame rate of a computer turn on
// that CPU, the manifest and icons, the safe-area insets, and the service worker (offline play,
// a new version taking over). scripts/web/page_test.mjs drives them; each takes its tab (`page`:
// send, eval, waitFor, screenshot) and returns the figures for the test's summary.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { servePage } from "./serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function fail(message) {
  console.error("web test: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// A phone on a 4G network: 9 Mbit/s down, 70 ms round trip (DevTools' own "fast 4G" figures),
// with a CPU four times slower than this machine's.
export const phone4G = { offline: false, latency: 70, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
export const phoneCpuSlowdown = 4;

// Every byte the server sends (headers and bodies), over all its connections.
export function countBytes(server) {
  const live = new Set();
  let closed = 0;
  server.on("connection", (socket) => {
    live.add(socket);
    socket.on("close", () => { live.delete(socket); closed += socket.bytesWritten; });
  });
  return { get bytes() { return closed + [...live].reduce((n, s) => n + s.bytesWritten, 0); } };
}

// Stops a server, its open connections too.
export function stopServer(server) {
  const stopped = new Promise((resolve) => server.close(resolve));
  server.closeAllConnections?.();
  return stopped;
}

// A first visit on a fresh profile: the page loads on 4G with the slow CPU, its loading bar is
// photographed on the way, and the page's own transfers (DevTools) and everything the server sent
// until the service worker has kept the files for offline play are counted.
export async function firstVisit(page, url, server, shot) {
  const served = countBytes(server);
  const transfers = new Map();
  page.b.listeners.push((m) => {
    if (m.sessionId !== page.s) return;
    if (m.method === "Network.loadingFinished") transfers.set(m.params.requestId, m.params.encodedDataLength);
  });
  await page.send("Network.enable");
  await page.send("Network.setCacheDisabled", { cacheDisabled: false });
  await page.send("Network.emulateNetworkConditions", phone4G);
  await page.send("Emulation.setCPUThrottlingRate", { rate: phoneCpuSlowdown });
  await page.send("Page.navigate", { url });
  // The bar while the code arrives: the cover, the bar part-way, the bytes so far.
  const bar = await page.waitFor(`window.pageFiles && pageFiles.total > 0 && pageFiles.received > pageFiles.total * 0.25
    && pageFiles.received < pageFiles.total * 0.9 && document.getElementById("progress-text").textContent`,
  "loading bar part-way", 30);
  const barShot = await shot("loading.png");
  await page.waitFor("window.hillfire && hillfire.frames > 0", "first frame on 4G", 60);
  const t = await page.eval("({ first: hillfire.firstFrameMs, ...hillfire.timings })");
  await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await page.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.waitFor("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))", "service worker active", 30);
  await sleep(500);
  const pageBytes = [...transfers.values()].reduce((a, b) => a + b, 0);
  return {
    bar_text: bar, bar_shot_colours: barShot,
    first_frame_4g_cpu4x_ms: Math.round(t.first),
    compiled_ms: Math.round(t.compiled), started_ms: Math.round(t.started),
    page_transfer_bytes: pageBytes, first_visit_served_bytes: served.bytes,
  };
}

// Frames per second and the game's own work per frame (ms) over `seconds`, with the CPU slowed as
// a phone's: the page counts its frames; the work is timed around each of the game's frames.
export async function frameRate(page, seconds, slowdown = phoneCpuSlowdown) {
  await page.eval(`(() => { if (hillfire.work) return; hillfire.work = [];
    let t0 = 0; Module.preMainLoop = () => { t0 = performance.now(); };
    Module.postMainLoop = () => { if (hillfire.work.length < 100000) hillfire.work.push(performance.now() - t0); }; })()`);
  await page.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
  await page.eval("hillfire.work.length = 0");
  const f0 = await page.eval("hillfire.frames"), t0 = Date.now();
  await sleep(seconds * 1000);
  const frames = (await page.eval("hillfire.frames")) - f0, wall = (Date.now() - t0) / 1000;
  const work = (await page.eval("hillfire.work.slice()")).sort((a, b) => a - b);
  await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  const at = (q) => work.length ? Math.round(work[Math.min(work.length - 1, Math.floor(q * work.length))] * 10) / 10 : null;
  return { fps: Math.round(frames / wall * 10) / 10, work_ms_median: at(0.5), work_ms_p90: at(0.9) };
}

// The manifest as the browser reads it (no errors, the fields a home screen needs) and its icons
// (each loads at its stated size and is a picture, not a blank square). A page showing them is
// photographed.
export async function manifestCheck(page, shot) {
  const { url, errors, data } = await page.send("Page.getAppManifest", {});
  if (!url || !url.endsWith("hillfire.webmanifest")) fail(`the page names no manifest (got ${url})`);
  if (errors && errors.length) fail(`the manifest has errors: ${JSON.stringify(errors)}`);
  const m = JSON.parse(data);
  for (const [key, want] of [["display", "fullscreen"], ["orientation", "landscape"], ["name", "Hillfire"]])
    if (m[key] !== want) fail(`the manifest's ${key} is ${m[key]}, expected ${want}`);
  if (!/^#[0-9a-f]{6}$/i.test(m.theme_color || "")) fail("the manifest has no theme colour");
  const icons = await page.eval(`Promise.all(${JSON.stringify(m.icons)}.map((icon) => new Promise((resolve) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement("canvas"); c.width = img.naturalWidth; c.height = img.naturalHeight;
      const g = c.getContext("2d"); g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data, seen = new Set();
      for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4);
      resolve({ src: icon.src, sizes: icon.sizes, got: img.naturalWidth + "x" + img.naturalHeight, colours: seen.size });
    };
    img.onerror = () => resolve({ src: icon.src, sizes: icon.sizes, got: "none", colours: 0 });
    img.src = icon.src;
  })))`);
  for (const i of icons) {
    if (i.got !== i.sizes) fail(`icon ${i.src} is ${i.got}, the manifest says ${i.sizes}`);
    if (i.colours < 30) fail(`icon ${i.src} looks blank (${i.colours} colours)`);
  }
  let installability = null;
  try {
    installability = (await page.send("Page.getInstallabilityErrors", {})).installabilityErrors.map((e) => e.errorId);
  } catch { /* older browsers have no such call */ }
  // A sheet of what was checked, over the page, for the eye.
  await page.eval(`(() => { const d = document.createElement("div"); d.id = "manifest-check";
    d.style.cssText = "position:fixed;inset:0;z-index:9;background:#0b1624;color:#fff;font:15px sans-serif;padding:14px;display:flex;gap:18px;align-items:center";
    d.innerHTML = ${JSON.stringify(m.icons.map((i) => `<img src="${i.src}" style="width:${i.sizes.startsWith("192") ? 96 : 160}px;border-radius:22%">`).join(""))}
      + "<pre style='white-space:pre-wrap;font-size:12px'>" + ${JSON.stringify(JSON.stringify({ name: m.name, display: m.display,
        orientation: m.orientation, theme_color: m.theme_color, start_url: m.start_url, installability }, null, 1))} + "</pre>";
    document.body.appendChild(d); })()`);
  await sleep(300);
  await shot("manifest.png");
  await page.eval(`document.getElementById("manifest-check").remove()`);
  return { icons: icons.map((i) => i.got), installability_errors: installability };
}

// A battle at a phone's size with a notch on the left and a rounded bottom: the canvas keeps clear
// of the insets (and fills the rest), and the battle is photographed.
export async function safeAreaBattle(page, width, height, dpr, shot) {
  const insets = { top: 0, left: 44, bottom: 21, right: 0 };
  await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: dpr, mobile: true,
    screenOrientation: { type: "landscapePrimary", angle: 90 } });
  let emulated = true;
  try {
    await page.send("Emulation.setSafeAreaInsetsOverride", { insets });
  } catch {
    emulated = false;  // a browser without the call: the insets are those of the device (none here)
  }
  const want = emulated ? insets : { top: 0, left: 0, bottom: 0, right: 0 };
  const w = width - want.left - want.right, h = height - want.top - want.bottom;
  await page.waitFor(`canvas.width === ${w * dpr} && canvas.height === ${h * dpr}`, `canvas of ${w} x ${h} inside the safe area`, 5);
  const box = await page.eval("(() => { const r = canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()");
  if (box[0] !== want.left || box[1] !== want.top || box[2] !== w || box[3] !== h)
    fail(`the canvas lies at ${box} at ${width} x ${height}, expected inside the insets ${JSON.stringify(want)}`);
  await sleep(500);
  const img = await shot(`battle-${width}x${height}.png`);
  if (emulated) await page.send("Emulation.setSafeAreaInsetsOverride", { insets: {} });
  return { size: `${width}x${height}`, insets: emulated ? want : "not emulated", canvas: box, colours: img };
}

// Copies the page's files (and their compressed copies) to a folder of their own.
function copyPage(from, to) {
  fs.mkdirSync(to, { recursive: true });
  for (const f of fs.readdirSync(from))
    if (/^(hillfire\.(html|js|wasm|ttf|webmanifest)|icon-\d+\.png|sw\.js)(\.br|\.gz)?$/.test(f))
      fs.copyFileSync(path.join(from, f), path.join(to, f));
}

// The service worker: on a server of its own (an origin of its own), the page is visited once,
// the server goes away and a reload still reaches a battle; then the server comes back with a new
// build, and after a reload the page is the new version, with the old build's cache gone.
export async function offlineAndNewVersion(page, buildDir, play) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "hillfire-site-"));
  try {
    copyPage(buildDir, dir);
    let server = await servePage(dir);
    const port = server.address().port, url = `http://127.0.0.1:${port}/hillfire.html`;
    await page.send("Page.navigate", { url });
    await page.waitFor("window.hillfire && hillfire.frames > 0", "first frame (offline test)", 60);
    const first = await page.eval("hillfire.version");
    await page.waitFor("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))", "service worker installed", 30);
    await stopServer(server);

    // No network: everything from the worker's cache, as far as a battle.
    await page.send("Page.navigate", { url: url + "?tanks=2" });
    await page.waitFor("window.hillfire && hillfire.frames > 0", "first frame with no server", 60);
    if (!(await page.eval("!!navigator.serviceWorker.controller"))) fail("the offline page is not served by the worker");
    await play();
    const offline = { version: first, reached: "battle" };

    // A new build on the same address: the page itself changed, so it is a new version.
    const html = path.join(dir, "hillfire.html");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("</body>", "<!-- a newer build -->\n</body>"));
    execFileSync("node", [path.join(here, "package.mjs"), dir], { stdio: ["ignore", "ignore", "pipe"] });
    server = await servePage(dir, port);
    try {
      await page.send("Page.navigate", { url });
      let second;
      try {
        second = await page.waitFor(`window.hillfire && hillfire.frames > 0 && hillfire.version !== ${JSON.stringify(first)}
          && hillfire.version`, "the new version after a reload", 60);
      } catch (e) {
        const state = await page.eval(`navigator.serviceWorker.getRegistration().then(r => JSON.stringify({ shown: hillfire.version,
          started: hillfire.started, offline: hillfire.offline, active: !!(r && r.active), waiting: !!(r && r.waiting),
          installing: !!(r && r.installing) }))`);
        fail(`${e.message}; the page and its worker: ${state}`);
      }
      const caches = await page.eval("caches.keys()");
      if (caches.length !== 1 || caches[0] !== "hillfire-" + second)
        fail(`after the update the caches are ${JSON.stringify(caches)}, expected only hillfire-${second}`);
      return { offline, updated: { from: first, to: second, caches } };
    } finally {
      await stopServer(server);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
