// A new user's first hour, in one journey against the program's test build on a fresh data folder:
// the pad a first start shows, a button made from the function list its plus opens, renamed, given a
// picture and a colour, run from the pad, given a start shortcut that is then pressed on the
// simulated desktop, written to a file, deleted and taken back in, the theme and language changed;
// then the program is quit from its tray and started again on the same folder, where everything is
// as it was left. Each step acts through the pages, as a person would; the control channel plays
// only the person at the simulated desktop (a click into a window, its tray, a global shortcut) and
// reads what the desktop did. No mode can be made or turned on in this version, so the journey has
// no such step. Every window is pictured along the way (test-results/journey-*.png).
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { until } from './support/pads.mjs';
import { callCommands } from './support/probe.mjs';
import { findProgram, startProgram } from './support/program.mjs';

const browser = sharedBrowser();

const journey = { host: null, why: '', data: null, pages: {}, shots: 0 };

// One step after another; once one fails, the rest say so instead of failing on what it left.
let broken = null;
function step(name, body) {
  it(name, async (t) => {
    if (!journey.host) return t.skip(journey.why);
    if (broken) return t.skip(`an earlier step failed: ${broken}`);
    try {
      await body(t);
    } catch (error) {
      broken = name;
      throw error;
    }
  });
}

// The window's page at the window's own size, its channel watched.
async function openWindow(label) {
  const windows = await journey.host.control({ op: 'windows' });
  const { inner } = windows.find((window) => window.label === label);
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: inner.width, height: inner.height });
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  const channel = await watchChannel(page);
  await page.goto(journey.host.url(label));
  journey.pages[label] = { page, channel, problems };
  return journey.pages[label];
}

// Only the page in front gets animation frames, which clicks wait on. Going to the home window, the
// person clicks into it, which brings it to the front of the desktop; the pad takes no focus from a
// click.
async function front(label) {
  const opened = journey.pages[label];
  if (label === 'main') await journey.host.control({ op: 'click_window', label });
  await opened.page.bringToFront();
  return opened;
}

async function picture(label, name) {
  const { page } = journey.pages[label];
  await page.evaluate(async () => {
    await document.fonts.ready;
    document.getAnimations().forEach((animation) => animation.finish());
  });
  journey.shots += 1;
  await page.screenshot({ path: resolve(ARTEFACTS, `journey-${String(journey.shots).padStart(2, '0')}-${name}.png`) });
}

