// Where the keyboard goes on the home, in a real browser against the program: the entry point once
// the gallery closes (the add cell, then a control, then a key ahead of it), a new button's own
// setting field, the item menu that closes when the board scrolls, a control refused while a button
// runs elsewhere (with the running key's reminder), Escape during a drag, and the window bar's switch
// for the surface being edited, saved by the program and read back after a reload.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { openHome as openPage } from './support/home.mjs';
import { startHost } from './support/host.mjs';
import { callCommands, missingCommands } from './support/probe.mjs';
import { until } from './support/pads.mjs';

const browser = sharedBrowser();
const NEEDED = ['get_pad_layout', 'save_pad_layout', 'save_skill_setup', 'get_edge_handle', 'set_edge_handle'];

const openHome = (host, width = 1120, height = 760) => openPage(browser, host, { width, height });

// What has the keyboard, named by the board cell it is in (or the element's own label).
const focusedIn = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    return active?.closest('[data-pad-item]')?.dataset.padItem ?? active?.getAttribute('aria-label') ?? active?.tagName ?? null;
  });

// Opens the gallery from the button above the board and closes it again with Escape.
async function galleryOpenedAndClosed(page) {
  await page.getByRole('button', { name: '기능 목록', exact: true }).click();
  const gallery = page.getByRole('dialog', { name: '새로 만들기' });
  await gallery.waitFor();
  await page.keyboard.press('Escape');
  await gallery.waitFor({ state: 'detached' });
}

