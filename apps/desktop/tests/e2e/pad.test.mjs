// The pad windows in a real browser against the program: the frame's geometry, the drawer's place
// and slide, the box that takes the mouse, hiding, and the keys. The pad's layout and buttons are
// answered on the page's channel where a case needs a particular pad; everything else, the
// floating-window commands among them, is the program's own answer. The last cases store a button
// and a pad in the program's library and read what a click and a drag did to the simulated desktop
// through the test build's control channel.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { startHost } from './support/host.mjs';
import { callCommands } from './support/probe.mjs';
import { FIVE, ok, summary, until } from './support/pads.mjs';

const browser = sharedBrowser();
const layout = (controls = [], skills = [], sizes = {}) => ({
  version: 3,
  controls,
  order: [...controls.map((ref) => `control:${ref}`), ...skills.map((skill) => `skill:${skill.id}`)],
  sizes,
});

// Opens a pad window whose layout and buttons are the given ones.
async function openPad(host, label, { skills = [], controls = [], sizes = {}, width = 640, height = 1000, theme = null, before } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  const channel = await watchChannel(page);
  channel.answer('get_pad_layout', ok(layout(controls, skills, sizes)));
  channel.answer('get_quickbar_layout', ok(null));
  channel.answer('list_skills', ok(skills));
  channel.answer('list_basic_packs', ok([]));
  if (theme) channel.answer('get_theme', ok(theme));
  await before?.(page, channel);
  await page.goto(host.url(label));
  await page.waitForSelector('.pad-frame', { state: 'attached' });
  await page.bringToFront();
  return { page, channel, problems };
}

const frameSize = (page) =>
  page.evaluate(() => {
    const rect = document.querySelector('.pad-frame').getBoundingClientRect();
    return { width: rect.width, height: rect.height };
  });
const hitRects = (channel) => channel.calls('set_hit_rect').map((call) => call.args);
const lastHit = (channel) => hitRects(channel).at(-1);

