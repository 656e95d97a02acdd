// A button's look chosen on its setup screen in a real browser against the program: a picture from
// the icon grid and a key colour from the colour picker, saved by themselves, then seen on the home's
// board, also after a reload. The setup screen with the grid open is pictured in each theme.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { openHome } from './support/home.mjs';
import { until } from './support/pads.mjs';
import { startHost } from './support/host.mjs';
import { callCommands, missingCommands } from './support/probe.mjs';

const browser = sharedBrowser();
const NEEDED = ['save_skill_setup', 'list_button_appearances'];

const settle = (page) =>
  page.evaluate(async () => {
    await document.fonts.ready;
    document.getAnimations().forEach((animation) => animation.finish());
  });

// What a key of the board draws: its colour and the outline of its picture.
const face = (cell) =>
  cell.evaluate((el) => ({
    background: getComputedStyle(el).backgroundColor,
    picture: [...el.querySelectorAll('.pad-key svg path')].map((path) => path.getAttribute('d')),
  }));

describe('the look of a button', { timeout: 120000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
    host.missing.push(...(await missingCommands(host, [['save_skill_setup', {}], ['list_button_appearances', {}]])));
  });
  after(async () => {
    await host?.close();
  });

  it('takes a picture and a colour chosen on the setup screen, and the home board draws them', async (t) => {
    const missing = NEEDED.filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) return t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    const { page, channel, problems } = await openHome(browser, host, { width: 1280, height: 800 });
    const saves = () => channel.calls('save_skill_setup');

    // 메모장 needs nothing set, so picking it from the function list writes the new button at once;
    // pressing its key opens it in the editor.
    await page.getByRole('complementary', { name: '기능 목록' }).locator('[data-entry="notepad"]').click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const made = saves()[0].args.skill;
    assert.deepEqual(made.icon, { kind: 'builtin', value: 'note' });
    assert.equal(saves()[0].args.appearance.background, '');
    const key = page.locator(`[data-pad-item="skill:${made.id}"]`);
    await key.waitFor();
    const before = await face(key);
    // A press while the board is still saving the placement is ignored; the key's delete badge is
    // enabled again once it is done.
    await until(page, (id) => document.querySelector(`[data-pad-item="skill:${id}"] .remove`)?.disabled === false, made.id);
    await key.locator('.pad-key').click();
    const editor = page.locator('.button-editor');

    // The picture, from the grid.
    const pictureButton = editor.locator('.appearance-icon-button');
    assert.equal(await pictureButton.textContent(), '메모');
    await pictureButton.click();
    const grid = editor.getByRole('group', { name: '아이콘 선택' });
    await grid.waitFor();
    assert.equal(await grid.locator('[aria-pressed="true"]').getAttribute('aria-label'), '메모');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), '메모');
    await settle(page);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => (document.documentElement.dataset.theme = value), theme);
      await settle(page);
      await page.screenshot({ path: resolve(ARTEFACTS, `appearance-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);
    const star = await grid.getByRole('button', { name: '별', exact: true }).evaluate((el) =>
      [...el.querySelectorAll('svg path')].map((path) => path.getAttribute('d')),
    );
    await grid.getByRole('button', { name: '별', exact: true }).click();
    await grid.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.className), 'appearance-icon-button');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length === 2);
    assert.deepEqual(saves()[1].args.skill.icon, { kind: 'builtin', value: 'star' });

    // The key colour, as the system colour picker answers it.
    await editor.locator('[data-row="background"] input[type="color"]').fill('#15803d');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length >= 3);
    await page.waitForFunction(() => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
    const last = saves().at(-1).args;
    assert.equal(last.appearance.background, '#15803d');
    assert.equal(last.appearance.icon_color, '');
    assert.deepEqual(
      await editor.locator('[data-row="background"] [role="radio"]').evaluateAll((radios) => radios.map((radio) => radio.getAttribute('aria-checked'))),
      ['false', 'true'],
    );

    await editor.locator('.simple-appearance').scrollIntoViewIfNeeded();
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => (document.documentElement.dataset.theme = value), theme);
      await settle(page);
      await page.screenshot({ path: resolve(ARTEFACTS, `appearance-rows-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);

    // Closed, the home board draws the saved look; and again after a reload.
    await editor.getByRole('button', { name: '편집 닫기' }).click();
    await editor.waitFor({ state: 'detached' });
    const expected = { background: 'rgb(21, 128, 61)', picture: star };
    assert.notDeepEqual(before, expected);
    assert.deepEqual(await face(key), expected);
    await settle(page);
    await page.screenshot({ path: resolve(ARTEFACTS, 'appearance-home.png') });
    await page.reload();
    await page.waitForSelector('[data-page="home"] .pad-board');
    await key.waitFor();
    assert.deepEqual(await face(key), expected);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("draws a program's icon in the editor's preview as a picture cut to its plate", async (t) => {
    const missing = NEEDED.filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) return t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    const { page, problems } = await openHome(browser, host, { width: 1280, height: 800 });
    // A program's icon: a blue plate with a clear margin of 8 pixels around it.
    const icon = await page.evaluate(() => {
      const canvas = document.createElement('canvas');
      canvas.width = 96;
      canvas.height = 96;
      const context = canvas.getContext('2d');
      context.fillStyle = '#1d4ed8';
      context.fillRect(8, 8, 80, 80);
      return canvas.toDataURL('image/png');
    });
    const id = '6b0e7a7e-2f6d-4c3b-9a51-8d1f2c3b4a5e';
    const skill = {
      id,
      kind: 'skill',
      name: '계산',
      icon: { kind: 'builtin', value: 'calculator' },
      actions: [{ type: 'windows_utility', params: { command: 'calculator' } }],
      off_actions: [],
      schema_version: 8,
    };
    const appearance = {
      background: '',
      radius: 5,
      image_data_url: null,
      image_zoom: 1,
      image_x: 0,
      image_y: 0,
      shadow_depth: 0,
      shadow_color: '',
      stroke_width: 0,
      stroke_color: '',
      rotation: 0,
      app_icon_data_url: icon,
      icon_color: '',
    };
    const [saved] = await callCommands(host, [['save_skill_setup', { skill, appearance, shortcut: null, pendingApp: null }]]);
    assert.equal(saved.ok, true, JSON.stringify(saved));
    const key = page.locator(`[data-pad-item="skill:${id}"] .pad-key`);
    await key.waitFor();
    await key.click();
    const preview = page.locator('.button-editor .button-preview');
    await preview.waitFor();
    assert.equal(await preview.getAttribute('aria-label'), '계산 미리보기 · 기본');
    const picture = preview.locator('.button-face-picture');
    await page.waitForFunction(() => document.querySelector('.button-preview .button-face-picture')?.style.objectViewBox.startsWith('inset('));
    assert.equal(await preview.locator('.button-face').getAttribute('data-picture'), 'plate');
    assert.match(await picture.evaluate((img) => img.style.objectViewBox), /^inset\(8px\)$/u);
    await settle(page);
    const aside = page.getByRole('complementary', { name: '편집 패널' });
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => (document.documentElement.dataset.theme = value), theme);
      await settle(page);
      await aside.screenshot({ path: resolve(ARTEFACTS, `editor-preview-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
