// The quick-access bar in a real browser against the program: where the island docks and what it
// reports, when a press outside hides it, its level popup with the device list, and pictures in both
// themes. The layout, the buttons, the pinned switch and the audio outputs are answered on the page's
// channel; everything else is the program's own answer.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { startHost } from './support/host.mjs';
import { FIVE, ok, until } from './support/pads.mjs';

const browser = sharedBrowser();
const SKILLS = FIVE.slice(0, 3);
const OUTPUTS = [
  { id: 'out-speakers', name: 'Speakers (Realtek Audio)', kind: 'output', supported: true },
  { id: 'out-headset', name: 'Headset (USB Audio)', kind: 'output', supported: true },
];
const EVENTS = ['ostrel://bar-summoned', 'ostrel://surface-dismiss', 'ostrel://start-error'];

// Opens the bar window with three buttons and the volume, brightness and mute controls.
async function openBar(host, { pinned = false, theme = null } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1200, height: 900 });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  const channel = await watchChannel(page);
  const controls = ['volume', 'brightness', 'mute'];
  channel.answer('get_pad_layout', ok({
    version: 3,
    controls,
    order: [...controls.map((ref) => `control:${ref}`), ...SKILLS.map((skill) => `skill:${skill.id}`)],
    sizes: {},
  }));
  channel.answer('get_quickbar_layout', ok(null));
  channel.answer('list_skills', ok(SKILLS));
  channel.answer('list_basic_packs', ok([]));
  channel.answer('get_quickbar_pinned', ok(pinned));
  channel.answer('list_devices', (args) => ({ ok: true, value: args?.kind === 'output' ? OUTPUTS : [] }));
  channel.answer('read_device', ({ setting }) => {
    if (setting.kind === 'volume') return { ok: true, value: { kind: 'percent', value: 40 } };
    if (setting.kind === 'output_mute') return { ok: true, value: { kind: 'toggle', value: false } };
    const id = OUTPUTS[0].id;
    return { ok: true, value: { kind: 'output_roles', value: [id, id, id] } };
  });
  if (theme) channel.answer('get_theme', ok(theme));
  await page.goto(host.url('bar'));
  await page.waitForSelector('.bar-island [data-bar-key="settings"]');
  await channel.until((sent) =>
    EVENTS.every((event) => sent.some((call) => call.cmd === 'plugin:event|listen' && call.args?.event === event)),
  );
  await page.bringToFront();
  return { page, channel, problems };
}

const islandBox = (page) => page.evaluate(() => document.querySelector('.bar-island').getBoundingClientRect().toJSON());
const lastHit = (channel) => channel.calls('set_hit_rect').at(-1)?.args;