describe('the pad window', { timeout: 240000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.close();
  });

  it('an empty pad is one plus cell in a 99 by 99 frame; the plus opens the function list', async () => {
    const { page, channel, problems } = await openPad(host, 'panel');
    await page.waitForSelector('[data-empty-slot="0,0"]');
    assert.deepEqual(await frameSize(page), { width: 99, height: 99 });
    assert.equal(await page.locator('[data-empty-slot]').count(), 1);
    await page.getByRole('button', { name: '빈칸에 버튼 추가, 1열 1행' }).click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'open_dashboard_create'));
    assert.deepEqual(channel.calls('open_dashboard_create').map((call) => call.args), [{ openOnly: false }]);
    assert.deepEqual(channel.calls('resize_bar')[0].args, { label: 'panel', width: 640, height: 10000 });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('five keys make four columns by two rows, 360 by 186, centred in the window', async () => {
    const { page, channel } = await openPad(host, 'panel', { skills: FIVE });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    assert.deepEqual(await frameSize(page), { width: 360, height: 186 });
    const rect = await page.evaluate(() => document.querySelector('.pad-frame').getBoundingClientRect().toJSON());
    assert.deepEqual([rect.left, rect.top], [140, 407]);
    // The box that takes the mouse is the frame, 6 pixels around.
    await until(page, () => true);
    await channel.until((sent) => sent.some((call) => call.cmd === 'set_hit_rect'));
    assert.deepEqual(lastHit(channel), { label: 'panel', x: 134, y: 401, width: 372, height: 198 });
    await page.close();
  });

  it('reports no hit box before the fonts have loaded', async () => {
    let releaseFont;
    const fontHeld = new Promise((done) => (releaseFont = done));
    const { page, channel } = await openPad(host, 'panel', {
      skills: FIVE,
      before: (p) => p.route(/\.woff2(\?|$)/, async (route) => {
        await fontHeld;
        await route.continue();
      }),
    });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    await page.waitForTimeout(300);
    assert.deepEqual(hitRects(channel), []);
    releaseFont();
    await channel.until((sent) => sent.some((call) => call.cmd === 'set_hit_rect'));
    assert.equal(lastHit(channel).width, 372);
    await page.close();
  });

  it('with a dialog open the whole window takes the mouse, and a drag starts nothing', async () => {
    const { page, channel } = await openPad(host, 'panel', { skills: FIVE });
    await channel.until((sent) => sent.some((call) => call.cmd === 'set_hit_rect'));
    await page.evaluate(() => {
      const dialog = document.createElement('dialog');
      dialog.textContent = 'question';
      document.body.append(dialog);
      dialog.show();
    });
    await channel.until(() => lastHit(channel).width === 652);
    assert.deepEqual(lastHit(channel), { label: 'panel', x: -6, y: -6, width: 652, height: 1012 });
    const frame = await page.evaluate(() => document.querySelector('.pad-frame').getBoundingClientRect().toJSON());
    await page.mouse.move(frame.left + 4, frame.top + 4);
    await page.mouse.down();
    await page.mouse.up();
    assert.deepEqual(channel.calls('grab_bar'), []);
    await page.close();
  });

  it('Escape on the desktop pad hides nothing; the frame menu opens at the pointer and hides the pad', async () => {
    const { page, channel } = await openPad(host, 'panel', { skills: FIVE });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(250);
    assert.deepEqual(channel.calls('set_panel'), []);
    const frame = await page.evaluate(() => document.querySelector('.pad-frame').getBoundingClientRect().toJSON());
    await page.mouse.click(frame.left + 6, frame.top + 6, { button: 'right' });
    const menu = page.getByRole('menu', { name: '패드' });
    await menu.waitFor();
    // Below the pointer, 2 pixels away, once its opening motion has settled.
    await page.waitForTimeout(400);
    const box = await menu.boundingBox();
    assert.deepEqual([box.x, box.y], [frame.left + 6, frame.top + 6 + 2]);
    await page.screenshot({ path: resolve(ARTEFACTS, 'pad-frame-menu.png') });
    await menu.getByRole('menuitem', { name: '패드 숨기기' }).click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'set_panel'));
    assert.deepEqual(channel.calls('set_panel')[0].args, { on: false });
    await page.close();
  });

  it('a key whose name is cut off gets its tooltip after half a second; a whole name gets none', async () => {
    const wide = { [`skill:${FIVE[0].id}`]: '2x1', [`skill:${FIVE[4].id}`]: '2x1' };
    const { page } = await openPad(host, 'panel', { skills: FIVE, sizes: wide });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    await page.locator(`[data-skill="${FIVE[4].id}"]`).hover();
    // Not at once: looked at right after the pointer arrives, as a fixed pause would outlast the half
    // second on a busy machine.
    assert.equal(await page.locator('[role="tooltip"]').count(), 0);
    await page.waitForSelector('[role="tooltip"]');
    assert.equal(await page.locator('[role="tooltip"]').textContent(), 'A rather long button name');
    await page.locator(`[data-skill="${FIVE[0].id}"]`).hover();
    await page.waitForTimeout(800);
    assert.equal(await page.locator('[role="tooltip"]').count(), 0);
    await page.close();
  });

  it('is never taller than its window less 48 pixels: 60 keys scroll inside the frame', async () => {
    const sixty = Array.from({ length: 60 }, (_, i) => summary(`00000000-0000-4000-8000-${String(100 + i).padStart(12, '0')}`, `버튼 ${i + 1}`));
    for (const theme of ['light', 'dark']) {
      const { page, problems } = await openPad(host, 'panel', { skills: sixty, theme });
      await until(page, (t) => document.documentElement.dataset.theme === t && document.querySelectorAll('.pad-key').length === 60, theme);
      const frame = await frameSize(page);
      assert.ok(frame.height <= 1000 - 48, `the frame is ${frame.height} pixels high`);
      assert.equal(frame.width, 360);
      const viewport = await page.evaluate(() => {
        const element = document.querySelector('.pad-frame .pad-grid-viewport');
        return { scroll: element.scrollHeight, client: element.clientHeight, overflow: getComputedStyle(element).overflowY };
      });
      assert.ok(viewport.scroll > viewport.client, JSON.stringify(viewport));
      assert.equal(viewport.overflow, 'auto');
      // The keys still sit 12 pixels in from the frame's edges.
      const inset = await page.evaluate(() => {
        const frameBox = document.querySelector('.pad-frame').getBoundingClientRect();
        const key = document.querySelector('.pad-cell').getBoundingClientRect();
        return [key.left - frameBox.left, key.top - frameBox.top];
      });
      assert.deepEqual(inset, [12, 12]);
      await page.waitForTimeout(300);
      await page.evaluate(() => (document.body.style.background = 'linear-gradient(135deg, #3b5d7d, #8a6f9c)'));
      await page.screenshot({ path: resolve(ARTEFACTS, `pad-tall-${theme}.png`) });
      assert.deepEqual(problems, []);
      await page.close();
    }
  });

  it('names each control cell by the control, not by its kind', async () => {
    const { page, problems } = await openPad(host, 'panel', { controls: ['volume', 'mute', 'capture'] });
    await until(page, () => document.querySelectorAll('.pad-cell').length === 3);
    assert.deepEqual(
      await page.locator('.pad-cell[role="group"]').evaluateAll((cells) => cells.map((cell) => cell.getAttribute('aria-label'))),
      ['음량', '음소거', '캡처'],
    );
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('pictures of the pad in both themes', async () => {
    for (const theme of ['light', 'dark']) {
      const { page } = await openPad(host, 'panel', {
        skills: FIVE.slice(0, 3),
        controls: ['volume', 'brightness', 'mute', 'capture'],
        theme,
        width: 560,
        height: 560,
      });
      await until(page, (t) => document.documentElement.dataset.theme === t && document.querySelectorAll('.pad-key').length === 3, theme);
      await page.waitForTimeout(400);
      await page.evaluate(() => (document.body.style.background = 'linear-gradient(135deg, #3b5d7d, #8a6f9c)'));
      await page.screenshot({ path: resolve(ARTEFACTS, `pad-${theme}.png`) });
      await page.close();
    }
  });
});

