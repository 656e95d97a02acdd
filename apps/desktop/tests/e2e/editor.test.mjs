// The button editor in a real browser against the program's test build: a new button made from a
// function of the home's list saves itself, is renamed, gets a shortcut recorded by pressing the keys in
// the page, and then runs when that shortcut is pressed on the simulated desktop. The editor is
// pictured in each theme.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { control } from './support/control.mjs';
import { openHome } from './support/home.mjs';
import { missingCommands } from './support/probe.mjs';
import { findProgram, startProgram } from './support/program.mjs';

const browser = sharedBrowser();
const NEEDED = ['save_skill_setup', 'shortcut_owner', 'set_shortcut_capture'];

describe('the button editor', { timeout: 120000 }, () => {
  let host = null;
  let socketFolder = null;
  let socket = null;
  let missing = [];
  before(async () => {
    const program = findProgram();
    const testBuild = program && `${program}-test`;
    if (!testBuild || !existsSync(testBuild)) return;
    socketFolder = mkdtempSync(join(tmpdir(), 'ostrel-control-'));
    socket = join(socketFolder, 'control.sock');
    process.env.OSTREL_CONTROL_SOCKET = socket;
    try {
      host = await startProgram(testBuild);
    } finally {
      delete process.env.OSTREL_CONTROL_SOCKET;
    }
    missing = await missingCommands(host, [
      ['save_skill_setup', {}],
      ['shortcut_owner', {}],
      ['set_shortcut_capture', {}],
    ]);
  });
  after(async () => {
    await host?.close();
    if (socketFolder) rmSync(socketFolder, { recursive: true, force: true });
  });

  it('makes a button from a function, records its shortcut by the keys, and runs it from the desktop', async (t) => {
    if (!host) return t.skip('the program has no test build with the control channel');
    const lacking = NEEDED.filter((cmd) => missing.includes(cmd));
    if (lacking.length > 0) return t.skip(`the program does not answer ${lacking.join(', ')} yet`);

    const { page, channel, problems } = await openHome(browser, host, { width: 1280, height: 800 });
    const saves = () => channel.calls('save_skill_setup');
    const savedReplies = () => channel.replies('save_skill_setup');

    // A new button from the function list. Its text is still missing, so nothing is written until
    // the text is given and its field left.
    await page.getByRole('complementary', { name: '기능 목록' }).locator('[data-entry="snippet"]').click();
    const editor = page.locator('.button-editor');
    await editor.locator('.setting-form select').selectOption('copy_text');
    const text = editor.locator('.setting-form textarea');
    await text.fill('안녕하세요. 곧 답장드리겠습니다.');
    assert.equal(saves().length, 0);
    await text.blur();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    await page.waitForFunction(() => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
    assert.equal(savedReplies()[0].ok, true);
    const made = saves()[0].args.skill;
    assert.deepEqual(made.actions, [{ type: 'copy_text', params: { text: '안녕하세요. 곧 답장드리겠습니다.' } }]);
    assert.equal(made.name, '자주 쓰는 문구');
    assert.equal(saves()[0].args.shortcut, null);

    // Renamed: written on Enter, not while typing.
    const name = editor.locator('.setup-field input');
    await name.fill('내 메모장');
    assert.equal(saves().length, 1);
    await name.press('Enter');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length === 2);
    assert.equal(saves()[1].args.skill.name, '내 메모장');
    assert.equal(saves()[1].args.skill.id, made.id);

    // The shortcut, recorded by pressing it in the page; the program is asked who owns it first.
    await editor.locator('.setup-section-toggle').click();
    const field = editor.locator('.shortcut-field');
    await field.getByRole('button', { name: '키 지정' }).click();
    await page.waitForFunction(() => document.querySelector('.shortcut-field')?.dataset.state === 'recording');
    await page.keyboard.press('Control+Alt+M');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length === 3);
    assert.deepEqual(channel.calls('shortcut_owner').map((call) => call.args), [{ keys: 'Ctrl+Alt+M', except: made.id }]);
    assert.equal(saves()[2].args.shortcut, 'Ctrl+Alt+M');
    await page.waitForFunction(() => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
    assert.equal(savedReplies()[2].ok, true);
    assert.deepEqual(await field.locator('kbd').allTextContents(), ['Ctrl', 'Alt', 'M']);
    assert.deepEqual(
      channel.calls('set_shortcut_capture').map((call) => call.args.capturing),
      [true, false],
    );

    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => (document.documentElement.dataset.theme = value), theme);
      await page.evaluate(() => document.getAnimations().forEach((animation) => animation.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `editor-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);

    // Pressed on the simulated desktop, the shortcut runs the button. Right after a recording the
    // program lets no shortcut act for a short while, so the press is repeated until a run is seen.
    const accelerators = await control(socket, { op: 'shortcuts' });
    const chord = accelerators.find((accelerator) => /^ctrl\+alt\+m$/iu.test(accelerator));
    assert.ok(chord, `registered: ${accelerators.join(', ')}`);
    const ran = () => channel.events('ostrel://skill-finished').filter((summary) => summary?.skill_id === made.id);
    for (let attempt = 0; attempt < 20 && ran().length === 0; attempt += 1) {
      assert.equal(await control(socket, { op: 'press_shortcut', accelerator: chord }), true);
      await page.waitForTimeout(250);
    }
    const [summary] = ran();
    assert.ok(summary, 'the button ran');
    assert.equal(summary.skill_name, '내 메모장');
    assert.equal(summary.succeeded, 1, JSON.stringify(summary));

    // While the page records, the program reports a chord it has registered instead of acting on it.
    // A press repeated before the first run was seen may still run once more: the count settles first.
    for (let seen = -1; seen !== ran().length; ) {
      seen = ran().length;
      await page.waitForTimeout(750);
    }
    const runs = ran().length;
    await field.getByRole('button', { name: '변경' }).click();
    await page.waitForFunction(() => document.querySelector('.shortcut-field')?.dataset.state === 'recording');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'set_shortcut_capture').length === 3);
    const session = channel.calls('set_shortcut_capture')[2].args.session;
    assert.equal(await control(socket, { op: 'press_shortcut', accelerator: chord }), true);
    await channel.until((sent) => sent.filter((call) => call.cmd === 'shortcut_owner').length === 2);
    assert.deepEqual(channel.calls('shortcut_owner')[1].args, { keys: 'Ctrl+Alt+M', except: made.id });
    assert.deepEqual(channel.events('ostrel://shortcut-captured'), [{ session, keys: 'Ctrl+Alt+M' }]);
    assert.deepEqual(channel.events('ostrel://shortcut-capture-released'), [{ session, keys: 'Ctrl+Alt+M' }]);
    await page.waitForFunction(() => document.querySelector('.shortcut-field')?.dataset.state === 'idle');
    assert.equal(ran().length, runs);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
