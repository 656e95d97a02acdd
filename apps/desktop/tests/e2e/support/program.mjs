// The real desktop program as a test host: started on a temporary APPDATA, it prints the address of
// its home window; every window is that address with another label.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { missingCommands } from './probe.mjs';

const here = new URL('.', import.meta.url).pathname;
const repo = resolve(here, '../../../../..');

export function findProgram() {
  if (process.env.OSTREL_DESKTOP) return process.env.OSTREL_DESKTOP;
  for (const preset of [process.env.OSTREL_PRESET, 'ci', 'dev'].filter(Boolean)) {
    const program = join(repo, 'build', preset, 'apps/desktop/ostrel-desktop');
    if (existsSync(program)) return program;
  }
  return null;
}

const ADDRESS = /http:\/\/127\.0\.0\.1:(\d+)\/[^\s?]*\?[^\s]*token=([A-Za-z0-9_-]+)/;

function launch(program, data, timeoutMs, extraEnv = {}) {
  const child = spawn(program, [], {
    // A run folder of its own, so that the single-instance guard never meets another running program.
    env: {
      ...process.env,
      APPDATA: join(data, 'roaming'),
      LOCALAPPDATA: join(data, 'local'),
      XDG_RUNTIME_DIR: join(data, 'run'),
      LANG: 'ko_KR.UTF-8',
      ...extraEnv,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const address = new Promise((resolveAddress, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed by ${program}:\n${output}`)), timeoutMs);
    const read = (chunk) => {
      output += chunk;
      const match = ADDRESS.exec(output);
      if (match) {
        clearTimeout(timer);
        resolveAddress({ port: match[1], token: match[2] });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', read);
    child.on('exit', (code) => reject(new Error(`${program} ended with ${code}:\n${output}`)));
  });
  const ended = new Promise((done) => (child.exitCode !== null || child.signalCode !== null ? done() : child.once('exit', done)));
  const stop = async () => {
    child.kill('SIGTERM');
    await ended;
  };
  return { address, stop, ended };
}

function hostAt({ port, token }) {
  const origin = `http://127.0.0.1:${port}`;
  return {
    kind: 'ostrel-desktop',
    origin,
    url: (label) => `${origin}/index.html?label=${encodeURIComponent(label)}&token=${token}`,
  };
}

// One request to the test build's control channel: the request is written, our side ended, and the
// answer read to its end. Settles with the answer's value; a refusal rejects with its text.
function controlRequest(socket, request) {
  return new Promise((done, fail) => {
    const chunks = [];
    const peer = connect(socket, () => peer.end(JSON.stringify(request)));
    peer.on('data', (chunk) => chunks.push(chunk));
    peer.on('error', fail);
    peer.on('end', () => {
      const answer = JSON.parse(Buffer.concat(chunks).toString('utf8'));
      if (answer.ok) done(answer.value);
      else fail(new Error(`control ${request.op}: ${answer.error}`));
    });
  });
}

// `updated`: a first start makes the library, then the version it marked as seen is taken out, as
// in a library that an earlier version made before it kept one. Whether the program knows
// `take_whats_new` is asked on that first start, where the answer changes nothing.
// `control`: the test build beside the program is started instead, with its control channel open; the
// host then has `control(request)`.
// `data`: a data folder of the caller's, kept when the program ends, for a start on a library an
// earlier start left; the host's `ended` settles once the program has ended by itself.
export async function startProgram(program, { timeoutMs = 20000, updated = false, control = false, data: given } = {}) {
  const data = given ?? mkdtempSync(join(tmpdir(), 'ostrel-appdata-'));
  let missing = [];
  if (updated) {
    const first = launch(program, data, timeoutMs);
    missing = await missingCommands(hostAt(await first.address), [['take_whats_new', {}]]);
    await first.stop();
    const library = join(data, 'roaming', 'com.ostrel.desktop', 'ostrel.db');
    execFileSync('sqlite3', [library, "DELETE FROM settings WHERE key = 'last_seen_version_v1'"]);
  }
  let socket = null;
  if (control) {
    mkdirSync(join(data, 'control'), { recursive: true, mode: 0o700 });
    socket = join(data, 'control', 'control.sock');
  }
  const running = control
    ? launch(`${program}-test`, data, timeoutMs, { OSTREL_CONTROL_SOCKET: socket })
    : launch(program, data, timeoutMs);
  return {
    ...hostAt(await running.address),
    missing,
    // The program's local application folder, where it looks for a browser's DevTools port.
    localAppData: join(data, 'local'),
    ...(socket ? { control: (request) => controlRequest(socket, request) } : {}),
    ended: running.ended,
    async close() {
      await running.stop();
      if (!given) rmSync(data, { recursive: true, force: true });
    },
  };
}
