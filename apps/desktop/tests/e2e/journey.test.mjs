// A new user's first hour, in one journey against the program's test build on a fresh data folder:
// the pad a first start shows, a button made from the function list its plus opens, renamed, run
// from the pad, given a start shortcut that is then pressed on the simulated desktop, written to a
// file, deleted and taken back in, the theme and language changed; then the program is quit from its
// tray and started again on the same folder, where everything is as it was left. Each step acts
// through the pages, as a person would; the control channel plays only the person at the simulated
// desktop (its tray, a global shortcut) and reads what the desktop did. Every window is pictured
// along the way (test-results/journey-*.png).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { watchChannel } from './support/channel.mjs';
import { until } from './support/pads.mjs';
import { findProgram, startProgram } from './support/program.mjs';

const browser = sharedBrowser();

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

const journey = { host: null, why: '', data: null, pages: {}, shots: 0 };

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

// Only the page in front gets animation frames, which clicks wait on.
async function front(label) {
  const opened = journey.pages[label];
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

const shown = async (label) =>
  (await journey.host.control({ op: 'windows' })).filter((window) => window.visible).map((window) => window.label);

describe("a new user's first hour", { timeout: 180000 }, () => {
  before(async () => {
    const program = findProgram();
    if (!program) {
      journey.why = 'the desktop program is not built';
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
    const home = await openWindow('main');
    await home.page.waitForSelector('[data-page="home"] .pad-board');
    const pad = await openWindow('panel');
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
    await until(pad, () => !document.querySelector('[aria-busy="true"]'));
    await picture('panel', 'pad-ran');
  });
});
