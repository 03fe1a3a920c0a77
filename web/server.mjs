// The page's static server, as a host should serve it: each file's precompressed twin
// (.br, else .gz) when the browser takes that encoding, with the original's type, its
// length and `Vary: Accept-Encoding`; the page and the service worker are revalidated
// on every load so a new deploy is seen, the rest may be kept for a minute.
// `make serve-web` runs it; the browser test imports it.
//   node web/server.mjs DIR [PORT]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.svg': 'image/svg+xml',
};
const alwaysFresh = new Set(['/index.html', '/sw.js', '/manifest.webmanifest']);

// Which encodings a request accepts, by its Accept-Encoding (q=0 refuses).
function accepted(header) {
  const out = new Set();
  for (const part of (header ?? '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// options.compressed: false serves the plain files only (what a bare static server does).
// options.onRequest(req): sees every request (the test counts them).
export function createServer(dir, options = {}) {
  const root = path.resolve(dir);
  const compressed = options.compressed ?? true;
  const server = http.createServer((req, res) => {
    options.onRequest?.(req);
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name === '/') name = '/index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Cache-Control': alwaysFresh.has(name) ? 'no-cache' : 'max-age=60',
      'Vary': 'Accept-Encoding',
    };
    let body = file;
    if (compressed) {
      const take = accepted(req.headers['accept-encoding']);
      for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
        if (take.has(encoding) && fs.existsSync(file + suffix)) {
          body = file + suffix;
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
    }
    headers['Content-Length'] = fs.statSync(body).size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(body).pipe(res);
  });
  // Open keep-alive connections would hold close() up; the test stops the server mid-run.
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  server.closeNow = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const s of sockets) s.destroy();
  });
  return server;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] ?? 'build/web';
  const port = Number(process.argv[3] ?? 8080);
  createServer(dir).listen(port, '127.0.0.1', () =>
    console.log(`web: serving ${dir} at http://127.0.0.1:${port}/ (precompressed .br/.gz; Ctrl-C stops)`));
}
