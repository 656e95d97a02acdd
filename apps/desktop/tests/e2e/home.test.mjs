// The home board in a real browser against the program: putting controls on the pad from the function
// list, dragging a key to another cell with the real pointer, and finding the same layout after a
// reload and in a second window; the gallery, and a button made there from a template. Cases that
// need a command the program does not serve yet skip, saying which.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { openHome as openPage } from './support/home.mjs';
import { startHost } from './support/host.mjs';
import { until } from './support/pads.mjs';
import { callCommands, missingCommands } from './support/probe.mjs';

const browser = sharedBrowser();

const openHome = (host) => openPage(browser, host);

const cell = (page, id) => page.locator(`[data-pad-item="${id}"]`);
const gridArea = (locator) => locator.evaluate((el) => [getComputedStyle(el).gridColumnStart, getComputedStyle(el).gridRowStart]);

describe('the home board', { timeout: 300000 }, () => {
  let host;
  before(async () => {
    host = await startHost({ control: true });
    host.missing.push(...(await missingCommands(host, [['get_pad_layout', {}], ['save_pad_layout', {}]])));
  });
  after(async () => {
    await host?.close();
  });

  it('arranges controls by click and drag, and keeps the layout across a reload and in another window', async (t) => {
    const missing = ['get_pad_layout', 'save_pad_layout'].filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) return t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    const { page, channel, problems } = await openHome(host);
    const list = page.getByRole('complementary', { name: '기능 목록' });
    const saves = () => channel.calls('save_pad_layout').length;

    await list.getByRole('button', { name: '음량', exact: true }).click();
    await cell(page, 'control:volume').waitFor();
    await list.getByRole('button', { name: '음소거', exact: true }).click();
    await cell(page, 'control:mute').waitFor();
    assert.equal(saves(), 2);
    assert.deepEqual(await gridArea(cell(page, 'control:volume')), ['1', '1']);
    assert.deepEqual(await gridArea(cell(page, 'control:mute')), ['1', '2']);
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: resolve(ARTEFACTS, 'home-board.png') });

    // A press that moves 4 pixels is a click: it selects the key and saves nothing.
    const mute = cell(page, 'control:mute');
    let box = await mute.boundingBox();
    let x = box.x + box.width / 2;
    let y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 4, y, { steps: 2 });
    await page.mouse.up();
    assert.equal(await mute.evaluate((el) => el.classList.contains('current')), true);
    assert.equal(saves(), 2);
    // The press opened the key in the edit panel, whose column moved the board.
    await page.getByRole('complementary', { name: '편집 패널' }).waitFor();
    box = await mute.boundingBox();
    x = box.x + box.width / 2;
    y = box.y + box.height / 2;

    // Dragged more than two cells to the right of the grid, it aims at nothing and saves nothing.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 40, y, { steps: 4 });
    await page.mouse.move(x + 87 * 6, y, { steps: 8 });
    assert.equal(await page.locator('.drag-ghost').count(), 1);
    await page.mouse.up();
    assert.equal(await page.locator('.drag-ghost').count(), 0);
    assert.equal(saves(), 2);
    // The key slides back to its cell; a press lands on it once it is there.
    await page.evaluate(() => Promise.allSettled(document.getAnimations().map((animation) => animation.finished)));

    // Dragged two cells right and one down, it lands there.
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 40, y + 10, { steps: 4 });
    await page.mouse.move(x + 87 * 2, y + 87, { steps: 8 });
    await page.screenshot({ path: resolve(ARTEFACTS, 'home-board-drag.png') });
    await page.mouse.up();
    await channel.until((sent) => sent.filter((c) => c.cmd === 'save_pad_layout').length === 3);
    await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-pad-item="control:mute"]')).gridColumnStart === '3');
    assert.deepEqual(await gridArea(cell(page, 'control:mute')), ['3', '3']);

    await page.reload();
    await page.waitForSelector('[data-pad-item="control:mute"]');
    assert.deepEqual(await gridArea(cell(page, 'control:mute')), ['3', '3']);
    assert.deepEqual(await gridArea(cell(page, 'control:volume')), ['1', '1']);

    const other = await openHome(host);
    await other.page.waitForSelector('[data-pad-item="control:mute"]');
    assert.deepEqual(await gridArea(cell(other.page, 'control:mute')), ['3', '3']);
    await other.page.close();

    // The desktop pad draws the layout the home saved, on the same cells.
    const pad = await browser.context.newPage();
    await pad.setViewportSize({ width: 640, height: 1000 });
    await pad.goto(host.url('panel'));
    await pad.waitForSelector('.pad-frame [data-pad-item="control:mute"]');
    assert.deepEqual(await gridArea(cell(pad, 'control:mute')), ['3', '3']);
    assert.deepEqual(await gridArea(cell(pad, 'control:volume')), ['1', '1']);
    await pad.close();

    // Deleting asks first; the answer takes the key off the pad.
    await page.bringToFront();
    await cell(page, 'control:mute').hover();
    await page.getByRole('button', { name: '음소거 삭제' }).click();
    const dialog = page.getByRole('dialog', { name: '음소거 삭제하시겠습니까?' });
    await dialog.getByRole('button', { name: '삭제' }).click();
    await cell(page, 'control:mute').waitFor({ state: 'detached' });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('draws the board in each theme (screenshots kept as artefacts)', async () => {
    const { page } = await openHome(host);
    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((name) => (document.documentElement.dataset.theme = name), theme);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `home-board-${theme}.png`) });
    }
    await page.close();
  });

  it('opens a control in the edit panel; a name typed there shows on the board once saved', async () => {
    const { page, channel, problems } = await openHome(host);
    const list = page.getByRole('complementary', { name: '기능 목록' });
    if ((await cell(page, 'control:brightness').count()) === 0) {
      await list.getByRole('button', { name: '밝기' }).click();
      await cell(page, 'control:brightness').waitFor();
    }
    await cell(page, 'control:brightness').getByRole('button', { name: /편집/ }).first().click();
    const panel = page.getByRole('complementary', { name: '편집 패널' });
    const name = panel.getByRole('textbox');
    await name.waitFor();
    await name.fill('');
    await name.blur();
    await panel.getByText('이름을 입력하세요. 비워 두면 전의 이름이 남습니다.').waitFor();
    assert.equal(channel.calls('save_pad_control_appearance').length, 0);
    await name.fill('책상 밝기');
    await name.press('Enter');
    await channel.until((sent) => sent.some((c) => c.cmd === 'save_pad_control_appearance'));
    await page.getByRole('group', { name: '책상 밝기' }).waitFor();
    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => (document.documentElement.dataset.theme = value), theme);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `home-edit-panel-${theme}.png`) });
    }
    await panel.getByRole('button', { name: '편집 닫기' }).click();
    await panel.waitFor({ state: 'detached' });
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('switches the output a volume control follows from its device menu', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    await host.control({ op: 'add_audio_output', id: 'spk-desk', name: 'Desk Speakers', percent: 30 });
    await host.control({ op: 'add_audio_output', id: 'spk-head', name: 'Headphones', percent: 60 });
    const { page, problems } = await openHome(host);
    const volume = cell(page, 'control:volume');
    await volume.waitFor();
    await volume.getByRole('button', { name: '출력 장치' }).click();
    const menu = page.getByRole('menu', { name: '출력 장치' });
    await menu.getByRole('menuitemradio', { name: /Headphones/ }).click();
    await menu.waitFor({ state: 'detached' });
    await volume.getByRole('button', { name: '출력 장치' }).filter({ hasText: 'Headphones' }).waitFor();
    await volume.getByRole('button', { name: '출력 장치' }).click();
    // The menu marks the output the system reports, which arrives with the refresh after the switch.
    await page
      .getByRole('menu', { name: '출력 장치' })
      .getByRole('menuitemradio', { name: /Headphones/, checked: true })
      .waitFor();
    await page.keyboard.press('Escape');
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('puts keys on the quick-access bar from its library and shows its options beside the preview', async () => {
    const { page, channel, problems } = await openHome(host);
    await page.getByRole('tab', { name: '빠른 실행바' }).click();
    const library = page.getByRole('complementary', { name: '빠른 실행바에 담기' });
    const strip = page.getByRole('toolbar', { name: '빠른 실행바 편집' });
    await strip.getByRole('button', { name: '음량' }).waitFor();
    assert.equal(await strip.getByRole('button', { name: '음소거' }).count(), 0);
    // Mute is not on the pad, yet it can go on the bar; a second click takes it off again.
    await library.getByRole('button', { name: '음소거' }).click();
    await channel.until((sent) => sent.some((c) => c.cmd === 'set_quickbar_layout'));
    await strip.getByRole('button', { name: '음소거' }).waitFor();
    assert.equal(await library.getByRole('button', { name: '음소거' }).getAttribute('aria-pressed'), 'true');
    await page.getByRole('heading', { name: '빠른 실행바 설정' }).waitFor();
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: resolve(ARTEFACTS, 'home-quickbar.png') });
    assert.deepEqual(problems, []);
    await page.close();
  });
});