describe('the quick-access bar', { timeout: 240000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.close();
  });

  it('docks 8 pixels off the right edge and reports its body and the box that takes the mouse', async () => {
    const { page, channel, problems } = await openBar(host);
    await until(page, () => document.querySelector('.bar-island').dataset.edge === 'right');
    await until(page, () => document.querySelectorAll('.bar-key').length === 8);
    const island = await islandBox(page);
    assert.equal(island.right, 1200 - 8);
    assert.equal(island.top + island.height / 2, 450);
    await channel.until(() => lastHit(channel)?.height === Math.round(island.height + 12));
    assert.deepEqual(lastHit(channel), {
      label: 'bar',
      x: Math.round(island.left - 6),
      y: Math.round(island.top - 6),
      width: Math.round(island.width + 12),
      height: Math.round(island.height + 12),
    });
    const body = channel.calls('update_bar_body').at(-1).args;
    assert.deepEqual(body, { x: island.left, y: island.top, width: island.width, height: island.height });
    const size = await page.evaluate(() => [Math.min(screen.availWidth || 1200, 1200), Math.min(screen.availHeight || 900, 900)]);
    assert.deepEqual(channel.calls('resize_bar').map((call) => call.args), [{ label: 'bar', width: size[0], height: size[1] }]);
    // Keys first, then a divider, then home and settings.
    const names = await page.locator('.bar-strip > *').evaluateAll((nodes) => nodes.map((n) => n.getAttribute('aria-label') ?? n.getAttribute('role')));
    assert.deepEqual(names.slice(-3), ['separator', '홈', '설정']);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('ignores a press outside that comes with the summon; a later one hides an unpinned bar', async () => {
    const { page, channel } = await openBar(host, { pinned: false });
    await channel.until((sent) => sent.some((call) => call.cmd === 'get_quickbar_pinned'));
    channel.emit('ostrel://bar-summoned');
    channel.emit('ostrel://surface-dismiss');
    await until(page, () => document.activeElement?.dataset.barKey === 'control:volume');
    await page.waitForTimeout(400);
    assert.deepEqual(channel.calls('hide_bar'), []);
    channel.emit('ostrel://surface-dismiss');
    await channel.until((sent) => sent.some((call) => call.cmd === 'hide_bar'));
    await page.close();
  });

  it('a pinned bar only closes its popup on a press outside', async () => {
    const { page, channel } = await openBar(host, { pinned: true });
    await page.locator('[data-bar-key="control:volume"]').click();
    await page.waitForSelector('.bar-popup[data-bar-popup="volume"]');
    await page.waitForTimeout(400);
    channel.emit('ostrel://surface-dismiss');
    await page.waitForSelector('.bar-popup', { state: 'detached' });
    await page.waitForTimeout(200);
    assert.deepEqual(channel.calls('hide_bar'), []);
    assert.equal(await page.locator('.bar-island').isVisible(), true);
    await page.close();
  });

  it('the volume popup opens to the left of a right-docked bar and lists the outputs to switch to', async () => {
    const { page, channel } = await openBar(host);
    await until(page, () => document.querySelector('.bar-island').dataset.edge === 'right');
    const key = page.locator('[data-bar-key="control:volume"]');
    await until(page, () => document.querySelector('[data-bar-key="control:volume"]').getAttribute('aria-label') === '음량 40%');
    await key.click();
    const popup = page.getByRole('dialog', { name: '음량' });
    await until(page, () => document.querySelector('.bar-popup')?.style.visibility === 'visible');
    const [keyBox, popupBox] = [await key.boundingBox(), await popup.boundingBox()];
    assert.equal(popupBox.x + popupBox.width, keyBox.x - 8);
    assert.equal(popupBox.width, 249);
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('role')), 'slider');
    // The popup takes the mouse with the island.
    await channel.until(() => lastHit(channel)?.x === Math.round(popupBox.x - 6));

    await popup.getByRole('button', { name: /출력 장치 고르기/ }).click();
    const menu = page.getByRole('menu', { name: '출력 장치' });
    await menu.waitFor();
    const entries = menu.getByRole('menuitemradio');
    // In the order of their ids, the current one checked.
    assert.deepEqual(await entries.allTextContents(), ['Headset', 'Speakers']);
    assert.deepEqual(await entries.evaluateAll((nodes) => nodes.map((n) => n.getAttribute('aria-checked'))), ['false', 'true']);
    channel.hold('adjust_device');
    await entries.first().click();
    await menu.waitFor({ state: 'detached' });
    await channel.until((sent) => sent.some((call) => call.cmd === 'adjust_device'));
    const command = channel.calls('adjust_device')[0].args.command;
    assert.equal(command.setting.kind, 'output_device');
    assert.ok(JSON.stringify(command.value).includes('out-headset'), JSON.stringify(command));
    channel.release();
    await until(page, () => document.activeElement?.getAttribute('aria-haspopup') === 'menu');

    // Escape closes the popup first and gives the keyboard back to its key; the next one hides the bar.
    await page.keyboard.press('Escape');
    await page.waitForSelector('.bar-popup', { state: 'detached' });
    await until(page, () => document.activeElement?.dataset.barKey === 'control:volume');
    assert.deepEqual(channel.calls('hide_bar'), []);
    await page.keyboard.press('Escape');
    await channel.until((sent) => sent.some((call) => call.cmd === 'hide_bar'));
    await page.close();
  });

  it('pictures of the bar in both themes, with its popup and with a report', async () => {
    for (const theme of ['light', 'dark']) {
      const { page, channel } = await openBar(host, { theme, pinned: true });
      await until(page, (t) => document.documentElement.dataset.theme === t, theme);
      await until(page, () => document.querySelector('.bar-island').dataset.edge === 'right');
      await page.evaluate(() => (document.body.style.background = 'linear-gradient(135deg, #3b5d7d, #8a6f9c)'));
      await page.locator('[data-bar-key="control:volume"]').click();
      await until(page, () => document.querySelector('.bar-popup')?.style.visibility === 'visible');
      await page.waitForTimeout(300);
      await page.screenshot({ path: resolve(ARTEFACTS, `bar-${theme}.png`) });
      await page.keyboard.press('Escape');
      await page.waitForSelector('.bar-popup', { state: 'detached' });
      channel.emit('ostrel://start-error', { message: '‘메모장’ 앱을 이 PC에서 찾지 못했습니다', repairable: false });
      await page.waitForSelector('.bar-note[role], .bar-note [role="alert"]');
      await until(page, () => document.querySelector('.bar-note')?.style.visibility === 'visible');
      await page.waitForTimeout(300);
      await page.screenshot({ path: resolve(ARTEFACTS, `bar-report-${theme}.png`) });
      // The bubble alone, at its own size, so the picture can be read without scaling it down.
      await page.locator('.bar-note').screenshot({ path: resolve(ARTEFACTS, `bar-report-bubble-${theme}.png`) });
      // Nothing of the report is cut: the text fits its line, and its last letter ends inside the
      // bubble's padding.
      const fit = await page.evaluate(() => {
        const note = document.querySelector('.bar-note');
        const text = note.querySelector('.bar-note-text');
        const words = [...text.childNodes].findLast((node) => node.nodeType === Node.TEXT_NODE);
        const last = document.createRange();
        last.setStart(words, words.length - 1);
        last.setEnd(words, words.length);
        const box = note.getBoundingClientRect();
        const padding = parseFloat(getComputedStyle(note).paddingRight);
        return {
          text: [text.scrollWidth, text.clientWidth],
          note: [note.scrollWidth, note.clientWidth],
          end: last.getBoundingClientRect().right,
          inner: box.right - note.clientLeft - padding,
          letter: last.toString(),
        };
      });
      assert.ok(fit.text[0] <= fit.text[1] && fit.note[0] <= fit.note[1], JSON.stringify(fit));
      assert.equal(fit.letter, '다');
      assert.ok(fit.end <= fit.inner + 0.5, JSON.stringify(fit));
      // A bubble that changes size on its own (a font arriving late) is placed again, 8 pixels off
      // the island.
      await page.evaluate(() => (document.querySelector('.bar-note-text').style.fontSize = '16px'));
      await until(page, () => {
        const note = document.querySelector('.bar-note').getBoundingClientRect();
        return Math.abs(note.right + 8 - document.querySelector('.bar-island').getBoundingClientRect().left) < 0.5 && note.width > 260;
      });
      await page.close();
    }
  });
});
