// A small static file server for the web build's folder: the right types for the game's files
// and the service worker, gzip for what compresses, and revalidation so a new build is seen on
// the next load. Used by tools/web/serve.sh and by the browser test.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import { networkInterfaces } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt']);

/// Serves `dir` on host:port (port 0 picks a free one); resolves to { server, port, url }.
export async function serveStatic({ dir, host = '127.0.0.1', port = 0, log = () => {} }) {
  const root = path.resolve(dir);
  const gzipped = new Map(); // path -> { etag, body }: each file is compressed once per version

  const server = createServer(async (req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      if (rel.endsWith('/')) rel += 'index.html';
      const file = path.resolve(root, '.' + rel);
      if (file !== root && !file.startsWith(root + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      const stat = await fs.stat(file).catch(() => null);
      if (!stat || !stat.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        log(`404 ${rel}`);
        return;
      }
      const ext = path.extname(file).toLowerCase();
      const etag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: etag,
        Vary: 'Accept-Encoding',
        'X-Content-Type-Options': 'nosniff',
      };
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      let body = await fs.readFile(file);
      if (COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        let z = gzipped.get(file);
        if (!z || z.etag !== etag) {
          z = { etag, body: gzipSync(body, { level: 9 }) };
          gzipped.set(file, z);
        }
        body = z.body;
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch (e) {
      // A bad escape in the address and the like: refuse the one request, keep serving.
      if (!res.headersSent) res.writeHead(400, { 'Content-Type': 'text/plain' });
      res.end('bad request\n');
    }
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actual = server.address().port;
  const shown = host === '0.0.0.0' || host === '::' ? '127.0.0.1' : host;
  return { server, port: actual, url: `http://${shown}:${actual}/` };
}

/// The machine's own network addresses, for telling a phone where to look.
export function lanAddresses() {
  return Object.values(networkInterfaces())
    .flat()
    .filter((a) => a && a.family === 'IPv4' && !a.internal)
    .map((a) => a.address);
}

async function main(argv) {
  let dir = '';
  let lan = false;
  let port = 8080;
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--lan') lan = true;
    else if (a === '--port' && /^\d+$/.test(argv[i + 1] || '')) port = Number(argv[++i]);
    else if (!a.startsWith('-') && !dir) dir = a;
    else {
      console.error(`static_server: unknown argument "${a}" (usage: DIR [--lan] [--port N])`);
      process.exit(2);
    }
  }
  if (!dir) {
    console.error('static_server: usage: DIR [--lan] [--port N]');
    process.exit(2);
  }
  const { url, port: p } = await serveStatic({ dir, host: lan ? '0.0.0.0' : '127.0.0.1', port }).catch((e) => {
    console.error(`static_server: cannot listen on port ${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`Lumen Drift: open ${url}`);
  if (lan) {
    for (const a of lanAddresses()) console.log(`  on a phone on this network: http://${a}:${p}/`);
    console.log('  (plain HTTP off this machine plays, but installing and offline play need HTTPS)');
  }
  console.log('Ctrl+C stops the server.');
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2));
}