// The "새로 만들기" gallery: the pad's plus asks the program to open it, it steps back on Escape and
// searches, and a template with nothing to set becomes a button on the pad at once.
const OPENING = ['open_dashboard_create', 'get_pad_layout'];
const MAKING = [...OPENING, 'save_pad_layout', 'save_skill_setup', 'list_skills'];
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/u;

const settle = (page) =>
  page.evaluate(async () => {
    await document.fonts.ready;
    document.getAnimations().forEach((a) => a.finish());
  });

describe('the gallery on the home', { timeout: 300000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
    host.missing.push(
      ...(await missingCommands(host, [
        ['open_dashboard_create', { openOnly: 'probe' }],
        ['get_pad_layout', {}],
        ['save_pad_layout', {}],
        ['save_skill_setup', {}],
        ['list_skills', {}],
      ])),
    );
  });
  after(async () => {
    await host?.close();
  });

  // Too narrow for the function list's own column, the home opens the gallery in its side panel when
  // the pad asks for it through the program.
  async function openGallery() {
    const opened = await openHome(host);
    await opened.page.setViewportSize({ width: 700, height: 760 });
    // The home answers a request by the layout it has drawn: asked before it has drawn the narrow
    // window, it would find the list beside the board and only put the focus in its search.
    await opened.page.locator('.function-library').waitFor({ state: 'detached' });
    const [asked] = await callCommands(host, [['open_dashboard_create', { openOnly: false }]], 'panel');
    assert.equal(asked.ok, true, JSON.stringify(asked));
    await opened.page.getByRole('dialog', { name: '새로 만들기' }).waitFor();
    return opened;
  }

  it('opens on the program\'s request, searches, and steps back on Escape', async (t) => {
    const missing = OPENING.filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) return t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    const { page, problems } = await openGallery();
    const dialog = page.getByRole('dialog', { name: '새로 만들기' });
    const search = page.locator('.gallery').getByRole('searchbox', { name: '기능 검색' });
    assert.equal(await search.evaluate((el) => el === document.activeElement), true);
    await settle(page);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((name) => (document.documentElement.dataset.theme = name), theme);
      await settle(page);
      await page.screenshot({ path: resolve(ARTEFACTS, `gallery-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);

    await dialog.getByRole('button', { name: '소리' }).click();
    await page.getByRole('dialog', { name: '소리' }).waitFor();
    await search.fill('스피커');
    const results = page.getByRole('dialog', { name: '검색 결과' });
    await results.waitFor();
    assert.deepEqual(await results.locator('.gallery-entry-name').allTextContents(), ['음량', '출력 장치 번갈아 전환', '출력 장치 전환']);
    await page.screenshot({ path: resolve(ARTEFACTS, 'gallery-search.png') });
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: '소리' }).waitFor();
    assert.equal(await search.inputValue(), '');
    await page.keyboard.press('Escape');
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });

    // Wide enough, the home shows the function list beside the board, the same functions in groups.
    await page.setViewportSize({ width: 1120, height: 760 });
    const list = page.getByRole('complementary', { name: '기능 목록' });
    await list.getByRole('button', { name: '소리' }).click();
    assert.equal(await list.getByRole('button', { name: '음소거', exact: true }).count(), 0);
    await settle(page);
    await page.screenshot({ path: resolve(ARTEFACTS, 'function-library.png') });
    await list.getByRole('button', { name: '소리' }).click();
    assert.equal(await list.getByRole('button', { name: '음소거', exact: true }).count(), 1);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('makes a button from a template with nothing to set, at once', async (t) => {
    const missing = MAKING.filter((cmd) => host.missing.includes(cmd));
    if (missing.length > 0) return t.skip(`${host.kind} does not answer ${missing.join(', ')} yet`);
    const { page, channel, problems } = await openGallery();
    const dialog = page.getByRole('dialog', { name: '새로 만들기' });
    await dialog.getByRole('button', { name: '열기' }).click();

    // 메모장 needs nothing set: it is saved at once and lands on the pad.
    await page.getByRole('dialog', { name: '열기' }).getByRole('button', { name: /^메모장/u }).click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const [save] = channel.calls('save_skill_setup');
    const { skill, appearance, shortcut, pendingApp } = save.args;
    assert.match(skill.id, UUID);
    assert.deepEqual(
      { ...skill, id: 'new' },
      {
        id: 'new',
        kind: 'skill',
        name: '메모장',
        icon: { kind: 'builtin', value: 'note' },
        actions: [{ type: 'windows_utility', params: { command: 'notepad' } }],
        off_actions: [],
        schema_version: 8,
      },
    );
    assert.equal(shortcut, null);
    assert.equal(pendingApp, null);
    assert.equal(typeof appearance, 'object');
    await page.locator(`[data-pad-item="skill:${skill.id}"]`).waitFor();
    await page.locator('.gallery').waitFor({ state: 'detached' });
    const stored = await callCommands(host, [['get_skill', { id: skill.id }]]);
    assert.equal(stored[0].value?.name, '메모장');
    await settle(page);
    await page.screenshot({ path: resolve(ARTEFACTS, 'gallery-made.png') });
    assert.deepEqual(problems, []);
    await page.close();
  });
});

// Putting functions down from the list on a fresh library: on a chosen cell through the editor, a
// file or a folder through the system's open dialog, and a drop whose save is still on its way.
describe('putting functions on the home board', { timeout: 300000 }, () => {
  let host;
  before(async () => {
    host = await startHost({ control: true });
  });
  after(async () => {
    await host?.close();
  });

  const list = (page) => page.getByRole('complementary', { name: '기능 목록' });
  const layout = async () => (await callCommands(host, [['get_pad_layout', {}]]))[0].value;
  // The middle of a board cell, counted from 0, in page pixels.
  const cellCentre = async (page, column, row) => {
    const grid = await page.locator('[data-page="home"] .pad-grid').boundingBox();
    return { x: grid.x + column * 87 + 37, y: grid.y + row * 87 + 37 };
  };
  const drag = async (page, from, to) => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 20, from.y + 10, { steps: 4 });
    await page.mouse.move(to.x, to.y, { steps: 10 });
    await page.mouse.up();
  };
  const centreOf = async (locator) => {
    const box = await locator.boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };

  it('keeps the cell a function was dropped on through its editor, and the save moves the guide on', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const { page, channel, problems } = await openHome(host);
    await list(page).getByRole('button', { name: '음소거', exact: true }).click();
    await cell(page, 'control:mute').waitFor();
    assert.deepEqual((await layout()).positions['control:mute'], { column: 0, row: 0 });
    // Every vacant cell is an add cell, named by its place.
    assert.equal(await page.getByRole('button', { name: '빈칸에 버튼 추가, 3열 1행' }).count(), 1);

    const snippet = list(page).locator('[data-entry="snippet"]');
    await snippet.scrollIntoViewIfNeeded();
    await drag(page, await centreOf(snippet), await cellCentre(page, 2, 0));
    const panel = page.getByRole('complementary', { name: '편집 패널' });
    const text = panel.locator('.setting-form textarea');
    await text.waitFor();
    // The place stays held under the open editor, and the list marks the function being made.
    assert.deepEqual(await gridArea(page.locator('.pad-cell.placeholder[data-held]')), ['3', '1']);
    assert.equal(await snippet.getAttribute('aria-current'), 'true');
    await text.fill('곧 답장드리겠습니다.');
    await text.blur();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const id = channel.calls('save_skill_setup')[0].args.skill.id;
    await panel.getByRole('button', { name: '편집 닫기' }).click();
    await panel.waitFor({ state: 'detached' });

    await until(page, (item) => getComputedStyle(document.querySelector(`[data-pad-item="${item}"]`) ?? document.body).gridColumnStart === '3', `skill:${id}`);
    assert.deepEqual(await gridArea(cell(page, `skill:${id}`)), ['3', '1']);
    assert.deepEqual((await layout()).positions[`skill:${id}`], { column: 2, row: 0 });
    assert.equal(await snippet.getAttribute('aria-current'), null);
    assert.equal(await page.locator('.pad-cell.placeholder').count(), 0);
    const [onboarding] = await callCommands(host, [['get_pad_onboarding', {}]]);
    assert.equal(onboarding.value.tip_stage, 3);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('opens a folder or a file chosen in the open dialog, with no editor; a cancelled dialog puts nothing down', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const { page, channel, problems } = await openHome(host);
    const openDialog = async () => {
      for (;;) {
        const [dialog] = await host.control({ op: 'open_dialogs' });
        if (dialog) return dialog;
        await page.waitForTimeout(50);
      }
    };
    await list(page).getByRole('button', { name: '폴더 열기', exact: true }).click();
    const folder = await openDialog();
    assert.deepEqual([folder.title, folder.directory, folder.multiple], ['열 폴더 선택', true, false]);
    assert.equal(await host.control({ op: 'answer_open_dialog', paths: ['C:\\Users\\me\\Documents'] }), true);
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const { skill } = channel.calls('save_skill_setup')[0].args;
    assert.equal(skill.name, 'Documents 열기');
    assert.deepEqual(skill.actions, [{ type: 'open_file_or_folder', params: { target: { path: 'C:\\Users\\me\\Documents', kind: 'folder' } } }]);
    await cell(page, `skill:${skill.id}`).waitFor();
    assert.equal(await page.locator('.button-editor').count(), 0);
    // The cell shows while the board's layout with its place is still being saved: wait for the save,
    // so the layout compared below is the one the cancelled dialog must leave alone.
    while (!(await layout()).positions[`skill:${skill.id}`]) await page.waitForTimeout(50);

    const before = await layout();
    await list(page).getByRole('button', { name: '파일 열기', exact: true }).click();
    const file = await openDialog();
    assert.equal(file.title, '열 파일 선택');
    assert.equal(await host.control({ op: 'answer_open_dialog' }), true);
    await page.waitForFunction(() => !document.querySelector('.pad-cell.placeholder'));
    await page.waitForTimeout(200);
    assert.equal(channel.calls('save_skill_setup').length, 1);
    assert.deepEqual(await layout(), before);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('keeps a dropped key on its new cell while the save is on its way', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const { page, channel, problems } = await openHome(host);
    const mute = cell(page, 'control:mute');
    await mute.waitFor();
    const from = await gridArea(mute);
    channel.hold('save_pad_layout');
    await drag(page, await centreOf(mute.locator('.pad-key')), await cellCentre(page, 3, 1));
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_pad_layout'));
    await page.waitForTimeout(300);
    assert.equal(channel.heldCount(), 1);
    assert.notDeepEqual(from, ['4', '2']);
    assert.deepEqual(await gridArea(mute), ['4', '2']);
    channel.release();
    await channel.until(() => channel.replies('save_pad_layout').length === 1);
    assert.deepEqual(await gridArea(mute), ['4', '2']);
    assert.deepEqual((await layout()).positions['control:mute'], { column: 3, row: 1 });

    // A control whose stored name is a built-in one goes by its kind's name in the current language:
    // its group, its badge and its question say so.
    const [added] = await callCommands(host, [['save_pad_control_appearance', { control: 'capture', appearance: { name: 'Capture' }, add: true }]]);
    assert.equal(added.ok, true, JSON.stringify(added));
    await cell(page, 'control:capture').waitFor();
    await page.getByRole('group', { name: '캡처', exact: true }).waitFor();
    await cell(page, 'control:capture').hover();
    await page.getByRole('button', { name: '캡처 삭제' }).click();
    await page.getByRole('dialog', { name: '캡처 삭제하시겠습니까?' }).getByRole('button', { name: '취소' }).click();
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('names the keys that still have a function\'s own name, and the controls, in the interface language', async (t) => {
    if (!host.control) return t.skip(`${host.kind} has no control channel`);
    const setLocale = async (page, locale) => {
      const [reply] = await callCommands(host, [['set_ui_locale', { locale }]]);
      assert.equal(reply.ok, true, JSON.stringify(reply));
      await until(page, (lang) => document.documentElement.lang === lang, locale);
    };
    // Buttons made from functions and never renamed.
    const made = [
      ['5d2a7c1e-0b4f-4c8e-9a61-3e7f0c2b1a01', '부분 화면 캡처', 'Screen snip', { type: 'capture', params: { area: 'region' } }],
      ['5d2a7c1e-0b4f-4c8e-9a61-3e7f0c2b1a02', '창 배치', 'Window layout', { type: 'windows_utility', params: { command: 'current_window', preset: 'left_half' } }],
      ['5d2a7c1e-0b4f-4c8e-9a61-3e7f0c2b1a03', '음소거', 'Mute', { type: 'device_control', params: { command: 'toggle_mute' } }],
    ];
    for (const [id, name, , action] of made) {
      const skill = { schema_version: 9, id, name, icon: { kind: 'builtin', value: 'camera' }, kind: 'skill', actions: [action] };
      const [saved] = await callCommands(host, [['save_skill', { skill }]]);
      assert.equal(saved.ok, true, JSON.stringify(saved));
    }
    // A control whose stored name is its kind's Korean one (put on the board unless an earlier case did).
    const add = !(await layout()).controls.includes('mute');
    const [added] = await callCommands(host, [['save_pad_control_appearance', { control: 'mute', appearance: { name: '음소거' }, add }]]);
    assert.equal(added.ok, true, JSON.stringify(added));
    const { page, problems } = await openHome(host);
    await page.getByRole('group', { name: '음소거', exact: true }).waitFor();
    const shows = (id, name) => until(page, ([selector, text]) => document.querySelector(selector)?.textContent === text, [`[data-pad-item="skill:${id}"] .pad-key-name`, name]);
    for (const [id, korean] of made) await shows(id, korean).catch(async (error) => {
      const names = await page.locator('[data-pad-item]').evaluateAll((cells) => cells.map((c) => `${c.dataset.padItem} ${c.textContent}`));
      throw new Error(`${error.message}\n${names.join('\n')}`);
    });
    try {
      await setLocale(page, 'en');
      for (const [id, , english] of made) {
        await shows(id, english);
        await cell(page, `skill:${id}`).getByRole('button', { name: `${english} · Edit` }).waitFor();
      }
      // The control goes by its kind's English name.
      await page.getByRole('group', { name: 'Mute', exact: true }).waitFor();
      await page.evaluate(() => document.fonts.ready);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, 'home-board-english.png') });
    } finally {
      await setLocale(page, 'ko');
    }
    for (const [id, korean] of made) await shows(id, korean);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
