// Serves the browser build as the page expects a real web server to: each file in its
// precompressed form when the browser accepts it (FILE.br with "Content-Encoding: br", else
// FILE.gz with gzip, else the file itself), with "Vary: Accept-Encoding", an ETag and
// "Cache-Control: no-cache", so a browser revalidates the unversioned file names on every visit and
// gets a 304 when nothing changed. docs/web-server.md says the same for a server of your own.
//
//   node scripts/web/serve.mjs DIR [PORT]     (listens on 127.0.0.1 only; PORT 0 picks a free one)
//
// The page test imports servePage and uses the same server.
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

export const contentTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".ttf": "font/ttf", ".png": "image/png", ".webmanifest": "application/manifest+json",
  ".json": "application/json", ".data": "application/octet-stream",
};

// The encodings a request accepts, in the server's order of preference.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return [["br", ".br"], ["gzip", ".gz"]].filter(([name]) => accepted.has(name) || accepted.has("*"));
}

function regularFile(file) {
  try {
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// One request: only plain names in the folder itself (no sub-folders, no dot files), GET or HEAD.
function handle(dir, req, res) {
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, { Allow: "GET, HEAD" });
    res.end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, "http://page").pathname).replace(/^\/+/, "") || "hillfire.html";
  } catch {
    name = "";
  }
  const ext = path.extname(name);
  const file = path.join(dir, name);
  if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || !(ext in contentTypes) || !regularFile(file)) {
    res.writeHead(404, { "Content-Type": "text/plain; charset=utf-8" });
    res.end("not found\n");
    return;
  }
  const headers = { "Content-Type": contentTypes[ext], "Cache-Control": "no-cache", Vary: "Accept-Encoding",
                    "X-Content-Type-Options": "nosniff" };
  let body = file;
  for (const [encoding, suffix] of acceptedEncodings(req.headers["accept-encoding"])) {
    if (regularFile(file + suffix) && fs.statSync(file + suffix).mtimeMs >= fs.statSync(file).mtimeMs) {
      body = file + suffix;
      headers["Content-Encoding"] = encoding;
      break;
    }
  }
  const bytes = fs.readFileSync(body);
  // The tag names the bytes sent, so each encoding of a file has its own.
  headers.ETag = `"${crypto.createHash("sha256").update(bytes).digest("base64url").slice(0, 22)}"`;
  if (req.headers["if-none-match"] === headers.ETag) {
    res.writeHead(304, headers);
    res.end();
    return;
  }
  headers["Content-Length"] = bytes.length;
  res.writeHead(200, headers);
  res.end(req.method === "HEAD" ? undefined : bytes);
}

// An HTTP server for the folder on 127.0.0.1 (port 0: a free one); resolves once it listens.
export function servePage(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => handle(root, req, res));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || "").href) {
  const [dir, port = "8080"] = process.argv.slice(2);
  if (!dir || !/^[0-9]{1,5}$/.test(port)) {
    console.error("usage: node scripts/web/serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const server = await servePage(dir, Number(port)).catch((e) => {
    console.error(`serve: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
  console.error(`serve: http://127.0.0.1:${server.address().port}/hillfire.html (Ctrl-C stops)`);
}
