// The what's-new strip and the settings page in a real browser, against the program (or the stand-in
// host of the same contract). Where a case needs the program to refuse, the page's channel answers
// that one command in its place; everything else is the program's own answer.
//
// The two summoning keys belong to the pad and the bar, which the program may not serve yet: while it
// does not, the channel answers their commands as the stand-in host does. A case that needs one of the
// settings page's own commands the program does not know yet is skipped, saying which.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { startHost } from './support/host.mjs';
import { missingCommands } from './support/probe.mjs';
import { settingsCommands } from './support/stand-in-settings.mjs';

const browser = sharedBrowser();

const refusal = (message) => ({ message, repairable: false });

// The commands of the key rows, answered in the program's place while it does not know them.
const KEY_COMMANDS = ['get_bar_hotkey', 'set_bar_hotkey', 'get_pad_hotkey', 'set_pad_hotkey'];
const keyStandIns = new WeakMap();

async function openWindow(host, label = 'main', { ready = '[data-page="home"]' } = {}) {
  const page = await browser.context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  const channel = await watchChannel(page);
  if (!keyStandIns.has(host)) keyStandIns.set(host, settingsCommands().commands);
  const keys = keyStandIns.get(host);
  for (const cmd of KEY_COMMANDS.filter((c) => host.missing.includes(c))) {
    channel.standIn(cmd, (args) => {
      try {
        return { ok: true, value: keys[cmd](args, label, { emit() {} }) ?? null };
      } catch (error) {
        return { ok: false, error };
      }
    });
  }
  await page.goto(host.url(label));
  if (ready) await page.waitForSelector(ready, { state: 'attached' });
  return { page, channel, problems };
}

const settingsPage = (page) => page.locator('[data-page="settings"]');
const startSwitch = (page) => settingsPage(page).getByRole('switch');
const failureLine = (page) => page.locator('.settings-failure');

// Opens the settings from the home page and waits until its values are in.
async function openSettings(page, { ready = true } = {}) {
  // Only the page in front gets animation frames, which clicks wait on.
  await page.bringToFront();
  await page.locator('[data-page="home"]').getByRole('button', { name: /^(설정|Settings)$/ }).click();
  await settingsPage(page).waitFor();
  if (ready) await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
}

// A page in the background gets no animation frames, so conditions are polled on a timer instead.
const until = (page, condition, arg) => page.waitForFunction(condition, arg, { polling: 50 });

// Skips a case, saying why, while the host does not know a command the case needs.
function unsupported(t, host, needs) {
  const missing = needs.filter((cmd) => host.missing.includes(cmd));
  if (missing.length === 0) return false;
  t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
  return true;
}

const rootTheme = (page) => page.evaluate(() => document.documentElement.dataset.theme ?? null);

