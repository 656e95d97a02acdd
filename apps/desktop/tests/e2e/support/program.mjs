// The real desktop program as a test host: started on a temporary APPDATA, it prints the address of
// its home window; every window is that address with another label.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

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

export async function startProgram(program, { timeoutMs = 20000 } = {}) {
  const data = mkdtempSync(join(tmpdir(), 'ostrel-appdata-'));
  const child = spawn(program, [], {
    // A run folder of its own, so that the single-instance guard never meets another running program.
    env: {
      ...process.env,
      APPDATA: join(data, 'roaming'),
      LOCALAPPDATA: join(data, 'local'),
      XDG_RUNTIME_DIR: join(data, 'run'),
      LANG: 'ko_KR.UTF-8',
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const address = await new Promise((resolveAddress, reject) => {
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
  const origin = `http://127.0.0.1:${address.port}`;
  return {
    kind: 'ostrel-desktop',
    origin,
    url: (label) => `${origin}/index.html?label=${encodeURIComponent(label)}&token=${address.token}`,
    async close() {
      child.kill('SIGTERM');
      await new Promise((done) => (child.exitCode !== null ? done() : child.once('exit', done)));
      rmSync(data, { recursive: true, force: true });
    },
  };
}
