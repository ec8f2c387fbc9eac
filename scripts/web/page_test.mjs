// The browser test of the web build: headless Chromium plays the page by touch, at a phone's
// landscape size, and checks what a player would see.
//
//   node scripts/web/page_test.mjs BUILD_DIR
//
// 1. Loads hillfire.html from a local server on a fresh profile, waits for the first frame, and
//    taps through the "tap to start" cover, the start control and the first map.
// 2. Waits for the battle's first turn (the human's), checks a screenshot is the battle (not
//    blank, not the menu), and fires with two fingers down (joystick held, fire button pressed
//    and released): the shot must come.
// 3. Lets the autoplay pilot play one battle to its results screen, then reloads the page and
//    checks the best score the game reads back from the browser's storage is the stored one;
//    switches the menu to English and checks a reload keeps that too.
// 4. Faults of the stored settings, written into the browser's storage as another page could: a
//    damaged file (set aside, one console line, the notice on the screen), records whose time is
//    a number or a string (replaced, and later saves still go through), and a save the storage
//    refuses (the notice on the screen).
// 5. Addresses the game cannot start with: the cover says why instead of loading for ever.
//
// On the way (scripts/web/phone_checks.mjs): the first visit on emulated 4G with a CPU four times
// slower (bytes transferred, first frame, the loading bar), the manifest and icons, the battle at
// two phone sizes with safe-area insets, the wake lock and vibrations of a battle, the frame rate
// of a computer turn on the slow CPU, and the service worker (a battle with no server, a new
// version taking over).
//
// Screenshots of the loading bar, the manifest, the menu, the battles and the results go to
// BUILD_DIR/shots/. The last line on stdout is a JSON summary of every figure.
// Chromium is driven over the DevTools protocol on a pipe, so nothing beyond node is needed.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { servePage } from "./serve.mjs";
import { firstVisit, frameRate, manifestCheck, offlineAndNewVersion, safeAreaBattle } from "./phone_checks.mjs";

const buildDir = path.resolve(process.argv[2] || "build-web");
const shots = path.join(buildDir, "shots");
const W = 844, H = 390;  // a phone held sideways, in CSS pixels
const dpr = Number(process.env.HF_WEB_DPR || 1);
const browser = process.env.HF_CHROMIUM || "chromium";