describe('a refusal of the program in English', { timeout: 120000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.close();
  });

  // The program refuses a run of a button it does not have with a sentence of its text tables; in
  // English the pad shows that row's English, taken by the key the refusal carries.
  it('shows the English of the row the refusal was written from', async (t) => {
    if (host.kind !== 'ostrel-desktop') return t.skip(`${host.kind} does not run buttons`);
    const gone = summary('7c1d2e3f-4a5b-4c6d-8e7f-901a2b3c4d5e', 'Gone');
    const [english] = await callCommands(host, [['set_ui_locale', { locale: 'en' }]]);
    assert.equal(english.ok, true, JSON.stringify(english));
    try {
      const { page, channel, problems } = await openPad(host, 'panel', { skills: [gone], width: 560, height: 560 });
      await until(page, () => document.documentElement.lang === 'en' && document.querySelectorAll('.pad-key').length === 1);
      await page.locator('.pad-key').first().click();
      await channel.until((_sent, received) => received.some((answer) => answer.cmd === 'run_skill'));
      const { id: _id, ...reply } = channel.replies('run_skill')[0];
      // The error is the one the program always sent; its row's key travels beside it.
      assert.deepEqual(reply, {
        ok: false,
        error: { message: '이 Skill을 찾을 수 없습니다', repairable: false },
        key: 'runs.skill_missing',
        args: {},
      });
      const notice = page.locator('.pad-notice-text[role="alert"]');
      await notice.waitFor();
      assert.equal(await notice.textContent(), 'Gone · This button could not be found.');
      await page.evaluate(() => document.fonts.ready);
      await page.evaluate(() => (document.body.style.background = 'linear-gradient(135deg, #3b5d7d, #8a6f9c)'));
      await page.screenshot({ path: resolve(ARTEFACTS, 'pad-refusal-english.png') });
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      await callCommands(host, [['set_ui_locale', { locale: 'ko' }]]);
    }
  });
});

