// The simulated desktop's page: a small page on 127.0.0.1 through which a person under `make run` does
// what the simulated desktop gives no other way to do (click the tray, press a registered shortcut,
// answer a dialog, open a window the program shows later) and sees what a skill did there. It speaks to
// the test build's control channel, forwarding only the operations listed below, with their arguments
// checked.
//
// Every request must name this server exactly in Host, carry the per-run token (in the page's address,
// then in the X-Page-Token header of each call), and where it carries an Origin, this server's own:
// another page in the same browser, or another user's process on this machine, gets nothing.
//   node scripts/sim-desktop/server.mjs CONTROL_SOCKET   prints "page URL" once it listens
import { randomBytes, timingSafeEqual } from 'node:crypto';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { fileURLToPath } from 'node:url';
// The one client of the control channel, shared with the browser tests.
import { control as controlRequest } from '../../apps/desktop/tests/e2e/support/control.mjs';

const HERE = new URL('.', import.meta.url);
// The files of the page; the font is the one the program's own pages use, from their npm packages.
const ASSETS = {
  '/page.js': [new URL('page.js', HERE), 'text/javascript; charset=utf-8'],
  '/page.css': [new URL('page.css', HERE), 'text/css; charset=utf-8'],
  '/favicon.svg': [new URL('favicon.svg', HERE), 'image/svg+xml'],
  '/suit.woff2': [
    new URL('../../apps/desktop/node_modules/@sun-typeface/suit/fonts/variable/woff2/SUIT-Variable.woff2', HERE),
    'font/woff2',
  ],
};
const TRAY = 'ostrel';
const MAX_BODY = 64 * 1024;

const text = (v) => typeof v === 'string' && v.length <= 4096;
const oneOf = (...values) => (v) => values.includes(v);
const paths = (v) => v === null || (Array.isArray(v) && v.length <= 64 && v.every((p) => text(p) && p !== ''));
const percent = (v) => Number.isInteger(v) && v >= 0 && v <= 100;

// What a person may do from the page: each operation with its arguments, each required.
const ACTIONS = {
  request_close: { label: text },
  click_window: { label: text },
  click_tray: { button: oneOf('left', 'right', 'middle'), kind: oneOf('click', 'double_click') },
  choose_tray_item: { item: text },
  press_shortcut: { accelerator: text },
  answer_open_dialog: { paths, button: oneOf('ok', 'cancel', 'yes', 'no') },
  add_audio_output: { id: (v) => text(v) && v.trim() !== '', name: text, percent },
  install_app: { name: (v) => text(v) && v.trim() !== '' && v.length <= 256 },
  start_app: { id: text },
  close_program_window: { handle: (v) => Number.isSafeInteger(v) && v > 0 },
};

// The request the channel gets for a checked action, or the reason it is refused.
export function actionRequest(body) {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) return { refused: 'an action is an object' };
  const { op, ...args } = body;
  const schema = Object.hasOwn(ACTIONS, op) ? ACTIONS[op] : null;
  if (!schema) return { refused: `not an action of this page: ${String(op)}` };
  for (const key of Object.keys(args))
    if (!Object.hasOwn(schema, key)) return { refused: `${op} takes no ${key}` };
  for (const [key, valid] of Object.entries(schema))
    if (!Object.hasOwn(args, key) || !valid(args[key])) return { refused: `${op}: ${key} is missing or not valid` };
  const request = { op, ...args };
  if (op === 'click_tray' || op === 'choose_tray_item') request.id = TRAY;
  if (op === 'click_tray') request.state = 'up';
  return { request };
}

// Everything the page shows, in one snapshot: one request to the channel per refresh, however many
// parts the page has.
function readState(socket) {
  return controlRequest(socket, { op: 'state', tray: TRAY });
}

function sameText(given, expected) {
  const a = Buffer.from(String(given));
  const b = Buffer.from(expected);
  return a.length === b.length && timingSafeEqual(a, b);
}