describe("the what's-new strip", { timeout: 120000 }, () => {
  let host;
  before(async () => {
    host = await startHost({ updated: true });
    host.missing.push(...(await missingCommands(host, [['open_site', { page: 'probe' }]])));
  });
  after(async () => {
    await host?.close();
  });

  it('announces the update once, opens the release notes, and hides on its close button', async (t) => {
    if (unsupported(t, host, ['take_whats_new', 'open_site'])) return;
    const { page, channel, problems } = await openWindow(host);
    const strip = page.locator('.update-notice');
    await strip.waitFor();
    assert.equal(await strip.getAttribute('role'), 'status');
    assert.equal(await strip.locator('.update-notice-text').textContent(), 'KESTOVAN이 1.3.2 버전으로 업데이트되었습니다.');
    assert.equal(channel.calls('take_whats_new').length, 1);

    // With no browser to open the notes in, the strip stays and nothing is reported.
    channel.refuse('open_site', refusal('이 웹 주소는 열 수 없습니다'));
    await strip.getByRole('button', { name: '바뀐 점 보기' }).click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'open_site').length === 1);
    channel.pass('open_site');
    await strip.getByRole('button', { name: '바뀐 점 보기' }).click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'open_site').length === 2);
    assert.deepEqual(channel.calls('open_site').map((c) => c.args), [{ page: 'updates' }, { page: 'updates' }]);
    assert.equal(await strip.count(), 1);
    assert.equal(await page.locator('#runtime-failure, .update-notice [role="alert"]').count(), 0);

    await strip.getByRole('button', { name: '알림 닫기' }).click();
    assert.equal(await strip.count(), 0);
    // The version was taken: a new page of the home window asks again and is told nothing.
    await page.reload();
    await page.locator('[data-page="home"]').waitFor();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'take_whats_new').length === 2);
    await page.evaluate(() => new Promise((done) => setTimeout(done, 0)));
    assert.equal(await strip.count(), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('reads in English when the interface is English', async () => {
    const page = await browser.context.newPage();
    const channel = await watchChannel(page);
    channel.answer('get_ui_locale', () => ({ ok: true, value: 'en' }));
    channel.answer('take_whats_new', () => ({ ok: true, value: '1.3.2' }));
    await page.goto(host.url('main'));
    const strip = page.locator('.update-notice');
    await strip.waitFor();
    assert.equal(await strip.locator('.update-notice-text').textContent(), 'KESTOVAN was updated to version 1.3.2.');
    assert.equal(await strip.getByRole('button', { name: 'See what changed' }).count(), 1);
    assert.equal(await strip.getByRole('button', { name: 'Close notice' }).getAttribute('title'), 'Close notice');
    await page.close();
  });
});

// Each command with arguments that change nothing: a read, or a value the command refuses.
const PROBES = [
  ['get_autostart', {}],
  ['set_autostart', { on: 'probe' }],
  ['about', {}],
  ['get_theme', {}],
  ['set_theme', { theme: 'probe' }],
  ['open_site', { page: 'probe' }],
  ['get_ui_locale', {}],
  ['set_ui_locale', { locale: 'probe' }],
  ['get_bar_hotkey', {}],
  ['set_bar_hotkey', { keys: 5 }],
  ['get_pad_hotkey', {}],
  ['set_pad_hotkey', { keys: 5 }],
];
// What every opening of the page asks for.
const READS = ['get_autostart', 'about', 'get_ui_locale'];

