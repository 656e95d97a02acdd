// The simulated desktop's page as `make run` gives it: scripts/run-desktop starts the test build and the
// page's server, prints both addresses, and a person reaches the tray and the dialogs through the page.
// Here Playwright is that person: the tray's menu shows the pad, and the save dialog of the activity
// log's export is answered from the page with a bare name, after which the file is in the simulated
// user's Documents folder; a button opens Notepad, whose window the next button types into, and the
// page shows that text and closes Notepad; a registered shortcut is pressed and an audio output added.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { until } from './support/pads.mjs';
import { callCommands } from './support/probe.mjs';
import { findProgram } from './support/program.mjs';

const script = resolve(new URL('.', import.meta.url).pathname, '../../../../scripts/run-desktop');
const program = findProgram();
const HOME = /its home window: (http:\/\/127\.0\.0\.1:\d+\/index\.html\?label=main&token=[0-9a-f]+)/;
const DESK = /The simulated desktop [^:]*: (http:\/\/127\.0\.0\.1:\d+)\/index\.html\?token=([0-9a-f]+)/;
const skip = !program ? 'the desktop program is not built' : !existsSync(`${program}-test`) ? 'its test build is not built' : false;

const browser = sharedBrowser();

// The script without a display; resolves with its output once `pattern` is printed.
function runScript(runFolder) {
  const env = { ...process.env, OSTREL_RUN_FOLDER: runFolder };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(script, [dirname(dirname(dirname(program)))], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const waiters = [];
  const read = (chunk) => {
    output += chunk;
    for (const w of waiters.splice(0)) (w.pattern.test(output) ? w.done : () => waiters.push(w))();
  };
  child.stdout.on('data', read);
  child.stderr.on('data', read);
  const ended = new Promise((done) => child.on('exit', done));
  return {
    until: (pattern) =>
      pattern.test(output)
        ? Promise.resolve(output.match(pattern))
        : new Promise((done, fail) => {
            const timer = setTimeout(() => fail(new Error(`not printed: ${pattern}\n${output}`)), 20000);
            waiters.push({ pattern, done: () => (clearTimeout(timer), done(output.match(pattern))) });
          }),
    stop: () => (child.kill('SIGTERM'), ended),
  };
}

describe('the simulated desktop page', { skip, timeout: 120000 }, () => {
  const scratch = mkdtempSync(join(tmpdir(), 'ostrel-desk-'));
  const running = skip ? null : runScript(join(scratch, 'run'));
  after(async () => {
    await running?.stop();
    rmSync(scratch, { recursive: true, force: true });
  });

  it('lets no other page or host in and forwards only its own actions', async () => {
    const [, origin, token] = await running.until(DESK);
    assert.equal((await fetch(`${origin}/index.html`)).status, 403);
    // A page reached under another name (a DNS rebinding) is refused even with the token.
    const renamed = await new Promise((done, fail) =>
      request(`${origin}/index.html?token=${token}`, { headers: { Host: 'desk.example:80' } }, (r) => done(r.statusCode))
        .on('error', fail)
        .end(),
    );
    assert.equal(renamed, 421);
    const post = (path, body, headers = {}) =>
      fetch(`${origin}${path}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Origin: origin, 'X-Page-Token': token, ...headers },
        body: JSON.stringify(body),
      });
    assert.equal((await post('/api/state', {}, { Origin: 'http://127.0.0.1:1' })).status, 403);
    assert.equal((await post('/api/state', {}, { 'X-Page-Token': '0'.repeat(32) })).status, 403);
    const refused = await post('/api/act', { op: 'take_shortcut_elsewhere', accelerator: 'Alt+Space' });
    assert.equal(refused.status, 400);
    assert.match((await refused.json()).error, /not an action of this page/);
    const extra = await post('/api/act', { op: 'press_shortcut', accelerator: 'Alt+K', label: 'main' });
    assert.equal(extra.status, 400);
    assert.deepEqual(await (await post('/api/act', { op: 'press_shortcut', accelerator: 'Alt+F12' })).json(), {
      ok: true,
      value: false,
    });
  });

  it('shows the pad from the tray menu and answers the save dialog of an export', async () => {
    const [, origin, token] = await running.until(DESK);
    const [, home] = await running.until(HOME);
    const desk = await browser.context.newPage();
    await desk.setViewportSize({ width: 760, height: 980 });
    const problems = [];
    desk.on('pageerror', (e) => problems.push(String(e)));
    await desk.goto(`${origin}/index.html?token=${token}`);
    await desk.waitForSelector('body[data-ready]');

    // The tray: a right click opens its menu, whose "pad" item shows the pad window.
    await desk.getByRole('button', { name: /오른쪽 클릭/ }).click();
    await desk.locator('[data-tray-item="pad"]').click();
    await until(desk, () => document.querySelector('[data-window="popup"]')?.dataset.visible === 'true');

    // The activity log's export asks for a path in a save dialog; the page answers it.
    const page = await browser.context.newPage();
    await page.goto(home);
    // Only the page in front gets animation frames, which clicks wait on.
    await page.bringToFront();
    await page.locator('[data-page="home"]').getByRole('button', { name: /^(설정|Settings)$/ }).click();
    await page.locator('[data-page="settings"]').waitFor();
    await page.locator('[data-page="settings"]').getByRole('button', { name: /^(파일로 저장|Save as file)$/ }).click();
    await desk.bringToFront();
    await desk.locator('[data-dialog-title]').waitFor();
    // The dialog proposes the file in the simulated user's Documents folder, never beside the sources.
    const proposed = await desk.locator('#dialog-path').inputValue();
    assert.match(proposed, /\/appdata\/com\.ostrel\.desktop\/drives\/c\/Users\/[^/]+\/Documents\/ostrel-events\.json$/);
    assert.ok(proposed.startsWith(scratch), proposed);
    await desk.emulateMedia({ colorScheme: 'light' });
    await desk.screenshot({ path: join(ARTEFACTS, 'sim-desktop-light.png'), fullPage: true });
    await desk.emulateMedia({ colorScheme: 'dark' });
    await desk.screenshot({ path: join(ARTEFACTS, 'sim-desktop-dark.png'), fullPage: true });
    await desk.emulateMedia({ colorScheme: 'light' });

    // A bare name is taken inside that folder.
    const file = join(dirname(proposed), 'events.json');
    await desk.locator('#dialog-path').fill('events.json');
    await desk.locator('[data-answer="ok"]').click();
    await desk.locator('[data-notification]').first().waitFor();
    assert.equal(typeof JSON.parse(readFileSync(file, 'utf8')), 'object', 'the activity log is written as JSON');
    assert.match(await desk.locator('#dialog').innerText(), /기다리는 대화상자가 없습니다/);
    assert.deepEqual(problems, []);
  });

  it('starts Notepad from a button, shows the text the next button typed into it, and closes it', async () => {
    const [, home] = await running.until(HOME);
    const [, origin, token] = await running.until(DESK);
    const address = new URL(home);
    const host = {
      origin: address.origin,
      url: (label) => `${address.origin}/index.html?label=${label}&token=${address.searchParams.get('token')}`,
    };
    const skill = (id, name, action) => ({
      schema_version: 9,
      id,
      name,
      icon: { kind: 'builtin', value: 'note' },
      kind: 'skill',
      actions: [action],
    });
    const open = skill('6b1f0c52-3c1e-4d8a-9a51-0d3c7f6e2a01', '메모장 열기', { type: 'windows_utility', params: { command: 'notepad' } });
    const type = skill('6b1f0c52-3c1e-4d8a-9a51-0d3c7f6e2a02', '인사 입력', { type: 'type_text', params: { text: '안녕하세요\nHello' } });
    // One save at a time: the program takes a second one while the first runs as busy.
    for (const made of [open, type]) {
      const [saved] = await callCommands(host, [['save_skill', { skill: made }]]);
      assert.equal(saved.ok, true, JSON.stringify(saved));
    }
    const run = async (id) => (await callCommands(host, [['run_skill', { id, document: null, targets: {} }]]))[0];

    const desk = await browser.context.newPage();
    await desk.setViewportSize({ width: 760, height: 980 });
    await desk.goto(`${origin}/index.html?token=${token}`);
    await desk.waitForSelector('body[data-ready]');
    const notepad = desk.locator('[data-desktop-window*="Notepad"], [data-desktop-window*="메모장"]');
    assert.equal(await notepad.count(), 0);

    const opened = await run(open.id);
    assert.equal(opened.ok && opened.value.succeeded, 1, JSON.stringify(opened));
    await notepad.waitFor();
    assert.match(await notepad.innerText(), /맨 앞 · foreground/);
    assert.match(await desk.locator('#desktop').innerText(), /C:\\Windows\\system32\\notepad\.exe/);

    const typed = await run(type.id);
    assert.equal(typed.ok && typed.value.succeeded, 1, JSON.stringify(typed));
    const received = desk.locator('[data-received*="Notepad"], [data-received*="메모장"]');
    await received.waitFor();
    assert.equal(await received.innerText(), '안녕하세요\nHello');
    await desk.bringToFront();
    await desk.screenshot({ path: join(ARTEFACTS, 'sim-desktop-notepad.png'), fullPage: true });

    // A program window clicked into in the browser takes the simulated desktop's front from Notepad.
    const state = async () => {
      const answer = await fetch(`${origin}/api/state`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Origin: origin, 'X-Page-Token': token },
        body: '{}',
      });
      return (await answer.json()).value;
    };
    const page = await browser.context.newPage();
    await page.goto(home);
    await page.bringToFront();
    await page.locator('[data-page="home"]').click({ position: { x: 5, y: 5 } });
    let main = null;
    for (let tries = 0; tries < 100 && !main?.focused; tries += 1) {
      await new Promise((done) => setTimeout(done, 100));
      main = (await state()).windows.find((w) => w.label === 'main');
    }
    assert.equal(main.focused, true, JSON.stringify(main));
    await page.close();

    // Closed from the page, Notepad's window goes and its process ends.
    await desk.bringToFront();
    await notepad.getByRole('button', { name: /닫기/ }).click();
    await until(desk, () => /시작된 프로그램이 없습니다/.test(document.getElementById('desktop').innerText));
    assert.equal(await notepad.count(), 0);
  });

  it('presses a registered shortcut and adds an audio output from the page', async () => {
    const [, origin, token] = await running.until(DESK);
    const desk = await browser.context.newPage();
    await desk.goto(`${origin}/index.html?token=${token}`);
    await desk.waitForSelector('body[data-ready]');
    await desk.bringToFront();
    const shortcut = desk.locator('[data-shortcut]').first();
    const accelerator = await shortcut.getAttribute('data-shortcut');
    await shortcut.click();
    await until(desk, (a) => document.getElementById('status').textContent === `${a}: 눌렀습니다 · pressed`, accelerator);

    await desk.locator('#audio-id').fill('headphones');
    await desk.locator('#audio-name').fill('헤드폰');
    await desk.locator('#audio-percent').fill('30');
    await desk.getByRole('button', { name: /출력 장치 추가/ }).click();
    await until(desk, () => /헤드폰 headphones\s*출력 · output\s*30%/.test(document.getElementById('audio').innerText));
  });
});