describe('the keyboard on the home', { timeout: 300000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
    host.missing.push(...(await missingCommands(host, NEEDED.map((cmd) => [cmd, cmd === 'set_edge_handle' ? { on: 'probe' } : {}]))));
  });
  after(async () => {
    await host?.close();
  });
  const skipWithout = (t, commands) => {
    const missing = commands.filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    return missing.length > 0;
  };

  it('enters the board at the add cell, then at a control, then at a key ahead of the control', async (t) => {
    if (skipWithout(t, ['get_pad_layout', 'save_pad_layout', 'save_skill_setup'])) return;
    const { page, channel, problems } = await openHome(host, 700);
    await galleryOpenedAndClosed(page);
    await until(page, () => document.activeElement?.classList.contains('pad-add'));

    // A control put down from the gallery: the entry point is its button now.
    await page.getByRole('button', { name: '기능 목록', exact: true }).click();
    await page.getByRole('dialog', { name: '새로 만들기' }).getByRole('button', { name: '소리' }).click();
    await page.getByRole('dialog', { name: '소리' }).getByRole('button', { name: /^음소거/u }).click();
    await page.locator('[data-pad-item="control:mute"]').waitFor();
    await page.locator('.gallery').waitFor({ state: 'detached' });
    await galleryOpenedAndClosed(page);
    await until(page, () => document.activeElement?.closest('[data-pad-item]')?.dataset.padItem === 'control:mute');

    // A key made after it, on a later cell, still comes first.
    await page.getByRole('button', { name: '기능 목록', exact: true }).click();
    await page.getByRole('dialog', { name: '새로 만들기' }).getByRole('button', { name: '열기' }).click();
    await page.getByRole('dialog', { name: '열기' }).getByRole('button', { name: /^메모장/u }).click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const key = page.locator('[data-pad-item^="skill:"]');
    await key.waitFor();
    await page.locator('.gallery').waitFor({ state: 'detached' });
    const keyId = await key.getAttribute('data-pad-item');
    const order = await page.evaluate(() => [...document.querySelectorAll('[data-pad-item]')].map((cell) => cell.dataset.padItem));
    assert.equal(order[0], 'control:mute', order.join());
    await galleryOpenedAndClosed(page);
    await until(page, (id) => document.activeElement?.closest('[data-pad-item]')?.dataset.padItem === id, keyId);
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('remove')), false);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("gives a new button's own setting field the keyboard once the editor draws it", async (t) => {
    if (skipWithout(t, ['get_pad_layout'])) return;
    const { page, problems } = await openHome(host);
    const list = page.getByRole('complementary', { name: '기능 목록' });
    await list.getByRole('button', { name: /^자주 쓰는 문구/u }).click();
    // The snippet's form starts with a drop-down, yet its text area is what takes the keyboard.
    await page.locator('.home-panel .setting-form select, .home-panel .setting-form textarea').first().waitFor();
    await until(page, () => document.activeElement?.tagName === 'TEXTAREA' && document.activeElement.closest('.home-panel .setting-form') !== null);
    await page.keyboard.type('안녕하세요');
    assert.equal(await page.locator('.home-panel .setting-form textarea').inputValue(), '안녕하세요');
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('closes the item menu when the board scrolls, leaving the keyboard where it was', async (t) => {
    if (skipWithout(t, ['get_pad_layout'])) return;
    const { page, problems } = await openHome(host, 1120, 420);
    const mute = page.locator('[data-pad-item="control:mute"]');
    await mute.waitFor();
    const tiles = page.locator('.home-tiles');
    assert.ok(await tiles.evaluate((el) => el.scrollHeight > el.clientHeight), 'the board has room to scroll');
    // The page's first menu, whose code arrives with it, opens at the pointer and takes the keyboard.
    const later = page.locator('[data-pad-item^="skill:"]');
    await later.click({ button: 'right' });
    const menu = page.getByRole('menu');
    await menu.waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('[role="menu"]') !== null);
    const [key, opened] = [await later.boundingBox(), await menu.boundingBox()];
    const pointer = { x: key.x + key.width / 2, y: key.y + key.height / 2 };
    assert.ok(Math.hypot(opened.x - pointer.x, opened.y - pointer.y) < 8, JSON.stringify({ pointer, opened }));
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    await mute.click({ button: 'right' });
    await menu.waitFor();
    // A scroll that is not the page's own (the menu's first entry has the keyboard) still closes it.
    await tiles.evaluate((el) => (el.scrollTop += 40));
    await menu.waitFor({ state: 'detached' });
    await page.waitForTimeout(100);
    assert.notEqual(await focusedIn(page), 'control:mute');
    // Opened again without scrolling, it stays.
    await tiles.evaluate((el) => (el.scrollTop = 0));
    await mute.click({ button: 'right' });
    await menu.waitFor();
    await page.waitForTimeout(200);
    assert.equal(await menu.count(), 1);
    await page.keyboard.press('Escape');
    await menu.waitFor({ state: 'detached' });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('refuses a control while a button runs elsewhere, says which, and plays the running key its reminder', async (t) => {
    if (skipWithout(t, ['get_pad_layout'])) return;
    const { page, channel, problems } = await openHome(host);
    const key = page.locator('[data-pad-item^="skill:"] .pad-key');
    await key.waitFor();
    const id = (await key.getAttribute('data-skill')) ?? '';
    // Every change of the key's reminder mark, in order.
    await key.evaluate((node) => {
      window.reminders = [];
      new MutationObserver(() => window.reminders.push(node.getAttribute('data-remind'))).observe(node, { attributeFilter: ['data-remind'] });
    });
    channel.emit('ostrel://action-started', { skill_id: id, skill_name: '메모장', index: 0, total: 1 });
    await until(page, () => document.querySelector('[data-pad-item^="skill:"] .pad-key')?.getAttribute('aria-busy') === 'true');
    await page.locator('[data-pad-item="control:mute"] .pad-key').click();
    const notice = page.locator('.home-notice');
    await notice.getByText('메모장 실행 중입니다. 끝난 뒤 다시 시도하세요').waitFor();
    await until(page, () => window.reminders.at(-1) === 'true');
    assert.equal(await page.locator('.home-panel').count(), 0, 'the control is not opened for editing');
    // A second refusal plays it once more.
    const played = await page.evaluate(() => window.reminders.filter((mark) => mark === 'true').length);
    await page.locator('[data-pad-item="control:mute"] .pad-key').click();
    await until(page, (before) => window.reminders.filter((mark) => mark === 'true').length === before + 1, played);
    // The mark came off before it went back on, so the animation starts over.
    assert.deepEqual(await page.evaluate(() => window.reminders.slice(-2)), [null, 'true']);

    // Once the run is over the refusal goes, and the control opens for editing again.
    channel.emit('ostrel://skill-finished', { skill_id: id, succeeded: 1, failed: 0, skipped: 0 });
    await notice.waitFor({ state: 'detached' });
    assert.equal(await key.getAttribute('aria-busy'), 'false');
    await page.locator('[data-pad-item="control:mute"] .pad-key').click();
    await page.getByRole('complementary', { name: '편집 패널' }).waitFor();
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('Escape while the pointer is down ends the drag where it began and swallows the click of the release', async (t) => {
    if (skipWithout(t, ['get_pad_layout', 'save_pad_layout'])) return;
    const { page, channel, problems } = await openHome(host);
    const saves = () => channel.calls('save_pad_layout').length;
    const key = page.locator('[data-pad-item^="skill:"] .pad-key');
    await key.waitFor();
    const box = await key.boundingBox();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    // A key dragged past the threshold: Escape drops the drag, the release moves nothing.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 60, y, { steps: 4 });
    await page.locator('.drag-ghost').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('.drag-ghost').waitFor({ state: 'detached' });
    await page.mouse.up();
    // A key held still: the release would have been a press that opens it.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.keyboard.press('Escape');
    await page.mouse.up();
    // A function pulled from the list with the keyboard elsewhere: the window takes the Escape.
    const tile = page.getByRole('complementary', { name: '기능 목록' }).getByRole('button', { name: '밝기', exact: true });
    const from = await tile.boundingBox();
    const board = await page.locator('.pad-board').boundingBox();
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(board.x + board.width / 2, board.y + board.height - 20, { steps: 6 });
    await page.locator('.drag-ghost').waitFor();
    await page.evaluate(() => document.activeElement?.blur());
    await page.keyboard.press('Escape');
    await page.locator('.drag-ghost').waitFor({ state: 'detached' });
    await page.mouse.up();
    await page.waitForTimeout(300);
    assert.equal(saves(), 0);
    assert.equal(await page.locator('[data-pad-item="control:brightness"]').count(), 0);
    assert.equal(await page.getByRole('complementary', { name: '편집 패널' }).count(), 0);
    // The next press is a press again.
    await key.click();
    await page.getByRole('complementary', { name: '편집 패널' }).waitFor();
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("switches the surface being edited on and off from the window bar; the bar's edge handle is saved", async (t) => {
    if (skipWithout(t, ['get_edge_handle', 'set_edge_handle'])) return;
    const { page, channel, problems } = await openHome(host);
    const bar = page.locator('header.home-bar');
    await bar.getByRole('switch', { name: '바탕화면에 표시' }).waitFor();
    await page.getByRole('tab', { name: '빠른 실행바' }).click();
    const handle = bar.getByRole('switch', { name: '빠른 실행바 표시' });
    await handle.waitFor();
    assert.equal(await bar.getByRole('switch', { name: '바탕화면에 표시' }).count(), 0);
    // The first start stored the handle off.
    await until(page, () => document.querySelector('header.home-bar [role="switch"]')?.getAttribute('aria-checked') === 'false');
    await handle.click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'set_edge_handle'));
    assert.deepEqual(channel.calls('set_edge_handle').map((call) => call.args), [{ on: true }]);
    await until(page, () => document.querySelector('header.home-bar [role="switch"]')?.getAttribute('aria-checked') === 'true');
    const [stored] = await callCommands(host, [['get_edge_handle', {}]]);
    assert.equal(stored.ok, true, JSON.stringify(stored));
    assert.equal(stored.value, true);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: resolve(ARTEFACTS, 'home-bar-handle.png') });

    await page.reload();
    await page.waitForSelector('[data-page="home"] .pad-board');
    await page.getByRole('tab', { name: '빠른 실행바' }).click();
    await until(page, () => document.querySelector('header.home-bar [role="switch"]')?.getAttribute('aria-checked') === 'true');
    await bar.getByRole('switch', { name: '빠른 실행바 표시' }).click();
    // The stored value is read once the program has answered the switch, not only been sent it.
    await channel.until((sent, received) => received.filter((answer) => answer.cmd === 'set_edge_handle').length === 2);
    const [off] = await callCommands(host, [['get_edge_handle', {}]]);
    assert.equal(off.value, false);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