describe('the drawer', { timeout: 240000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.close();
  });

  // An event sent before the page has a handler for it is dropped: wait until the page subscribed
  // (its handler is in place before it asks the program for the event).
  const subscribed = (channel, ...events) =>
    channel.until((sent) =>
      events.every((event) => sent.some((call) => call.cmd === 'plugin:event|listen' && call.args?.event === event)),
    );

  const slideBox = (page) =>
    page.evaluate(() => {
      const slide = document.querySelector('.pad-slide');
      return { top: slide.offsetTop, left: slide.offsetLeft, shut: slide.dataset.shut };
    });

  it('sits by its anchor on the right edge, 12 pixels off the window start at least', async () => {
    const { page, channel } = await openPad(host, 'popup', { skills: FIVE });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    assert.equal((await slideBox(page)).shut, 'true');
    await subscribed(channel, 'ostrel://popup-opened', 'ostrel://surface-close-requested', 'ostrel://surface-dismiss');
    channel.emit('ostrel://popup-opened', { edge: 'right', anchor: 300, corner: false });
    await until(page, () => document.querySelector('.pad-slide').dataset.shut === 'false');
    await until(page, () => document.querySelector('.pad-slide').offsetTop === 207);
    // Its box at rest, even while it still slides in: the first report after it opened.
    await channel.until(() => lastHit(channel)?.width === 372);
    const hit = lastHit(channel);
    assert.deepEqual(hit, { label: 'popup', x: 280 - 6, y: 207 - 6, width: 372, height: 198 });
    channel.emit('ostrel://popup-opened', { edge: 'right', anchor: 5 });
    await until(page, () => document.querySelector('.pad-slide').offsetTop === 12);
    await page.close();
  });

  it('two hides in quick succession close it once; an open during the slide keeps it open', async () => {
    const { page, channel } = await openPad(host, 'popup', { skills: FIVE });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    await subscribed(channel, 'ostrel://popup-opened', 'ostrel://surface-close-requested', 'ostrel://surface-dismiss');
    channel.emit('ostrel://popup-opened', { edge: 'right' });
    await until(page, () => document.querySelector('.pad-slide').dataset.shut === 'false');
    channel.emit('ostrel://surface-close-requested');
    channel.emit('ostrel://popup-opened', { edge: 'right' });
    await page.waitForTimeout(400);
    assert.deepEqual(channel.calls('close_pad'), []);
    assert.equal((await slideBox(page)).shut, 'false');
    channel.emit('ostrel://surface-close-requested');
    channel.emit('ostrel://surface-close-requested');
    await channel.until((sent) => sent.some((call) => call.cmd === 'close_pad'));
    await page.waitForTimeout(400);
    assert.equal(channel.calls('close_pad').length, 1);
    assert.equal((await slideBox(page)).shut, 'true');
    assert.deepEqual(lastHit(channel), { label: 'popup', x: 0, y: 0, width: 0, height: 0 });
    await page.close();
  });

  it('a dismissal during a run leaves it open; Escape hides it', async () => {
    const { page, channel } = await openPad(host, 'popup', { skills: FIVE });
    await until(page, () => document.querySelectorAll('.pad-key').length === 5);
    await subscribed(channel, 'ostrel://popup-opened', 'ostrel://surface-close-requested', 'ostrel://surface-dismiss');
    channel.emit('ostrel://popup-opened', { edge: 'right' });
    await until(page, () => document.querySelector('.pad-slide').dataset.shut === 'false');
    channel.hold('run_skill');
    await page.locator('.pad-key').first().click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'run_skill'));
    channel.emit('ostrel://surface-dismiss');
    await page.waitForTimeout(400);
    assert.equal((await slideBox(page)).shut, 'false');
    channel.release();
    await until(page, () => !document.querySelector('[aria-busy="true"]'));
    await page.keyboard.press('Escape');
    await channel.until((sent) => sent.some((call) => call.cmd === 'close_pad'));
    await page.close();
  });
});