function send(response, status, type, body) {
  response.writeHead(status, {
    'Content-Type': type,
    'Cache-Control': 'no-store',
    'X-Content-Type-Options': 'nosniff',
    'X-Frame-Options': 'DENY',
    // The page's address carries the token: it is never sent on to the program's windows.
    'Referrer-Policy': 'no-referrer',
    'Content-Security-Policy':
      "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; font-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'",
  });
  response.end(body);
}
const sendJson = (response, status, value) => send(response, status, 'application/json; charset=utf-8', JSON.stringify(value));

function readBody(request) {
  return new Promise((resolve, reject) => {
    let size = 0;
    const chunks = [];
    request.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        reject(new Error('too large'));
        request.destroy();
      } else chunks.push(chunk);
    });
    request.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    request.on('error', reject);
  });
}

// Listens on 127.0.0.1 (a free port unless one is given); `url` is the page's address with its token.
export async function startDeskPage({ socket, port = 0 }) {
  const token = randomBytes(16).toString('hex');
  // The page and its style name the token in the addresses of what they load.
  const withToken = (file) => readFileSync(new URL(file, HERE), 'utf8').replaceAll('{{TOKEN}}', token);
  const page = withToken('index.html');
  const style = withToken('page.css');
  let origin = '';
  const server = createServer(async (request, response) => {
    try {
      const address = new URL(request.url ?? '/', origin);
      if (request.headers.host !== origin.slice('http://'.length)) return send(response, 421, 'text/plain', 'wrong host');
      const from = request.headers.origin;
      if (from !== undefined && from !== origin) return send(response, 403, 'text/plain', 'wrong origin');
      if (request.method === 'GET') {
        if (!sameText(address.searchParams.get('token') ?? '', token)) return send(response, 403, 'text/plain', 'no token');
        if (address.pathname === '/' || address.pathname === '/index.html')
          return send(response, 200, 'text/html; charset=utf-8', page);
        if (address.pathname === '/page.css') return send(response, 200, ASSETS['/page.css'][1], style);
        const asset = Object.hasOwn(ASSETS, address.pathname) ? ASSETS[address.pathname] : null;
        if (!asset || !existsSync(asset[0])) return send(response, 404, 'text/plain', 'not found');
        return send(response, 200, asset[1], readFileSync(asset[0]));
      }
      if (request.method !== 'POST') return send(response, 405, 'text/plain', 'not allowed');
      // A call comes from the page's own script: its origin, its token, a JSON body.
      if (from !== origin || !sameText(request.headers['x-page-token'] ?? '', token))
        return send(response, 403, 'text/plain', 'not from the page');
      if (!(request.headers['content-type'] ?? '').startsWith('application/json'))
        return send(response, 415, 'text/plain', 'JSON only');
      let body;
      try {
        body = JSON.parse(await readBody(request));
      } catch {
        return sendJson(response, 400, { ok: false, error: 'the body is not JSON' });
      }
      if (address.pathname === '/api/state') {
        try {
          return sendJson(response, 200, { ok: true, value: await readState(socket) });
        } catch (error) {
          return sendJson(response, 200, { ok: false, error: error.message });
        }
      }
      if (address.pathname !== '/api/act') return send(response, 404, 'text/plain', 'not found');
      const { request: forwarded, refused } = actionRequest(body);
      if (refused) return sendJson(response, 400, { ok: false, error: refused });
      try {
        return sendJson(response, 200, { ok: true, value: await controlRequest(socket, forwarded) });
      } catch (error) {
        return sendJson(response, 200, { ok: false, error: error.message });
      }
    } catch {
      if (!response.headersSent) send(response, 400, 'text/plain', 'bad request');
    }
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  origin = `http://127.0.0.1:${server.address().port}`;
  return {
    origin,
    url: `${origin}/index.html?token=${token}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const socket = process.argv[2];
  if (!socket) {
    console.error('sim-desktop: give the control socket');
    process.exit(2);
  }
  const desk = await startDeskPage({ socket });
  console.log(`page ${desk.url}`);
  const end = () => desk.close().then(() => process.exit(0));
  process.on('SIGTERM', end);
  process.on('SIGINT', end);
}
