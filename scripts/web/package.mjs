// Makes the browser build a site a web server can serve as it stands: after the link,
//
//   node scripts/web/package.mjs BUILD_DIR
//
// 1. puts the manifest beside the page (the icons are there already: hillfire-page-icon);
// 2. names the build by a hash of its files, and stamps that version and every file's size into
//    hillfire.html (its loading bar counts against them);
// 3. writes the service worker sw.js with that version and the list of files it keeps;
// 4. writes a brotli (.br) and a gzip (.gz) copy of every file that compresses, for the server
//    to send when the browser accepts it (scripts/web/serve.mjs, docs/web-server.md).
// Running it again over the same folder gives the same files; a changed file gives a new version.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const dir = path.resolve(process.argv[2] || "build-web");
const web = path.join(path.dirname(fileURLToPath(import.meta.url)), "../../src/platform/web");
const page = "hillfire.html";
const loaded = ["hillfire.js", "hillfire.wasm", "hillfire.ttf"];   // counted by the loading bar
const icons = ["icon-192.png", "icon-512.png"];
const files = [page, ...loaded, "hillfire.webmanifest", ...icons]; // what sw.js keeps
const stampLine = /^(\s*)var hillfireBuild = .*;$/m;

function die(message) {
  console.error("package: " + message);
  process.exit(1);
}
const read = (name) => fs.readFileSync(path.join(dir, name));
// Writes only what changed, so an unchanged file keeps its date (and its compressed copies).
function write(name, bytes) {
  const file = path.join(dir, name);
  if (fs.existsSync(file) && fs.readFileSync(file).equals(Buffer.from(bytes))) return;
  fs.writeFileSync(file + ".tmp", bytes);
  fs.renameSync(file + ".tmp", file);
}

fs.copyFileSync(path.join(web, "hillfire.webmanifest"), path.join(dir, "hillfire.webmanifest"));
for (const name of files)
  if (!fs.existsSync(path.join(dir, name))) die(`${name} is missing in ${dir}`);

let html = read(page).toString("utf8");
if (!stampLine.test(html)) die(`${page} has no "var hillfireBuild = ...;" line to stamp`);
const unstamped = html.replace(stampLine, "$1var hillfireBuild = null;");
const worker = fs.readFileSync(path.join(web, "service_worker.js"), "utf8");

// The version: a hash of everything the page is made of.
const hash = crypto.createHash("sha256");
for (const name of files) hash.update(name + "\0").update(name === page ? unstamped : read(name)).update("\0");
hash.update(worker);
const version = hash.digest("hex").slice(0, 12);

const sizes = Object.fromEntries(loaded.map((name) => [name, read(name).length]));
html = unstamped.replace(stampLine, `$1var hillfireBuild = ${JSON.stringify({ version, files: sizes })};`);
write(page, html);
write("sw.js", worker.replace('"@VERSION@"', JSON.stringify(version)).replace('"@FILES@"', JSON.stringify(files)));

// Compressed copies, made again only for a file newer than them. PNG pictures are compressed already.
for (const name of [...files.filter((f) => !f.endsWith(".png")), "sw.js"]) {
  const file = path.join(dir, name);
  const bytes = fs.readFileSync(file);
  const mtime = fs.statSync(file).mtimeMs;
  for (const [suffix, compress] of [
    [".br", (b) => zlib.brotliCompressSync(b, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
    [".gz", (b) => zlib.gzipSync(b, { level: 9 })]]) {
    const out = file + suffix;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= mtime) continue;
    fs.writeFileSync(out + ".tmp", compress(bytes));
    fs.renameSync(out + ".tmp", out);
  }
}
const total = (suffix) => files.reduce((n, f) => n + fs.statSync(path.join(dir, f.endsWith(".png") ? f : f + suffix)).size, 0);
console.error(`package: version ${version}; ${(total("") / 1024).toFixed(0)} KB, ` +
              `${(total(".br") / 1024).toFixed(0)} KB as brotli, ${(total(".gz") / 1024).toFixed(0)} KB as gzip`);