describe('the pad on the simulated desktop', { timeout: 240000 }, () => {
  let host;
  const SITE = {
    schema_version: 1,
    id: '0f6a3c2e-5b1d-4e7f-9a8b-1c2d3e4f5a6b',
    name: 'Example site',
    icon: { kind: 'builtin', value: 'globe' },
    actions: [{ type: 'open_web', params: { url: 'https://example.com/' } }],
  };
  before(async () => {
    host = await startHost({ control: true });
    if (!host.control) return;
    // The person's own button, and a pad with it beside the volume control, stored by the program.
    const [imported, current] = await callCommands(host, [['import_skill', { skill: SITE }], ['get_pad_layout', {}]]);
    assert.ok(imported.ok, JSON.stringify(imported));
    const { look: _look, ...expectedPlacement } = current.value;
    const [saved] = await callCommands(host, [
      ['save_pad_layout', { layout: layout(['volume'], [SITE]), expectedPlacement }],
    ]);
    assert.ok(saved.ok, JSON.stringify(saved));
    await host.control({ op: 'add_audio_output', id: 'spk-main', name: 'Speakers', percent: 40 });
  });
  after(async () => {
    await host?.close();
  });

  it("shows the person's button, and a click runs it on the desktop", async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const page = await browser.context.newPage();
    await page.goto(host.url('panel'));
    const key = page.locator(`[data-skill="${SITE.id}"]`);
    await key.waitFor();
    assert.equal(await key.getAttribute('data-name'), 'Example site');
    assert.deepEqual(await host.control({ op: 'shell_launches' }), []);
    await key.click();
    await until(page, () => !document.querySelector('[aria-busy="true"]'));
    assert.deepEqual(await host.control({ op: 'shell_launches' }), ['https://example.com/']);
    await page.close();
  });

  it('the same button on the quick-access bar runs it again', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const page = await browser.context.newPage();
    await page.goto(host.url('bar'));
    const before = (await host.control({ op: 'shell_launches' })).length;
    const key = page.locator(`.bar-key[data-skill="${SITE.id}"]`);
    await key.click();
    await until(page, () => !document.querySelector('.bar-key[aria-busy="true"]'));
    const launches = await host.control({ op: 'shell_launches' });
    assert.deepEqual(launches.slice(before), ['https://example.com/']);
    await page.close();
  });

  it("dragging the volume face sets the output's volume", async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const page = await browser.context.newPage();
    await page.goto(host.url('panel'));
    const slider = page.locator('[data-control="volume"] [role="slider"]');
    await until(page, () => document.querySelector('[data-control="volume"] [role="slider"]')?.getAttribute('aria-valuenow') === '40');
    const track = await page.locator('[data-control="volume"] .pad-slider-track').boundingBox();
    const thumb = await slider.boundingBox();
    await page.mouse.move(thumb.x + thumb.width / 2, thumb.y + thumb.height / 2);
    await page.mouse.down();
    await page.mouse.move(track.x + track.width * 0.5, thumb.y + thumb.height / 2, { steps: 4 });
    await page.mouse.move(track.x + track.width * 0.8, thumb.y + thumb.height / 2, { steps: 4 });
    await page.mouse.up();
    const shown = Number(await slider.getAttribute('aria-valuenow'));
    assert.ok(shown > 70 && shown < 90, `shown ${shown}`);
    // The writes are batched; the output ends at the level the face shows.
    for (let i = 0; i < 100; i += 1) {
      const output = await host.control({ op: 'audio_output', id: 'spk-main' });
      if (Math.round(output.volume * 100) === shown) break;
      await page.waitForTimeout(50);
    }
    const output = await host.control({ op: 'audio_output', id: 'spk-main' });
    assert.equal(Math.round(output.volume * 100), shown);
    await page.close();
  });
});