describe('the settings page', { timeout: 180000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
    host.missing.push(...(await missingCommands(host, PROBES)));
  });
  after(async () => {
    await host?.close();
  });

  const FOUR = ['get_autostart', 'get_bar_hotkey', 'get_pad_hotkey', 'about'];

  it('asks for its four values at once, and is ready when all four answered', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page, channel, problems } = await openWindow(host);
    channel.hold(...FOUR);
    await openSettings(page, { ready: false });
    // All four are asked while none of them has been answered.
    await channel.until((sent) => FOUR.every((cmd) => sent.some((c) => c.cmd === cmd)));
    assert.equal(await startSwitch(page).isDisabled(), true);
    channel.release();
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    const program = settingsPage(page).locator('[data-row="program"]');
    assert.equal(await program.locator('.settings-row-note').textContent(), '버전 1.3.2');
    assert.equal(await settingsPage(page).locator('.shortcut-field').count(), 2);
    assert.equal(await failureLine(page).count(), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('shows a failed key read and stays not ready, whatever the failure', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page, channel, problems } = await openWindow(host);
    // Even the dispatcher's own answer for an unknown command is a failure of the first read: every
    // key row stays, and the page waits for Reload.
    channel.answer('get_bar_hotkey', () => ({ ok: false, error: 'Command get_bar_hotkey not found' }));
    await openSettings(page, { ready: false });
    await failureLine(page).getByRole('button', { name: '다시 불러오기' }).waitFor();
    assert.equal(await startSwitch(page).isDisabled(), true);
    assert.equal(await settingsPage(page).locator('.shortcut-field').count(), 0);
    assert.equal(await settingsPage(page).locator('[data-row="bar"]').count(), 1);

    channel.pass('get_bar_hotkey');
    channel.refuse('get_pad_hotkey', refusal('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요'));
    await failureLine(page).getByRole('button', { name: '다시 불러오기' }).click();
    await until(page, () => document.querySelector('.settings-failure')?.textContent.startsWith('저장소를 사용할 수 없습니다'));
    assert.equal(await startSwitch(page).isDisabled(), true);

    channel.pass('get_pad_hotkey');
    await failureLine(page).getByRole('button', { name: '다시 불러오기' }).click();
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    assert.equal(await settingsPage(page).locator('.shortcut-field').count(), 2);
    assert.equal(await failureLine(page).count(), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('shows Checking, keeps the folder button off and offers Reload while about cannot be read', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page, channel } = await openWindow(host);
    channel.refuse('about', refusal('저장 위치를 찾지 못했습니다'));
    await openSettings(page, { ready: false });
    await failureLine(page).waitFor();
    assert.match(await failureLine(page).textContent(), /^저장 위치를 찾지 못했습니다/);
    const program = settingsPage(page).locator('[data-row="program"]');
    assert.equal(await program.locator('.settings-row-note').textContent(), '확인 중');
    assert.equal(await settingsPage(page).getByRole('button', { name: '폴더 열기' }).isDisabled(), true);
    assert.equal(await startSwitch(page).isDisabled(), true);
    assert.equal(await settingsPage(page).locator('.shortcut-field').count(), 0);
    // The page body keeps room for the line floating over it.
    const room = await page.evaluate(() => {
      const body = document.querySelector('[data-page="settings"] .ds-page-body');
      const line = document.querySelector('.settings-failure');
      return parseFloat(getComputedStyle(body).paddingBottom) - line.offsetHeight;
    });
    assert.equal(room, 48);

    channel.pass('about');
    await failureLine(page).getByRole('button', { name: '다시 불러오기' }).click();
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    assert.equal(await failureLine(page).count(), 0);
    assert.equal(await program.locator('.settings-row-note').textContent(), '버전 1.3.2');
    assert.equal(await settingsPage(page).getByRole('button', { name: '폴더 열기' }).isDisabled(), false);
    assert.equal(channel.calls('about').length, 2);
    await page.close();
  });

  it('turns the start switch back when the platform refuses, and otherwise shows what is read back', async (t) => {
    if (unsupported(t, host, [...READS, 'set_autostart'])) return;
    const { page, channel } = await openWindow(host);
    await openSettings(page);
    const toggle = startSwitch(page);
    const before = await toggle.getAttribute('aria-checked');
    assert.equal(before, 'false');

    const refused = 'Windows 정책으로 로그인 시 실행을 바꿀 수 없습니다. PC 관리자에게 문의하세요';
    channel.refuse('set_autostart', refusal(refused));
    await toggle.click();
    await failureLine(page).waitFor();
    assert.equal(await failureLine(page).textContent(), refused);
    assert.equal(await toggle.getAttribute('aria-checked'), 'false');
    assert.equal(await toggle.isDisabled(), false);

    // The state shown is what the program reads back after the change, even when that is off.
    channel.pass('set_autostart');
    channel.answer('get_autostart', () => ({ ok: true, value: false }));
    await toggle.click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'get_autostart').length === 2);
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    assert.equal(await toggle.getAttribute('aria-checked'), 'false');
    assert.equal(await failureLine(page).count(), 0);
    channel.pass('get_autostart');
    await toggle.click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'get_autostart').length === 3);
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    const [, readBack] = channel.replies('get_autostart');
    assert.equal(await toggle.getAttribute('aria-checked'), String(readBack.value));
    // Pressed again, it asks for the other state.
    await toggle.click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'get_autostart').length === 4);
    await until(page, () => !document.querySelector('[data-page="settings"] [role="switch"]').disabled);
    assert.deepEqual(
      channel.calls('set_autostart').map((c) => c.args),
      [{ on: true }, { on: true }, { on: true }, { on: !readBack.value }],
    );
    await page.close();
  });

  it('takes the theme back when it cannot be stored, and paints every window on a change', async (t) => {
    if (unsupported(t, host, [...READS, 'get_theme', 'set_theme'])) return;
    const { page, channel } = await openWindow(host);
    const { page: bar } = await openWindow(host, 'bar', { ready: '[data-root="bar"]' });
    await openSettings(page);
    const themes = settingsPage(page).getByRole('group', { name: '테마' });
    const pressed = () => themes.locator('[aria-pressed="true"]').textContent();
    assert.equal(await pressed(), '시스템 설정');

    await themes.getByRole('button', { name: '어둡게' }).click();
    await until(page, () => document.documentElement.dataset.theme === 'dark');
    await until(bar, () => document.documentElement.dataset.theme === 'dark');

    channel.refuse('set_theme', refusal('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요'));
    await themes.getByRole('button', { name: '밝게' }).click();
    await failureLine(page).waitFor();
    assert.equal(await failureLine(page).textContent(), '저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요');
    assert.equal(await rootTheme(page), 'dark');
    assert.equal(await pressed(), '어둡게');
    assert.equal(await rootTheme(bar), 'dark');

    // A home window that opens now paints the stored theme from its first page on.
    const { page: second } = await openWindow(host);
    await until(second, () => document.documentElement.dataset.theme === 'dark');
    await page.bringToFront();

    channel.pass('set_theme');
    await themes.getByRole('button', { name: '시스템 설정' }).click();
    await until(page, () => document.documentElement.dataset.theme === undefined);
    await until(bar, () => document.documentElement.dataset.theme === undefined);
    await until(second, () => document.documentElement.dataset.theme === undefined);
    assert.equal(await failureLine(page).count(), 0);
    assert.deepEqual(
      channel.calls('set_theme').map((c) => c.args),
      [{ theme: 'dark' }, { theme: 'light' }, { theme: null }],
    );
    for (const p of [page, bar, second]) await p.close();
  });

  it('closes on Escape, but not while a key field records, an input method composes, a dialog is open or the key was taken', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page } = await openWindow(host);
    await openSettings(page);
    const escape = (init) =>
      page.evaluate((options) => {
        const event = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true, ...options });
        document.body.dispatchEvent(event);
      }, init);

    await escape({ isComposing: true });
    assert.equal(await settingsPage(page).count(), 1);

    await page.evaluate(() => {
      window.addEventListener('keydown', (event) => event.preventDefault(), { capture: true, once: true });
    });
    await escape({});
    assert.equal(await settingsPage(page).count(), 1);

    await page.evaluate(() => {
      const dialog = document.createElement('dialog');
      dialog.id = 'probe-dialog';
      dialog.textContent = 'probe';
      document.body.append(dialog);
      dialog.showModal();
    });
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#probe-dialog').evaluate((d) => d.open), false);
    assert.equal(await settingsPage(page).count(), 1);

    const barField = settingsPage(page).locator('.shortcut-field[data-owner="bar"]');
    await barField.getByRole('button').first().click();
    assert.equal(await barField.getAttribute('data-recording'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await barField.getAttribute('data-recording'), null);
    assert.equal(await settingsPage(page).count(), 1);

    await page.keyboard.press('Escape');
    await settingsPage(page).waitFor({ state: 'detached' });
    await page.locator('[data-page="home"]').waitFor();
    // The focus goes back to the button that opened the page.
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), '설정');
    await page.close();
  });

  it('records a key for each row and shows a refusal under its own field', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page, channel } = await openWindow(host);
    await openSettings(page);
    const barField = settingsPage(page).locator('.shortcut-field[data-owner="bar"]');
    const padField = settingsPage(page).locator('.shortcut-field[data-owner="pad"]');
    const previousPad = await padField.locator('kbd').allTextContents();

    await barField.getByRole('button').first().click();
    await page.keyboard.press('Control+Shift+K');
    await channel.until((sent) => sent.some((c) => c.cmd === 'set_bar_hotkey'));
    await until(page, 
      () => [...document.querySelectorAll('.shortcut-field[data-owner="bar"] kbd')].map((k) => k.textContent).join('+') === 'Ctrl+Shift+K',
    );
    assert.deepEqual(channel.calls('set_bar_hotkey').map((c) => c.args), [{ keys: 'Ctrl+Shift+K' }]);

    const taken = '다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.';
    channel.refuse('set_pad_hotkey', refusal(taken));
    await padField.getByRole('button').first().click();
    await page.keyboard.press('Control+Alt+P');
    await padField.getByRole('alert').waitFor();
    assert.equal(await padField.getByRole('alert').textContent(), taken);
    assert.deepEqual(await padField.locator('kbd').allTextContents(), previousPad);
    assert.equal(await failureLine(page).count(), 0);
    channel.pass('set_pad_hotkey');

    // Put the bar's key back as it was.
    await barField.getByRole('button').first().click();
    await page.keyboard.press('Alt+Space');
    await channel.until((sent) => sent.filter((c) => c.cmd === 'set_bar_hotkey').length === 2);
    assert.deepEqual(channel.calls('set_bar_hotkey')[1].args, { keys: 'Alt+Space' });
    await page.close();
  });

  it('calls the site and folder commands its buttons name', async (t) => {
    if (unsupported(t, host, [...READS, 'open_site'])) return;
    const { page, channel } = await openWindow(host);
    await openSettings(page);
    const settings = settingsPage(page);
    await settings.getByRole('button', { name: '업데이트 확인' }).click();
    await settings.locator('[data-row="website"]').getByRole('button', { name: '열기' }).click();
    await settings.locator('[data-row="contact"]').getByRole('button', { name: '열기' }).click();
    await settings.getByRole('button', { name: '보기' }).first().click();
    await settings.getByRole('button', { name: '웹에서 보기' }).click();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'open_site').length === 4);
    assert.deepEqual(
      channel.calls('open_site').map((c) => c.args.page),
      ['updates', 'home', 'support', 'privacy'],
    );
    channel.refuse('open_data_folder', refusal('그 파일이나 폴더를 이 PC에서 찾지 못했습니다'));
    await settings.getByRole('button', { name: '폴더 열기' }).click();
    await failureLine(page).waitFor();
    assert.equal(await failureLine(page).textContent(), '그 파일이나 폴더를 이 PC에서 찾지 못했습니다');
    // A new action clears the line first.
    await settings.getByRole('button', { name: '업데이트 확인' }).click();
    await failureLine(page).waitFor({ state: 'detached' });
    await page.close();
  });

  it('loads the licence list once, when it is first opened, and the font licence with it', async (t) => {
    if (unsupported(t, host, READS)) return;
    const { page } = await openWindow(host);
    const requests = [];
    page.on('request', (request) => requests.push(new URL(request.url()).pathname));
    const chunk = () => requests.filter((path) => /\/assets\/third-party-[^/]*\.js$/.test(path)).length;
    const fontLicence = () => requests.filter((path) => path === '/fonts/OFL.txt').length;
    await openSettings(page);
    const settings = settingsPage(page);
    const licences = settings.locator('[data-row="licenses"]').getByRole('button');
    assert.equal(chunk() + fontLicence(), 0);

    await licences.click();
    assert.equal(await licences.getAttribute('aria-expanded'), 'true');
    const block = settings.locator('[data-text="licenses"]');
    await block.locator('.settings-font-license').waitFor();
    assert.deepEqual(await block.locator('h3').allTextContents(), ['글꼴과 그림 2', '화면 라이브러리 3', '프로그램 라이브러리 8']);
    assert.equal(await block.locator('summary').textContent(), 'SUIT · SIL Open Font License 1.1');
    assert.match(await block.locator('pre').textContent(), /SIL OPEN FONT LICENSE Version 1\.1/);
    assert.equal(chunk(), 1);
    assert.equal(fontLicence(), 1);

    // Open, closed, and open again, or in turn with the privacy policy: nothing is loaded again.
    await licences.click();
    await licences.click();
    const privacy = settings.locator('[data-row="privacy"]').getByRole('button');
    await privacy.click();
    assert.equal(await licences.getAttribute('aria-expanded'), 'false');
    assert.equal(await settings.locator('[data-text="privacy"] h3').first().textContent(), '요약');
    await licences.click();
    assert.equal(await privacy.getAttribute('aria-expanded'), 'false');
    await block.locator('.settings-font-license').waitFor();
    assert.equal(chunk(), 1);
    assert.equal(fontLicence(), 1);

    // A new opening of the page reads the list again.
    await page.keyboard.press('Escape');
    await openSettings(page);
    await licences.click();
    await block.locator('.settings-font-license').waitFor();
    assert.equal(fontLicence(), 2);
    await page.close();
  });

  it('switches the language of every open window at once', async (t) => {
    if (unsupported(t, host, [...READS, 'set_ui_locale'])) return;
    const { page } = await openWindow(host);
    const { page: other } = await openWindow(host);
    await openSettings(page);
    const languages = settingsPage(page).getByRole('group', { name: '언어' });
    await languages.getByRole('button', { name: 'English' }).click();
    await until(other, () => document.documentElement.lang === 'en');
    await until(other, () => document.querySelector('.home-tabs [aria-selected="true"]')?.textContent === 'Pad');
    await until(page, () => document.querySelector('.settings-title')?.textContent === 'Settings');
    assert.equal(await settingsPage(page).locator('.settings-title').textContent(), 'Settings');
    assert.deepEqual(await settingsPage(page).locator('.settings-section-title').allTextContents(), [
      'General',
      'Shortcuts',
      'Data',
      'About',
    ]);
    // The two language names read the same in both languages.
    const english = settingsPage(page).getByRole('group', { name: 'Language' });
    assert.deepEqual(await english.getByRole('button').allTextContents(), ['한국어', 'English']);

    await english.getByRole('button', { name: '한국어' }).click();
    await until(other, () => document.documentElement.lang === 'ko');
    await until(other, () => document.querySelector('.home-tabs [aria-selected="true"]')?.textContent === '패드');
    await until(page, () => document.querySelector('.settings-title')?.textContent === '설정');
    await page.close();
    await other.close();
  });

  it('draws the settings page in each theme and language (screenshots kept as artefacts)', async (t) => {
    if (unsupported(t, host, [...READS, 'set_ui_locale'])) return;
    const { page } = await openWindow(host);
    await page.setViewportSize({ width: 1120, height: 1600 });
    await openSettings(page);
    const settings = settingsPage(page);
    await settings.locator('[data-row="licenses"]').getByRole('button').click();
    await settings.locator('.settings-font-license').waitFor();
    await page.evaluate(() => document.fonts.ready);
    for (const locale of ['ko', 'en']) {
      if (locale === 'en') {
        await settings.getByRole('group', { name: '언어' }).getByRole('button', { name: 'English' }).click();
        await until(page, () => document.documentElement.lang === 'en');
      }
      for (const theme of ['light', 'dark']) {
        await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
        await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
        await page.screenshot({ path: resolve(ARTEFACTS, `settings-${theme}-${locale}.png`) });
      }
    }
    await settings.getByRole('group', { name: 'Language' }).getByRole('button', { name: '한국어' }).click();
    await until(page, () => document.documentElement.lang === 'ko');
    await page.close();
  });
});