function fail(message) {
  console.error("web test: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ------------------------------------------------------------------ a local server for the page

// The page's files as a web server sends them: precompressed, with cache headers (serve.mjs).
const serve = (dir) => servePage(dir);

// ------------------------------------------------------------------ Chromium over a pipe

class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "hillfire-web-"));
    const args = ["--headless=new", "--remote-debugging-pipe", `--user-data-dir=${this.profile}`,
      "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--mute-audio",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      `--window-size=${W},${H}`, "--lang=ja", "--accept-lang=ja,en"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root cannot sandbox
    this.proc = spawn(browser, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    this.proc.on("error", (e) => fail(`cannot start ${browser}: ${e.message}`));
    this.stderr = "";
    this.proc.stderr.on("data", (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = "";
    this.proc.stdio[4].on("data", (chunk) => {
      buffer += chunk.toString("utf8");
      let end;
      while ((end = buffer.indexOf("\0")) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && this.pending.has(msg.id)) {
          const { resolve, reject, method } = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`)); else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(msg) + "\0");
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }
  // Stops Chromium and, once it has exited (it writes to its profile until then), removes the profile.
  async close() {
    const exited = new Promise((resolve) => this.proc.once("exit", resolve));
    this.proc.kill();
    await Promise.race([exited, sleep(5000)]);
    // Its helper processes may still be writing for a moment: retried, and a profile that will
    // not go is left in the temporary folder rather than failing the test.
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
    } catch (e) {
      console.warn(`web test: the browser profile ${this.profile} was left behind (${e.message})`);
    }
  }
}

// One tab at a phone's landscape size with touch.
class Page {
  constructor(b, sessionId) {
    this.b = b;
    this.s = sessionId;
    this.console = [];
    this.errors = [];
    b.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === "Runtime.consoleAPICalled")
        this.console.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown")
        this.errors.push(m.params.exceptionDetails.exception?.description || m.params.exceptionDetails.text);
    });
  }
  static async open(b) {
    const { targetId } = await b.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await b.send("Target.attachToTarget", { targetId, flatten: true });
    const p = new Page(b, sessionId);
    await p.send("Runtime.enable");
    await p.send("Page.enable");
    await p.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: dpr, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    return p;
  }
  send(method, params) { return this.b.send(method, params, this.s); }
  async eval(expr) {
    const r = await this.send("Runtime.evaluate", { expression: expr, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) fail(`page script failed: ${expr}: ${r.exceptionDetails.text}`);
    return r.result.value;
  }
  async waitFor(expr, what, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const v = await this.eval(expr);
      if (v) return v;
      if (this.errors.length) fail(`the page threw while waiting for ${what}: ${this.errors[0]}`);
      if (Date.now() > until) fail(`no ${what} within ${seconds} s; console:\n  ${this.console.slice(-15).join("\n  ")}`);
      await sleep(100);
    }
  }
  // Touch points in CSS pixels from the top-left, each {x, y, id}.
  touch(type, points) { return this.send("Input.dispatchTouchEvent", { type, touchPoints: points }); }
  async tap(x, y) {
    await this.touch("touchStart", [{ x, y, id: 0 }]);
    await sleep(80);
    await this.touch("touchEnd", []);
    await sleep(80);
  }
  // The centre of a named control in CSS pixels, once the game shows it.
  async control(name, seconds = 10) {
    const c = await this.waitFor(`hillfire.control(${JSON.stringify(name)})`, `control ${name} on the screen`, seconds);
    return [c.x, c.y];
  }
  async tapControl(name) { await this.tap(...(await this.control(name))); }
  async screenshot(name) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    const file = path.join(shots, name);
    fs.writeFileSync(file, Buffer.from(data, "base64"));
    return decodePng(Buffer.from(data, "base64"));
  }
}

// ------------------------------------------------------------------ reading the screenshots

// RGBA pixels of an 8-bit RGB or RGBA PNG (what Chromium writes).
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("ascii", pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) fail("unexpected PNG format");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(width * height * 4), prev = Buffer.alloc(stride);
  let line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 4; k++) out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
    line.copy(prev);
  }
  return { width, height, rgba: out };
}

// Distinct colours (to 4 bits a channel) and, against another picture, the share of pixels that
// differ clearly.
function colours(img) {
  const seen = new Set();
  for (let i = 0; i < img.rgba.length; i += 4)
    seen.add((img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | img.rgba[i + 2] >> 4);
  return seen.size;
}
function differing(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let n = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    const d = Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
    if (d > 48) n++;
  }
  return n / (a.width * a.height);
}

// ------------------------------------------------------------------ the test

// The "tap to start" cover fills the page; the game's controls are found by name (HostPage).
const cover = [W / 2, H / 2];
const events = (type) => `hillfire.events.filter(e => e.type === ${JSON.stringify(type)})`;

async function main() {
  for (const f of ["hillfire.html", "hillfire.js", "hillfire.wasm", "hillfire.ttf", "sw.js", "hillfire.wasm.br"])
    if (!fs.existsSync(path.join(buildDir, f))) fail(`${f} is missing in ${buildDir}`);
  fs.mkdirSync(shots, { recursive: true });
  // The files as the server sends them to a browser that takes brotli.
  const br = (f) => fs.statSync(path.join(buildDir, f + ".br")).size;
  const size = { wasm: br("hillfire.wasm"), font: br("hillfire.ttf"), js: br("hillfire.js"), html: br("hillfire.html") };

  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/hillfire.html`;
  const b = new Browser();
  const summary = { size_brotli_bytes: { ...size, total: size.wasm + size.font + size.js + size.html } };
  try {
    const page = await Page.open(b);
    const shot = async (name) => colours(await page.screenshot(name));

    // 0. The first visit of a phone on 4G, with its loading bar; the page's files are kept for
    //    offline play by the end of it, so the loads below come from the service worker.
    summary.first_visit = await firstVisit(page, url, server, shot);
    if (summary.first_visit.bar_shot_colours < 4) fail("the loading screenshot looks blank");

    // 1. Load, cover, menu.
    await page.send("Page.navigate", { url });
    await page.waitFor("window.hillfire && hillfire.frames > 0", "first frame", 60);
    summary.first_frame_ms = Math.round(await page.eval("hillfire.firstFrameMs"));
    // The browser is started in Japanese: a first visit speaks the browser's language.
    if (!(await page.eval("hillfire.ready && hillfire.bestScore === 0 && hillfire.language === 'ja'")))
      fail("a fresh profile should start with no best score, in the browser's language (Japanese)");
    await sleep(700);
    const coverShot = await page.screenshot("cover.png");
    await page.tap(...cover);
    if (!(await page.eval("hillfire.started && document.getElementById('start').classList.contains('hidden')")))
      fail("the tap did not lift the cover");
    summary.audio = await page.eval("audioContexts.map(c => c.state).join(',') || 'none'");
    await sleep(400);
    const menu = await page.screenshot("menu.png");
    if (colours(menu) < 40) fail("the menu looks blank");
    if (differing(menu, coverShot) < 0.2) fail("the cover did not go away");
    if ((await page.eval("hillfire.scene")) !== 0) fail("the first scene is not the menu");
    summary.manifest = await manifestCheck(page, shot);

    // 2. Start control, first map, the battle's first turn.
    await page.tapControl("StartButton");
    await page.tapControl("MapButton0");
    await page.waitFor(`${events("round")}.length > 0 && hillfire.scene === 1`, "battle turn", 60);
    const first = (await page.eval(`${events("round")}[0]`));
    if (first.tank !== 0) fail(`the first turn should be the human's, got ${JSON.stringify(first)}`);
    await sleep(1500);  // the camera settles on the tank
    const battle = await page.screenshot("battle.png");
    if (colours(battle) < 40) fail("the battle looks blank");
    if (differing(battle, menu) < 0.25) fail("the battle looks like the menu");

    // Turning the phone or resizing the window: the canvas follows the page.
    await page.send("Emulation.setDeviceMetricsOverride", { width: 740, height: 360, deviceScaleFactor: dpr,
      mobile: true, screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await page.waitFor(`canvas.width === ${740 * dpr} && canvas.height === ${360 * dpr}`, "canvas resized to 740 x 360", 5);
    await sleep(500);
    const resized = await page.screenshot("battle-740x360.png");
    if (resized.width !== 740 * dpr || colours(resized) < 40)
      fail("the resized battle looks wrong");
    await page.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: dpr, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await page.waitFor(`canvas.width === ${W * dpr} && canvas.height === ${H * dpr}`, "canvas back at 844 x 390", 5);

    // Phones with a notch and rounded corners: the battle keeps clear of them.
    summary.safe_area = [await safeAreaBattle(page, 844, 390, dpr, shot), await safeAreaBattle(page, 932, 430, dpr, shot)];
    await page.send("Emulation.setDeviceMetricsOverride", { width: W, height: H, deviceScaleFactor: dpr, mobile: true,
      screenOrientation: { type: "landscapePrimary", angle: 90 } });
    await page.waitFor(`canvas.width === ${W * dpr} && canvas.height === ${H * dpr}`, "canvas back at 844 x 390", 5);
    // A battle keeps the screen on.
    summary.wake_lock_in_battle = await page.waitFor(`hillfire.wakeLock !== "released" && hillfire.wakeLock`, "wake lock", 5);
    if (summary.wake_lock_in_battle !== "held") fail(`the battle's wake lock: ${summary.wake_lock_in_battle}`);
    // The vibrations the game asks for, recorded (a headless browser has nothing to vibrate).
    await page.eval("hillfire.vibrations = [], navigator.vibrate = (ms) => (hillfire.vibrations.push(ms), true), true");

    // Frame rate during the turn (the page counts frames shown).
    const f0 = await page.eval("hillfire.frames"), t0 = Date.now();
    await sleep(3000);
    summary.fps = Math.round(((await page.eval("hillfire.frames")) - f0) / ((Date.now() - t0) / 1000) * 10) / 10;

    // Two fingers: the joystick held to the right while the fire button is held and released.
    const [jx, jy] = await page.control("Joystick"), [fx, fy] = await page.control("FireButton");
    await page.touch("touchStart", [{ x: jx, y: jy, id: 1 }]);
    await page.touch("touchMove", [{ x: jx + 45, y: jy, id: 1 }]);
    await sleep(300);
    await page.touch("touchStart", [{ x: jx + 45, y: jy, id: 1 }, { x: fx, y: fy, id: 2 }]);
    await sleep(700);
    await page.touch("touchEnd", [{ x: jx + 45, y: jy, id: 1 }]);
    await sleep(200);
    await page.touch("touchEnd", []);
    await page.waitFor(`${events("shot")}.some(e => e.tank === 0)`, "shot from the human's tank", 10);
    summary.vibrations_on_firing = await page.eval("hillfire.vibrations.slice()");
    if (!summary.vibrations_on_firing.length) fail("firing did not vibrate");

    // The computer's turn that follows, on a phone's CPU: the frame rate it keeps.
    await page.waitFor(`${events("round")}.some(e => e.tank !== 0)`, "the computer's turn", 15);
    await sleep(500);
    summary.computer_turn = await frameRate(page, 4);

    // The service worker, in a browser and on an origin of their own: a battle with no server,
    // then a new version.
    const other = new Browser();
    try {
      const tab = await Page.open(other);
      summary.service_worker = await offlineAndNewVersion(tab, buildDir, async () => {
        await tab.tap(...cover);
        await tab.tapControl("StartButton");
        await tab.tapControl("MapButton0");
        await tab.waitFor(`${events("round")}.length > 0 && hillfire.scene === 1`, "battle turn with no server", 60);
        await tab.screenshot("battle-offline.png");
      });
      if (tab.errors.length) fail(`the offline page threw: ${tab.errors[0]}`);
    } finally {
      await other.close();
    }

    // 3. One battle by the autoplay pilot to its results screen; the best score survives a reload.
    await page.send("Page.navigate", { url: url + "?autoplay=1&battles=1&tanks=2" });
    await page.waitFor("window.hillfire && hillfire.frames > 0", "first frame (autoplay)", 60);
    // The pilot leaves the results screen after a second; the page holds its frames a moment
    // after the screen opens, so the screenshot sees it whole.
    await page.eval(`(() => { const shown = Module.onFrameShown; let since = 0;
      Module.onFrameShown = () => { shown(); if (hillfire.scene === 2 && ++since === 20) { Module.pauseMainLoop(); hillfire.held = true; } }; })()`);
    await page.tap(...cover);
    await page.waitFor("hillfire.scene === 2 && hillfire.held", "results screen", 240);
    if (!(await page.eval(`hillfire.control("HomeButton") && hillfire.control("RestartButton")`)))
      fail("the results screen shows no home and restart controls");
    const results = await page.screenshot("results.png");
    if (colours(results) < 20) fail("the results screen looks blank");
    if (differing(results, menu) < 0.1) fail("the results screen looks like the menu");
    await page.eval("Module.resumeMainLoop()");
    const over = await page.eval(`${events("gameover")}[0]`);
    summary.autoplay_battle = { won: over.won, score: over.score };
    await page.waitFor("hillfire.scene === 0", "menu after the results", 60);
    summary.wake_lock_in_menu = await page.eval("hillfire.wakeLock");
    if (summary.wake_lock_in_menu !== "released") fail(`the menu holds the wake lock (${summary.wake_lock_in_menu})`);
    await sleep(1000);  // the storage write finishes after the call that started it
    await page.send("Page.navigate", { url });
    await page.waitFor("window.hillfire && hillfire.ready", "reloaded page", 60);
    const best = await page.eval("hillfire.bestScore");
    summary.best_score_after_reload = best;
    if (best !== Math.max(0, over.score)) fail(`stored best score ${best} after the reload, expected ${over.score}`);
    // Vibration switched off in the menu: kept with the other settings.
    await page.tap(...cover);
    await page.tapControl("VibrationButton");
    await sleep(1000);  // the storage write finishes after the call that started it
    await page.send("Page.navigate", { url });
    await page.waitFor("window.hillfire && hillfire.ready", "reloaded page (vibration)", 60);
    if ((await page.eval("hillfire.vibration")) !== false) fail("vibration switched off did not survive a reload");

    // The language chosen in the menu survives a reload too.
    await page.tap(...cover);
    await page.tapControl("LanguageButton");  // the list of languages
    await sleep(300);
    await page.tapControl("Language_en");
    await sleep(1000);  // the storage write, as above
    await page.screenshot("menu-english.png");
    await page.send("Page.navigate", { url });
    await page.waitFor("window.hillfire && hillfire.ready", "reloaded page (language)", 60);
    summary.language_after_reload = await page.eval("hillfire.language");
    if (summary.language_after_reload !== "en") fail(`language ${summary.language_after_reload} after the reload, expected en`);

    // 4. Faults of the stored settings.
    await storedSettingsFaults(page, url);

    // 5. Addresses the game refuses: a message on the cover, no game started.
    for (const [query, says] of [["?tanks=99", 'tanks "99": expected a whole number from 1 to 7'],
                                 ["?map=9", 'map "9": expected a whole number from 0 to'],
                                 ["?battles=0", 'battles "0": expected a whole number from 1 to 1000'],
                                 ["?tanks=2&tanks=3", "tanks is given twice"],
                                 ["?autoplay=1&tanks=two", 'tanks "two": expected a whole number']]) {
      await page.send("Page.navigate", { url: url + query });
      const refused = await page.waitFor("window.hillfire && hillfire.refused", `refusal of ${query}`, 60);
      if (!refused.includes(says)) fail(`${query}: the cover says "${refused}", expected "${says}"`);
      const cover = await page.eval("document.getElementById('start-text').textContent");
      if (!cover.includes("无法开始") || cover.includes("载入中")) fail(`${query}: the cover reads "${cover}"`);
      await sleep(300);
      if ((await page.eval("hillfire.frames")) !== 0) fail(`${query}: the game started anyway`);
      if (query === "?tanks=99") await page.screenshot("refused-address.png");
    }
    summary.refused_addresses = 5;

    if (page.errors.length) fail(`the page threw: ${page.errors[0]}`);
    console.error("web test: passed; screenshots in " + shots);
    console.log(JSON.stringify(summary));
  } finally {
    await b.close();
    server.close();
  }
}

// The file system's own database, as the page's storage script mounts it (IDBFS: one record per
// file, keyed by its path, with its time, mode and contents).
const settingsDb = "/persistent", settingsFile = "/persistent/hillfire/settings.json";
function putSettingsRecord(page, timestamp, text) {
  return page.eval(`new Promise((resolve, reject) => {
    const open = indexedDB.open(${JSON.stringify(settingsDb)});
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(["FILE_DATA"], "readwrite");
      tx.objectStore("FILE_DATA").put({ timestamp: ${timestamp}, mode: 33188,
        contents: new TextEncoder().encode(${JSON.stringify(text)}) }, ${JSON.stringify(settingsFile)});
      tx.oncomplete = () => { open.result.close(); resolve(true); };
      tx.onerror = () => reject(tx.error);
    };
  })`);
}

// Reloads the page and waits for the game to have read its settings; the console lines about the
// settings since the reload come back.
async function reload(page, url, what) {
  page.console.length = 0;
  await page.send("Page.navigate", { url });
  await page.waitFor("window.hillfire && hillfire.ready && hillfire.frames > 0", what, 60);
  return page.console.filter((l) => l.includes("settings"));
}

async function storedSettingsFaults(page, url) {
  const noticeShown = (id) => `hillfire.events.some(e => e.type === "notice" && e.text === ${JSON.stringify(id)})
                               && hillfire.control("SettingsNotice")`;
  // A damaged file: text the JSON reader would stop reading at its NUL byte.
  await putSettingsRecord(page, "new Date()", '{"score": 5000}\u0000garbage');
  let lines = await reload(page, url, "reload over a damaged file");
  if (lines.length !== 1 || !lines[0].includes("is damaged (not valid JSON: a NUL byte at offset 15)"))
    fail(`a damaged file should be one console line, got:\n  ${lines.join("\n  ")}`);
  if ((await page.eval("hillfire.bestScore")) !== 0) fail("the damaged file's best score was read");
  await page.tap(...cover);
  await page.waitFor(noticeShown("settings_reset"), "the notice of the reset best score", 5);
  await page.screenshot("notice-reset.png");

  // Records whose time is a number, then a string: replaced, their contents read, and a later save
  // (the language switch) is kept.
  for (const [timestamp, language] of [["12345", "en"], ['"2024-05-01"', "zh"]]) {
    await putSettingsRecord(page, timestamp, `{"score": 7, "language": ${language === "en" ? 0 : 1}}`);
    lines = await reload(page, url, `reload over a record timed ${timestamp}`);
    if (lines.length !== 1 || !lines[0].includes("had no proper time; it was replaced"))
      fail(`a record timed ${timestamp} should be one console line, got:\n  ${lines.join("\n  ")}`);
    if ((await page.eval("hillfire.bestScore")) !== 7) fail(`the record timed ${timestamp} was not read`);
    await page.tap(...cover);
    await page.tapControl("LanguageButton");  // the list of languages
    await sleep(300);
    await page.tapControl("Language_" + language);
    await sleep(1000);  // the storage write finishes after the call that started it
    if (page.errors.length) fail(`saving after a record timed ${timestamp} threw: ${page.errors[0]}`);
    await reload(page, url, `reload after saving over a record timed ${timestamp}`);
    if ((await page.eval("hillfire.language")) !== language || (await page.eval("hillfire.bestScore")) !== 7)
      fail(`the save after a record timed ${timestamp} was not kept`);
  }

  // A save the browser's storage refuses: the player is told.
  await page.tap(...cover);
  page.console.length = 0;
  await page.eval(`FS.syncfs = (populate, callback) => (callback || populate)(new Error("the storage is full")), true`);
  await page.tapControl("LanguageButton");
  await sleep(300);
  await page.tapControl("Language_en");
  await page.waitFor(noticeShown("settings_not_stored"), "the notice of the setting not saved", 5);
  lines = page.console.filter((l) => l.includes("settings"));
  if (lines.length !== 1 || !lines[0].includes("could not be kept in the browser's storage (Error: the storage is full)"))
    fail(`a refused save should be one console line, got:\n  ${lines.join("\n  ")}`);
  await page.screenshot("notice-not-saved.png");
}

main().catch((e) => {
  if (!process.exitCode) console.error("web test: FAILED: " + e.message);
  process.exitCode = 1;
});
