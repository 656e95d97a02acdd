// What `make run` runs after its build: scripts/run-desktop starts the real program on a run folder of
// its own, prints the home window's address (whose page then answers), says plainly when no window can
// open, hands a second start on the same data over to the running program (which gives the home
// window's address again), opens the shown windows in Chromium when a display is there (a stand-in
// browser here, which notes what it was asked), and ends the program cleanly when asked to terminate.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, describe, it } from 'node:test';
import { findProgram } from './support/program.mjs';

const script = resolve(new URL('.', import.meta.url).pathname, '../../../../scripts/run-desktop');
const program = findProgram();
const HOME = /its home window: (http:\/\/127\.0\.0\.1:\d+\/index\.html\?label=main&token=[0-9a-f]+)/;

// The scripts a failed case left running, ended after the cases.
const running = new Set();

// Starts the script with the given display settings; `lines(pattern)` waits until its output matches.
function runScript(runFolder, env) {
  const base = { ...process.env };
  delete base.DISPLAY;
  delete base.WAYLAND_DISPLAY;
  const child = spawn(script, [dirname(dirname(dirname(program)))], {
    env: { ...base, OSTREL_RUN_FOLDER: runFolder, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
    // A process group of its own, as a terminal gives it, which Ctrl-C reaches as a whole.
    detached: true,
  });
  let output = '';
  const waiters = [];
  const read = (chunk) => {
    output += chunk;
    for (const w of waiters.splice(0)) {
      if (w.pattern.test(output)) w.done();
      else waiters.push(w);
    }
  };
  child.stdout.on('data', read);
  child.stderr.on('data', read);
  const ended = new Promise((done) => child.on('exit', (code) => done(code)));
  running.add(child);
  ended.then(() => running.delete(child));
  return {
    output: () => output,
    ended,
    until(pattern, ms = 20000) {
      if (pattern.test(output)) return Promise.resolve(output.match(pattern));
      return new Promise((done, fail) => {
        const timer = setTimeout(() => fail(new Error(`not printed: ${pattern}\n${output}`)), ms);
        waiters.push({ pattern, done: () => (clearTimeout(timer), done(output.match(pattern))) });
      });
    },
    async stop() {
      child.kill('SIGTERM');
      return ended;
    },
    // Ctrl-C: the script, the program and whatever else runs in the group hear it at once.
    async interrupt() {
      process.kill(-child.pid, 'SIGINT');
      return ended;
    },
  };
}

// The stand-in browser runs beside the script and notes each start in a file of its own, which appears
// whole: the arguments of the start that opened `url`, once there.
async function startedWith(notes, url, ms = 20000) {
  const deadline = Date.now() + ms;
  for (;;) {
    const seen = readdirSync(notes)
      .filter((n) => !n.startsWith('.'))
      .map((name) => readFileSync(join(notes, name), 'utf8').trim().split('\n'));
    const args = seen.find((a) => a.includes(`--app=${url}`));
    if (args) return args;
    if (Date.now() > deadline) throw new Error(`no browser started for ${url}; started: ${JSON.stringify(seen)}`);
    await new Promise((next) => setTimeout(next, 20));
  }
}

describe('the run script', { skip: program ? false : 'the desktop program is not built', timeout: 120000 }, () => {
  const folders = [];
  const folder = () => {
    const made = mkdtempSync(join(tmpdir(), 'ostrel-run-'));
    folders.push(made);
    return made;
  };
  after(async () => {
    await Promise.all([...running].map((child) => new Promise((done) => child.once('exit', done).kill('SIGTERM'))));
    folders.forEach((f) => rmSync(f, { recursive: true, force: true }));
  });

  it('starts the program without a display, serves the home page, hands a second start over and ends cleanly', async () => {
    const run = join(folder(), 'run');
    const first = runScript(run, {});
    const [, url] = await first.until(HOME);
    await first.until(/^shown main \(\d+ × \d+\): http/m);
    assert.match(first.output(), /No window opens by itself: no display here \(neither DISPLAY nor WAYLAND_DISPLAY is set\)/);

    const page = await fetch(url);
    assert.equal(page.status, 200);
    assert.match(page.headers.get('content-type') ?? '', /^text\/html/);
    assert.match(await page.text(), /<title>KESTOVAN<\/title>/);
    assert.ok(existsSync(join(run, 'appdata', 'com.ostrel.desktop', 'ostrel.db')), 'the library is in the run folder');

    const second = runScript(run, {});
    assert.equal(await second.ended, 0);
    assert.match(second.output(), /KESTOVAN was already running on .*; it was asked to show its home window\./);
    // No page holds the home window (only its HTML was fetched): the running program gives its address again.
    await first.until(/^shown main [^\n]*\n[\s\S]*^shown main /m);

    assert.equal(await first.stop(), 0);
    assert.match(first.output(), /KESTOVAN ended \(exit code 0\)\.\n$/);
  });

  it('names a local display that is not there instead of opening windows on it', async () => {
    const running = runScript(join(folder(), 'run'), { DISPLAY: ':997', OSTREL_CHROMIUM: '/bin/false' });
    await running.until(/^shown main/m);
    assert.match(running.output(), /No window opens by itself: no X server answers on DISPLAY=:997\./);
    assert.equal(await running.stop(), 0);
  });

  it('opens each shown window in Chromium as an app window of its size, in a profile of its own in the run folder', async () => {
    const scratch = folder();
    const run = join(scratch, 'run');
    const notes = join(scratch, 'notes');
    mkdirSync(notes);
    const browser = join(scratch, 'chromium');
    writeFileSync(browser, `#!/bin/sh\nprintf '%s\\n' "$@" >"${notes}/.$$" && mv "${notes}/.$$" "${notes}/$$"\n`);
    chmodSync(browser, 0o755);
    const running = runScript(run, { DISPLAY: 'elsewhere:10', OSTREL_CHROMIUM: browser });
    const [, url] = await running.until(HOME);
    const [, width, height] = await running.until(/^opened main \((\d+) × (\d+)\) in Chromium: (\S+)$/m);
    assert.match(running.output(), new RegExp(`Its windows open in Chromium \\(its log: ${run}/chromium\\.log\\)`));
    // The pad stands on the desktop of a new library: it opens too.
    const [, pad] = await running.until(/^opened panel \(\d+ × \d+\) in Chromium: (\S+)$/m);
    const log = (e) => {
      throw new Error(`${e.message}\n${readFileSync(join(run, 'chromium.log'), 'utf8')}`);
    };
    const args = await startedWith(notes, url).catch(log);
    await startedWith(notes, pad).catch(log);
    assert.equal(await running.interrupt(), 0);
    assert.match(running.output(), /KESTOVAN ended \(exit code 0\)\.\n$/);

    assert.ok(args.includes(`--window-size=${width},${height}`), args.join(' '));
    assert.ok(args.includes(`--user-data-dir=${run}/chromium/main`), args.join(' '));
    assert.deepEqual(JSON.parse(readFileSync(join(run, 'chromium', 'main', 'Default', 'Preferences'), 'utf8')), {
      translate: { enabled: false },
    });
  });
});