// Settles once `test()` holds, asking every 20 ms, for state the program changes outside any page.
async function settled(test, what, within = 10000) {
  const deadline = Date.now() + within;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`still waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

// The button's edit panel on the home, opened from its key on the board.
async function editPanel(id) {
  const { page } = await front('main');
  const panel = page.getByRole('complementary', { name: '편집 패널' });
  if ((await panel.count()) === 0) await page.locator(`[data-pad-item="skill:${id}"]`).getByRole('button', { name: /편집/ }).first().click();
  await panel.getByRole('textbox', { name: '이름' }).waitFor();
  return panel;
}

const GREEN = '#15803d';
const GREEN_FACE = 'rgb(21, 128, 61)';

// Picks the key colour in the button's edit panel, as the system colour picker answers it, and waits
// until it is saved.
async function pickColour(id) {
  const { page, channel } = journey.pages.main;
  const panel = await editPanel(id);
  await panel.locator('[data-row="background"] input[type="color"]').fill(GREEN);
  await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup' && call.args.skill.id === id && call.args.appearance?.background === GREEN));
  await until(page, () => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
}

// Waits until the element `selector` names is painted green.
const painted = (page, selector) =>
  until(page, ([css, colour]) => getComputedStyle(document.querySelector(css)).backgroundColor === colour, [selector, GREEN_FACE]);
const boardKey = (id) => `[data-pad-item="skill:${id}"]`;
const padFace = (id) => `.pad-frame [data-skill="${id}"] .button-face`;

// What a key draws: its colour (the home's cell paints it, the pad's key its face) and its picture.
const face = (key) =>
  key.evaluate((el) => ({
    background: [el.querySelector('.button-face'), el]
      .map((part) => part && getComputedStyle(part).backgroundColor)
      .find((colour) => colour && colour !== 'rgba(0, 0, 0, 0)'),
    picture: [...(el.closest('.pad-key') ?? el.querySelector('.pad-key')).querySelectorAll('svg path')]
      .map((path) => path.getAttribute('d'))
      .join(' '),
  }));

// The contrast of a list key's picture against its plate, the plate laid over the key.
const pictureContrast = (key) =>
  key.evaluate((el) => {
    const rgba = (text) => (text.match(/[\d.]+/gu) ?? []).map(Number);
    const plate = el.querySelector('.library-key-icon');
    const [kr, kg, kb] = rgba(getComputedStyle(el).backgroundColor);
    const [pr, pg, pb, pa = 1] = rgba(getComputedStyle(plate).backgroundColor);
    const laid = [pr * pa + kr * (1 - pa), pg * pa + kg * (1 - pa), pb * pa + kb * (1 - pa)];
    const ink = rgba(getComputedStyle(plate).color);
    const luminance = (rgb) =>
      rgb
        .map((c) => c / 255)
        .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
        .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    const [light, dark] = [luminance(laid), luminance(ink)].sort((a, b) => b - a);
    return (light + 0.05) / (dark + 0.05);
  });

const SHORTCUT = 'Ctrl+Alt+M';

// Records the start shortcut in the button's edit panel by pressing the keys, and waits until it is
// saved and registered on the desktop.
async function recordShortcut(id) {
  const { page, channel } = journey.pages.main;
  const panel = await editPanel(id);
  const saves = channel.calls('save_skill_setup').length;
  const releases = () => channel.calls('set_shortcut_capture').filter((call) => !call.args.capturing).length;
  const released = releases();
  await panel.locator('.setup-section-toggle').click();
  await panel.locator('.shortcut-field').getByRole('button', { name: '키 지정' }).click();
  await until(page, () => document.querySelector('.shortcut-field')?.dataset.state === 'recording');
  await page.keyboard.press('Control+Alt+M');
  await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length === saves + 1);
  assert.deepEqual(channel.calls('save_skill_setup').at(-1).args.skill.id, id);
  assert.equal(channel.calls('save_skill_setup').at(-1).args.shortcut, SHORTCUT);
  await until(page, () => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
  await channel.until(() => releases() > released);
  assert.deepEqual(await panel.locator('.shortcut-field kbd').allTextContents(), ['Ctrl', 'Alt', 'M']);
  return registeredChord();
}

async function registeredChord() {
  const accelerators = await journey.host.control({ op: 'shortcuts' });
  const chord = accelerators.find((accelerator) => /^ctrl\+alt\+m$/iu.test(accelerator));
  assert.ok(chord, `registered: ${accelerators.join(', ')}`);
  return chord;
}

// Presses the chord on the simulated desktop until the button runs: for a moment after a recording
// ends the program lets no shortcut act, so an early press is pressed again.
async function pressUntilRun(chord, id) {
  const { channel } = journey.pages.main;
  const runs = () => channel.events('ostrel://skill-finished').filter((summary) => summary?.skill_id === id);
  const starts = () => channel.events('ostrel://action-started').filter((event) => event?.skill_id === id).length;
  const before = runs().length;
  for (let attempt = 0; runs().length === before; attempt += 1) {
    assert.ok(attempt < 20, 'the shortcut never ran the button');
    const started = starts();
    assert.equal(await journey.host.control({ op: 'press_shortcut', accelerator: chord }), true);
    // Pressed again only when no run has begun: a run that has, however slow the machine, is waited
    // for, since pressing again would run the button twice and leave the second run for later steps.
    const begun = await settled(() => runs().length > before || starts() > started, 'the run', 5000).catch(() => false);
    if (begun) await settled(() => runs().length > before, 'the end of the run', 30000);
  }
  return runs().at(-1);
}

const shown = async () =>
  (await journey.host.control({ op: 'windows' })).filter((window) => window.visible).map((window) => window.label);

describe("a new user's first hour", { timeout: 180000 }, () => {
  before(async () => {
    const program = findProgram();
    if (!program || !existsSync(`${program}-test`)) {
      journey.why = 'the program has no test build with the control channel';
      return;
    }
    journey.data = mkdtempSync(join(tmpdir(), 'ostrel-journey-'));
    journey.host = await startProgram(program, { control: true, data: journey.data });
  });
  after(async () => {
    await journey.host?.close();
    if (journey.data) rmSync(journey.data, { recursive: true, force: true });
  });

  step('a first start shows the home and a pad of one empty cell', async () => {
    assert.deepEqual((await shown()).sort(), ['main', 'panel']);
    const [home, pad] = await Promise.all([openWindow('main'), openWindow('panel')]);
    await home.page.waitForSelector('[data-page="home"] .pad-board');
    await pad.page.waitForSelector('[data-empty-slot="0,0"]');
    assert.equal(await pad.page.locator('[data-empty-slot]').count(), 1);
    await front('main');
    await home.page.getByRole('region', { name: '내 버튼' }).getByText('아직 저장한 버튼이 없습니다.').waitFor();
    // The first-run guide is kept by the program from the first start on, nothing of it seen yet.
    const [onboarding] = await settled(() => home.channel.replies('get_pad_onboarding').length && home.channel.replies('get_pad_onboarding'), 'the guide');
    assert.equal(onboarding.ok, true, JSON.stringify(onboarding));
    assert.equal(onboarding.value.tip_stage, 0);
    assert.equal(onboarding.value.first_success, false);
    await picture('main', 'home-first-start');
    await front('panel');
    await picture('panel', 'pad-first-start');
  });

  step("the pad's plus opens the function list on the home, where a function becomes a button", async () => {
    const { page: pad } = await front('panel');
    await pad.getByRole('button', { name: '빈칸에 버튼 추가, 1열 1행' }).click();
    await settled(async () => (await journey.host.control({ op: 'windows' })).find((w) => w.label === 'main')?.focused, 'the home in front');
    const { page, channel } = await front('main');
    const list = page.getByRole('complementary', { name: '기능 목록' });
    await until(page, () => document.activeElement?.getAttribute('aria-label') === '기능 찾기');
    await picture('main', 'home-function-list');

    await list.getByRole('button', { name: '메모장', exact: true }).click();
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup'));
    const made = channel.calls('save_skill_setup')[0].args.skill;
    journey.button = made.id;
    assert.equal(made.name, '메모장');
    assert.deepEqual(made.actions, [{ type: 'windows_utility', params: { command: 'notepad' } }]);
    await page.locator(`[data-pad-item="skill:${made.id}"]`).waitFor();
    await page.getByRole('region', { name: '내 버튼' }).getByRole('button', { name: '메모장 실행' }).waitFor();
    await picture('main', 'home-button-made');
    // The pad on the desktop shows it without being touched.
    await until(pad, (id) => document.querySelector(`.pad-frame [data-skill="${id}"]`)?.dataset.name === '메모장', made.id);
    await front('panel');
    await picture('panel', 'pad-button-made');
  });

  step('the button is renamed in its edit panel', async () => {
    const { page, channel } = await front('main');
    await page.locator(`[data-pad-item="skill:${journey.button}"]`).getByRole('button', { name: /편집/ }).first().click();
    const panel = page.getByRole('complementary', { name: '편집 패널' });
    const name = panel.getByRole('textbox', { name: '이름' });
    await name.fill('내 메모');
    await name.press('Enter');
    await channel.until((sent) => sent.filter((call) => call.cmd === 'save_skill_setup').length === 2);
    assert.deepEqual(
      { id: channel.calls('save_skill_setup')[1].args.skill.id, name: channel.calls('save_skill_setup')[1].args.skill.name },
      { id: journey.button, name: '내 메모' },
    );
    await until(page, () => document.querySelector('.editor-save-status')?.getAttribute('data-state') === 'saved');
    await page.getByRole('region', { name: '내 버튼' }).getByRole('button', { name: '내 메모 실행' }).waitFor();
    await picture('main', 'home-renamed');
    const { page: pad } = journey.pages.panel;
    await until(pad, (id) => document.querySelector(`.pad-frame [data-skill="${id}"]`)?.dataset.name === '내 메모', journey.button);
  });

  step('its look: a star from the icon grid and a green key, on the home and on the pad', async () => {
    const { page, channel } = await front('main');
    const panel = await editPanel(journey.button);
    const key = page.locator(`[data-pad-item="skill:${journey.button}"]`);
    const before = await face(key);
    await panel.locator('.appearance-icon-button').click();
    const grid = panel.getByRole('group', { name: '아이콘 선택' });
    const star = grid.getByRole('button', { name: '별', exact: true });
    const starPicture = await star.evaluate((el) => [...el.querySelectorAll('svg path')].map((path) => path.getAttribute('d')).join(' '));
    await picture('main', 'home-icon-grid');
    await star.click();
    await grid.waitFor({ state: 'detached' });
    await channel.until((sent) => sent.some((call) => call.cmd === 'save_skill_setup' && call.args.skill.icon?.value === 'star'));
    await pickColour(journey.button);
    journey.face = { background: GREEN_FACE, picture: starPicture };
    assert.notDeepEqual(before, journey.face);
    await painted(page, boardKey(journey.button));
    assert.deepEqual(await face(key), journey.face);
    // In the list, the picture stands out from its plate on the green key.
    const listed = page.getByRole('region', { name: '내 버튼' }).getByRole('button', { name: /^내 메모 실행/u });
    assert.ok((await pictureContrast(listed)) >= 3, `contrast ${await pictureContrast(listed)}`);
    await picture('main', 'home-look');
    const { page: pad } = await front('panel');
    await painted(pad, padFace(journey.button));
    assert.deepEqual(await face(pad.locator(`.pad-frame [data-skill="${journey.button}"]`)), journey.face);
    await picture('panel', 'pad-look');
  });

  step('pressed on the pad, the button opens Notepad on the desktop', async () => {
    const { page: pad, channel } = await front('panel');
    assert.deepEqual(await journey.host.control({ op: 'shell_launches' }), []);
    await pad.locator(`[data-skill="${journey.button}"]`).click();
    await settled(() => channel.events('ostrel://skill-finished').length > 0, 'the run');
    const [summary] = channel.events('ostrel://skill-finished');
    assert.equal(summary.skill_id, journey.button);
    assert.equal(summary.succeeded, 1, JSON.stringify(summary));
    const launches = await journey.host.control({ op: 'shell_launches' });
    assert.equal(launches.length, 1);
    assert.match(launches[0], /notepad\.exe$/iu);
    // The guide counts the first button that ran.
    const [guide] = await callCommands(journey.host, [['get_pad_onboarding', {}]]);
    assert.equal(guide.value.first_success, true, JSON.stringify(guide));
    await until(pad, () => !document.querySelector('[aria-busy="true"]'));
    await picture('panel', 'pad-ran');
  });

  step('a start shortcut recorded by its keys runs the button when pressed on the desktop', async () => {
    const chord = await recordShortcut(journey.button);
    await picture('main', 'home-shortcut');
    const summary = await pressUntilRun(chord, journey.button);
    assert.equal(summary.skill_name, '내 메모');
    assert.equal(summary.succeeded, 1, JSON.stringify(summary));
    assert.equal((await journey.host.control({ op: 'shell_launches' })).length, 2);
  });

  step('written to a file, deleted, and taken back in from the file', async () => {
    const { page, channel } = await front('main');
    // No page offers the skill file yet: the file is written and read by the commands a page would
    // send after its file dialog, through the home window's own channel.
    const file = join(journey.data, '내 메모.zip');
    const [exported] = await callCommands(journey.host, [['export_skill', { id: journey.button, path: file }]]);
    assert.equal(exported.ok, true, JSON.stringify(exported));
    assert.ok(statSync(file).size > 0);

    const panel = await editPanel(journey.button);
    await panel.getByRole('button', { name: '삭제' }).click();
    const question = page.getByRole('dialog', { name: '이 기능을 삭제하시겠습니까?' });
    await question.waitFor();
    await picture('main', 'home-delete-question');
    await question.getByRole('button', { name: '삭제' }).click();
    await page.locator(`[data-pad-item="skill:${journey.button}"]`).waitFor({ state: 'detached' });
    await page.getByRole('region', { name: '내 버튼' }).getByText('아직 저장한 버튼이 없습니다.').waitFor();
    assert.equal(channel.calls('delete_skill').length, 1);
    const { page: pad } = journey.pages.panel;
    await until(pad, () => document.querySelector('.pad-frame [data-skill]') === null);
    assert.deepEqual((await journey.host.control({ op: 'shortcuts' })).filter((chord) => /m$/iu.test(chord)), []);
    await picture('main', 'home-deleted');

    const [preview] = await callCommands(journey.host, [['inspect_skill_file', { path: file }]]);
    assert.equal(preview.ok, true, JSON.stringify(preview));
    assert.equal(preview.value.skill.name, '내 메모');
    assert.notEqual(preview.value.skill.id, journey.button);
    const [imported] = await callCommands(journey.host, [['import_skill', { skill: preview.value.skill }]]);
    assert.equal(imported.ok, true, JSON.stringify(imported));
    journey.button = preview.value.skill.id;
    // An import announces nothing: the page that imported reads the library again.
    await page.reload();
    await page.getByRole('region', { name: '내 버튼' }).getByRole('button', { name: '내 메모 실행' }).waitFor();
    await page.locator(`[data-pad-item="skill:${journey.button}"]`).waitFor();
    await picture('main', 'home-imported');

    // The file keeps the picture but not the key's colour nor the shortcut: the button gets both
    // again.
    assert.deepEqual(preview.value.skill.icon, { kind: 'builtin', value: 'star' });
    await pickColour(journey.button);
    const key = page.locator(`[data-pad-item="skill:${journey.button}"]`);
    await painted(page, boardKey(journey.button));
    assert.deepEqual(await face(key), journey.face);
    const chord = await recordShortcut(journey.button);
    assert.equal((await pressUntilRun(chord, journey.button)).succeeded, 1);
    await front('panel');
    await until(pad, (id) => document.querySelector(`.pad-frame [data-skill="${id}"]`)?.dataset.name === '내 메모', journey.button);
    // The pad hears of the run's end on its own channel, after the home's: its key turns until then.
    await until(pad, () => document.querySelector('.pad-frame .ds-progress') === null);
    await picture('panel', 'pad-imported');
  });

  step('the settings turn the theme dark and the language English in every window', async () => {
    const { page } = await front('main');
    await page.getByRole('button', { name: '설정', exact: true }).click();
    const settings = page.locator('[data-page="settings"]');
    await until(page, () => document.querySelector('[data-page="settings"] [role="switch"]')?.disabled === false);
    await settings.getByRole('group', { name: '테마' }).getByRole('button', { name: '어둡게' }).click();
    await until(page, () => document.documentElement.dataset.theme === 'dark');
    await settings.getByRole('group', { name: '언어' }).getByRole('button', { name: 'English' }).click();
    await until(page, () => document.documentElement.lang === 'en' && document.querySelector('.settings-title')?.textContent === 'Settings');
    await picture('main', 'settings-dark-english');
    const { page: pad } = journey.pages.panel;
    await until(pad, () => document.documentElement.dataset.theme === 'dark' && document.documentElement.lang === 'en');
    // The tray's menu on the desktop reads in English too.
    const tray = await journey.host.control({ op: 'tray', id: 'ostrel' });
    assert.equal(tray.menu.at(-1).label, 'Quit');

    await settings.getByRole('button', { name: 'Close settings' }).click();
    await page.getByRole('region', { name: 'My buttons' }).waitFor();
    await picture('main', 'home-dark-english');
    await front('panel');
    await picture('panel', 'pad-dark-english');
  });

  step('quit from the tray and started again, the program has kept everything', async () => {
    await journey.host.control({ op: 'choose_tray_item', id: 'ostrel', item: 'quit' });
    await journey.host.ended;
    for (const { page, problems } of Object.values(journey.pages)) {
      assert.deepEqual(problems, []);
      await page.close();
    }
    journey.pages = {};
    journey.host = await startProgram(findProgram(), { control: true, data: journey.data });

    // The library is not new: the pad shows the button, in the dark theme, in English.
    const visible = await shown();
    assert.ok(visible.includes('panel'), visible.join(', '));
    const { page: pad } = await openWindow('panel');
    await until(pad, (id) => document.querySelector(`.pad-frame [data-skill="${id}"]`)?.dataset.name === '내 메모', journey.button);
    await until(pad, () => document.documentElement.dataset.theme === 'dark' && document.documentElement.lang === 'en');
    await painted(pad, padFace(journey.button));
    assert.deepEqual(await face(pad.locator(`.pad-frame [data-skill="${journey.button}"]`)), journey.face);
    await picture('panel', 'pad-started-again');

    if (!visible.includes('main')) await journey.host.control({ op: 'click_tray', id: 'ostrel', button: 'left', state: 'up', kind: 'click' });
    await settled(async () => (await shown()).includes('main'), 'the home window');
    const { page } = await openWindow('main');
    await page.getByRole('region', { name: 'My buttons' }).getByRole('button', { name: /^내 메모/u }).waitFor();
    await until(page, () => document.documentElement.dataset.theme === 'dark' && document.documentElement.lang === 'en');
    const key = page.locator(`[data-pad-item="skill:${journey.button}"]`);
    await painted(page, boardKey(journey.button));
    assert.deepEqual(await face(key), journey.face);
    const panel = page.getByRole('complementary', { name: /^(편집 패널|Edit panel)$/u });
    await front('main');
    await key.getByRole('button', { name: /Edit/u }).first().click();
    await panel.getByRole('textbox').first().waitFor();
    assert.equal(await panel.getByRole('textbox').first().inputValue(), '내 메모');
    await picture('main', 'home-started-again');

    // The shortcut is registered again at the start, and pressing it runs the button.
    const chord = await registeredChord();
    const summary = await pressUntilRun(chord, journey.button);
    assert.equal(summary.succeeded, 1, JSON.stringify(summary));
    assert.equal((await journey.host.control({ op: 'shell_launches' })).length, 1);
    for (const { problems } of Object.values(journey.pages)) assert.deepEqual(problems, []);
  });
});
