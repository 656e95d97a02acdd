// The library on the home page in a real browser, against the program (or the stand-in host of the
// same contract). A read the program does not serve yet is answered by the page's channel with an
// empty answer, so the rest of the page can be seen; a case that needs a command the program does not
// know is skipped, saying which.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { startHost } from './support/host.mjs';
import { callCommands, missingCommands } from './support/probe.mjs';

const browser = sharedBrowser();

// Reads the library makes that may answer empty while the program does not know them.
const EMPTY_READS = { list_quick_deck: [], list_button_details: [], list_button_appearances: {} };
const PROBES = [
  ['startup', {}],
  ['list_skills', {}],
  ['list_basic_packs', {}],
  ['duplicate_template', { template_id: '' }],
  ['run_skill', { id: 'probe' }],
  ...Object.keys(EMPTY_READS).map((cmd) => [cmd, {}]),
];

function unsupported(t, host, needs) {
  const missing = needs.filter((cmd) => host.missing.includes(cmd));
  if (missing.length === 0) return false;
  t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
  return true;
}

async function openHome(host) {
  const page = await browser.context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  const channel = await watchChannel(page);
  for (const [cmd, value] of Object.entries(EMPTY_READS))
    if (host.missing.includes(cmd)) channel.standIn(cmd, () => ({ ok: true, value }));
  await page.goto(host.url('main'));
  await page.locator('[data-library]').waitFor();
  await page.bringToFront();
  return { page, channel, problems };
}

const until = (page, condition, arg) => page.waitForFunction(condition, arg, { polling: 50 });
const section = (page, name) => page.getByRole('region', { name });
const names = (locator) => locator.locator('.library-key-name').allTextContents();

describe('the library on the home page', { timeout: 180000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
    host.missing.push(...(await missingCommands(host, PROBES)));
  });
  after(async () => {
    await host?.close();
  });

  it('lists the built-in buttons and a stored one, apart', async (t) => {
    if (unsupported(t, host, ['startup', 'list_skills', 'list_basic_packs', 'duplicate_template'])) return;
    const [copy] = await callCommands(host, [['duplicate_template', { template_id: 'windows.capture-region' }]]);
    assert.equal(copy.ok, true, JSON.stringify(copy));
    const { page, problems } = await openHome(host);
    const own = section(page, '내 버튼');
    const builtIn = section(page, '기본 버튼');
    await until(page, () => document.querySelectorAll('[aria-label="기본 버튼"] .library-key').length > 0);
    assert.deepEqual(await names(own), ['화면 캡처 사본']);
    const shipped = await names(builtIn);
    assert.ok(shipped.includes('화면 캡처'), shipped.join(', '));
    assert.ok(!shipped.includes('화면 캡처 사본'));
    assert.equal(await page.locator('[data-library] [role="alert"]').count(), 0);

    await page.getByRole('searchbox', { name: '버튼 검색' }).fill('사본');
    assert.deepEqual(await names(own), ['화면 캡처 사본']);
    assert.deepEqual(await names(builtIn), []);
    await page.getByRole('searchbox', { name: '버튼 검색' }).fill('');
    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `library-${theme}.png`) });
    }
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('shows the built-in buttons in the interface language, names and descriptions', async (t) => {
    if (unsupported(t, host, ['startup', 'list_skills', 'list_basic_packs', 'set_ui_locale'])) return;
    const { page, problems } = await openHome(host);
    const builtIn = section(page, '기본 버튼');
    const entry = (name) => builtIn.locator('.library-key', { has: page.locator('.library-key-name', { hasText: name }) });
    await until(page, () => document.querySelectorAll('[aria-label="기본 버튼"] .library-key').length > 0);
    const korean = await names(builtIn);
    for (const name of ['화면 캡처', '창 왼쪽으로', '창 오른쪽으로', '음소거 / 해제']) assert.ok(korean.includes(name), korean.join(', '));
    const setLocale = async (locale) => {
      const [reply] = await callCommands(host, [['set_ui_locale', { locale }]]);
      assert.equal(reply.ok, true, JSON.stringify(reply));
      await until(page, (lang) => document.documentElement.lang === lang, locale);
    };
    try {
      // The program tells every window; the page follows without a reload.
      await setLocale('en');
      const english = section(page, 'Built-in buttons');
      await until(page, () => document.querySelectorAll('[aria-label="Built-in buttons"] .library-key').length > 0);
      const shown = await names(english);
      assert.deepEqual(shown.length, korean.length);
      for (const name of ['Screen capture', 'Window to the left', 'Window to the right', 'Mute / unmute', 'Clipboard history'])
        assert.ok(shown.includes(name), shown.join(', '));
      assert.deepEqual(shown.filter((name) => /\p{Script=Hangul}/u.test(name)), []);
      const notes = await english.locator('.library-key-note').allTextContents();
      assert.deepEqual(notes.filter((note) => /\p{Script=Hangul}/u.test(note)), []);
      assert.ok(notes.includes('Open the Windows snipping tool and put the picture on the clipboard.'), notes.join(' | '));
      await page.evaluate(() => document.fonts.ready);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, 'library-builtin-en.png') });
    } finally {
      await setLocale('ko');
    }
    await until(page, () => document.querySelectorAll('[aria-label="기본 버튼"] .library-key').length > 0);
    assert.deepEqual(await names(builtIn), korean);
    assert.equal(await entry('화면 캡처').locator('.library-key-note').textContent(), 'Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.');
    await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
    await page.screenshot({ path: resolve(ARTEFACTS, 'library-builtin-ko.png') });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('runs a built-in button from the page and shows its progress, then its outcome', async (t) => {
    if (unsupported(t, host, ['startup', 'list_basic_packs', 'run_skill'])) return;
    const { page, channel, problems } = await openHome(host);
    const key = section(page, '기본 버튼').getByRole('button', { name: /^화면 캡처 실행/ });
    await key.waitFor();
    channel.hold('run_skill');
    await key.click();
    await channel.until((sent) => sent.some((c) => c.cmd === 'run_skill'));
    assert.equal(await key.getAttribute('aria-busy'), 'true');
    assert.equal(await key.locator('.status-badge').getAttribute('title'), '실행 중');
    await page.screenshot({ path: resolve(ARTEFACTS, 'library-running.png') });
    // The program's reply is held back; letting it go ends the press.
    channel.release();
    // The mark lasts a second: its name is read in the same look that finds it, or a slow machine
    // could read it after it went.
    const marked = await until(page, () =>
      document.querySelector('[aria-label="기본 버튼"] .library-key[data-status="succeeded"]')?.getAttribute('aria-label'),
    );
    assert.match(await marked.jsonValue(), /^화면 캡처 실행 · 완료$/);
    const [reply] = channel.replies('run_skill');
    assert.equal(reply.ok, true, JSON.stringify(reply));
    assert.equal(reply.value.succeeded, 1);
    await page.screenshot({ path: resolve(ARTEFACTS, 'library-done.png') });
    // The success mark goes after a second; nothing failed.
    await until(page, () => document.querySelector('[aria-label="기본 버튼"] .library-key[data-status="succeeded"]') === null);
    assert.equal(await page.locator('.library-notice').count(), 0);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
