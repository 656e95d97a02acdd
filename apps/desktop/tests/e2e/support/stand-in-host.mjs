// A small host that speaks the loopback shell's wire contract (the page transport's header comment):
// it serves a built page folder under the pages' security policy behind a per-launch token, and
// answers commands over the WebSocket from a table the test gives (each handler gets the arguments,
// the calling window's label and { emit }). It lets the page tests run in a
// real browser where the desktop program is not built; the same tests run against the program itself
// once it is (./host.mjs chooses).
import { randomBytes, timingSafeEqual } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { WebSocketServer } from 'ws';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.map': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

const POLICY = "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; script-src 'self'";

function sameToken(given, token) {
  const a = Buffer.from(String(given ?? ''));
  const b = Buffer.from(token);
  return a.length === b.length && timingSafeEqual(a, b);
}

function cookieToken(req) {
  const match = /(?:^|;\s*)ostrel_token=([^;]+)/.exec(req.headers.cookie ?? '');
  return match?.[1];
}

export async function startStandInHost({ root, commands = {}, locale = 'ko' }) {
  const token = randomBytes(16).toString('hex');
  const state = { locale, calls: [] };
  const sockets = new Set();
  let origin = '';

  const server = createServer(async (req, res) => {
    const url = new URL(req.url, origin);
    const viaQuery = sameToken(url.searchParams.get('token'), token);
    if (req.headers.host !== new URL(origin).host || (!viaQuery && !sameToken(cookieToken(req), token))) {
      res.writeHead(403).end();
      return;
    }
    const path = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
    const file = normalize(join(root, path));
    if (!file.startsWith(root + sep) || path.includes('\0') || path.includes('\\')) {
      res.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' };
      if (viaQuery) headers['set-cookie'] = `ostrel_token=${token}; Path=/; HttpOnly; SameSite=Strict`;
      if (extname(file) === '.html') headers['content-security-policy'] = `${POLICY}; connect-src 'self' ws://${new URL(origin).host}`;
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });

  const wss = new WebSocketServer({ noServer: true, maxPayload: 1 << 20 });
  server.on('upgrade', (req, socket, head) => {
    const url = new URL(req.url, origin);
    const known = ['main', 'bar', 'panel', 'popup'].includes(url.searchParams.get('label'));
    if (url.pathname !== '/ipc' || !known || req.headers.origin !== origin || !sameToken(cookieToken(req), token)) {
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => {
      ws.label = url.searchParams.get('label');
      sockets.add(ws);
      ws.on('close', () => sockets.delete(ws));
      ws.on('message', (data) => answer(ws, data));
    });
  });

  const emit = (event, payload = null, label) => {
    for (const ws of sockets) if (!label || ws.label === label) ws.send(JSON.stringify({ event, payload }));
  };

  const builtIn = {
    'plugin:event|listen': () => state.calls.length,
    'plugin:event|unlisten': () => null,
    get_ui_locale: () => state.locale,
    set_ui_locale: ({ locale: next }) => {
      if (next !== 'ko' && next !== 'en')
        throw { message: 'Unsupported language. Choose Korean or English.', repairable: false };
      state.locale = next;
      emit('ostrel://ui-locale-changed', next);
      return next;
    },
    take_main_intent: () => null,
    close_main_window: () => null,
  };

  async function answer(ws, data) {
    let frame;
    try {
      frame = JSON.parse(String(data));
    } catch {
      ws.close(1008);
      return;
    }
    const { id, cmd, args } = frame;
    state.calls.push({ label: ws.label, cmd, args });
    const handler = commands[cmd] ?? builtIn[cmd];
    let reply;
    if (!handler) {
      reply = { id, ok: false, error: `Command ${cmd} not found` };
    } else {
      try {
        reply = { id, ok: true, value: (await handler(args ?? {}, ws.label, { emit })) ?? null };
      } catch (error) {
        reply = { id, ok: false, error };
      }
    }
    ws.send(JSON.stringify(reply));
  }

  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  return {
    kind: 'stand-in host',
    origin,
    calls: state.calls,
    url: (label) => `${origin}/index.html?label=${encodeURIComponent(label)}&token=${token}`,
    emit,
    async close() {
      for (const ws of sockets) ws.terminate();
      // A browser still open keeps its connections alive; closing waits for none of them.
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}
