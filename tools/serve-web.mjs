// Serves the browser build on the loopback address, with the MIME types the
// browser insists on (application/wasm for streaming compilation).
//   node tools/serve-web.mjs DIR [PORT]     PORT 0 picks a free one
// Prints "Serving DIR on http://127.0.0.1:PORT/wrenchworks.html" once ready.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.toml': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// `files` adds or replaces files by name ('/settings.toml': text), for tests.
export function serve(dir, port = 0, { quiet = false, files = {} } = {}) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (Object.hasOwn(files, name)) {
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'text/plain', 'Cache-Control': 'no-store' })
        .end(files[name]);
      return;
    }
    const file = path.resolve(root, '.' + name);
    const type = types[path.extname(file)];
    // Only the page's own files: nothing outside DIR, nothing unlisted.
    if (!file.startsWith(root + path.sep) || !type) {
      res.writeHead(404).end();
      return;
    }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
    } catch {
      res.writeHead(404).end();
    }
    if (!quiet) console.log(`${req.method} ${name} ${res.statusCode}`);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build-web', port = '8024'] = process.argv.slice(2);
  const server = await serve(dir, Number(port));
  console.log(`Serving ${dir} on http://127.0.0.1:${server.address().port}/wrenchworks.html`);
}
