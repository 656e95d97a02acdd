// The pages in a real browser: the shared entry, the home root, the style and the shared components.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { ARTEFACTS, sharedBrowser } from './support/browser.mjs';
import { DIST, startHost } from './support/host.mjs';
import { startStandInHost } from './support/stand-in-host.mjs';

const here = new URL('.', import.meta.url).pathname;
const browser = sharedBrowser();

async function openWindow(host, label = 'main', { ready = '[data-page="home"]' } = {}) {
  const page = await browser.context.newPage();
  const messages = [];
  page.on('console', (m) => messages.push(m.text()));
  page.on('pageerror', (e) => messages.push(String(e)));
  await page.goto(host.url(label));
  // The placeholder roots draw nothing yet, so being in the document is enough.
  if (ready) await page.waitForSelector(ready, { state: 'attached' });
  return { page, messages };
}

const rootData = (page, name) => page.evaluate((n) => document.documentElement.dataset[n], name);

describe('the shared entry and the home root', { timeout: 120000 }, () => {
  let host;
  before(async () => {
    host = await startHost();
  });
  after(async () => {
    await host?.close();
  });

  it('mounts the home for main and for an unknown label, the other roots for their windows', async () => {
    for (const [label, ready] of [
      ['main', '[data-page="home"]'],
      ['no-such-window', '[data-page="home"]'],
      ['bar', '[data-root="bar"]'],
      ['panel', '[data-root="pad"]'],
      ['popup', '[data-root="pad"]'],
    ]) {
      const { page } = await openWindow(host, label, { ready });
      assert.equal(await rootData(page, 'window'), label);
      assert.equal(await page.evaluate(() => document.documentElement.lang), 'ko');
      // A label the program does not know gets no channel, so only the known windows run quietly.
      if (label !== 'no-such-window') assert.equal(await page.locator('#runtime-failure').count(), 0, label);
      await page.close();
    }
  });

  it('draws the bar alone first, then makes the home, which carries out the intent the window opened with', async () => {
    // The stand-in host hands the intent out once, as the program does, and answers at once; every
    // frame of the page comes 300 ms late, as on a slow machine. An intent taken before the home is
    // made would find no home to carry it out.
    let intent = { kind: 'quickbar' };
    const take = () => {
      const taken = intent;
      intent = null;
      return taken;
    };
    const standIn = await startStandInHost({ root: DIST, commands: { take_main_intent: take } });
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      const frame = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => frame(() => setTimeout(() => callback(performance.now()), 300));
      // Whether the home page was in the document when a bar first was.
      new MutationObserver((_, observer) => {
        if (!document.querySelector('.home-bar')) return;
        window.__firstBar = { page: document.querySelector('[data-page="home"]') !== null };
        observer.disconnect();
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(standIn.url('main'));
    await page.locator('[data-page="home"] .home-tabs [aria-selected="true"]', { hasText: '빠른 실행바' }).waitFor();
    assert.deepEqual(await page.evaluate(() => window.__firstBar), { page: false });
    assert.equal(await page.locator('.home-bar').count(), 1);
    assert.equal(await page.locator('[data-page="home"] .home-bar').count(), 1);
    await page.close();
    await standIn.close();
  });

  it('gives each window the style rules of what it draws, and the home as it opens none of the others', async () => {
    // A rule of each surface's own sheet: the pad's frame and its controls (one sheet, which the bar's
    // level popup reads too), the bar's island, the editors, the home's side column. Each is in before
    // the view that draws it.
    const owned = ['.pad-frame', '.pad-control', '.bar-island', '.editor-header', '.home-aside'];
    const ruled = (page) =>
      page.evaluate(
        (selectors) =>
          selectors.filter((selector) =>
            [...document.styleSheets].some((sheet) => [...sheet.cssRules].some((rule) => rule.selectorText === selector)),
          ),
        owned,
      );
    for (const [label, ready, expected] of [
      ['main', '[data-page="home"]', []],
      ['panel', '[data-root="pad"]', ['.pad-frame', '.pad-control']],
      ['bar', '[data-root="bar"]', ['.pad-frame', '.pad-control', '.bar-island']],
    ]) {
      const { page } = await openWindow(host, label, { ready });
      assert.deepEqual(await ruled(page), expected, label);
      await page.close();
    }
  });

  it("draws the program's own words in the interface font alone, and a letter it lacks in the whole font", async () => {
    const faces = (page) =>
      page.evaluate(async () => {
        await document.fonts.ready;
        return Object.fromEntries([...document.fonts].map((face) => [face.family.replaceAll('"', ''), face.status]));
      });
    for (const label of ['main', 'bar']) {
      const { page } = await openWindow(host, label, { ready: label === 'main' ? '[data-page="home"]' : '[data-root="bar"]' });
      await page.waitForTimeout(300);
      assert.deepEqual(await faces(page), { 'Kestovan UI': 'loaded', 'SUIT Variable': 'unloaded' }, label);
      if (label === 'main') {
        // 똠 and 뷁 are in no word of the program's.
        await page.getByRole('searchbox').first().fill('똠뷁');
        let status = '';
        for (let tries = 0; tries < 50 && status !== 'loaded'; tries++) {
          status = (await faces(page))['SUIT Variable'];
          if (status !== 'loaded') await page.waitForTimeout(100);
        }
        assert.equal(status, 'loaded');
      }
      await page.close();
    }
  });

  it('shows the failure page when the mount target is missing', async () => {
    const page = await browser.context.newPage();
    const messages = [];
    page.on('console', (m) => messages.push(m.text()));
    await page.route('**/index.html*', async (route) => {
      const response = await route.fetch();
      const html = (await response.text()).replace('<div id="app"></div>', '');
      await route.fulfill({ response, body: html });
    });
    await page.goto(host.url('main'));
    const failure = page.locator('.startup-failure');
    await failure.waitFor();
    assert.equal(await failure.locator('h1').textContent(), 'KESTOVAN을 시작하지 못했습니다');
    assert.equal(await failure.locator('p').textContent(), '화면을 준비하는 중에 문제가 발생했습니다.');
    assert.equal(
      await failure.locator('pre').textContent(),
      'KESTOVAN을 닫고 다시 실행하세요. 저장된 버튼은 이 PC에 남아 있습니다.',
    );
    assert.ok(messages.some((m) => m.includes('mount target #app is missing from index.html')), messages.join('\n'));
    await page.close();
  });

  it('shows one notice for two failures, and again after it was closed', async () => {
    const { page } = await openWindow(host);
    const fail = () =>
      page.evaluate(() => {
        setTimeout(() => {
          throw new Error('first failure');
        });
        void Promise.reject(new Error('second failure'));
      });
    await fail();
    const notice = page.locator('#runtime-failure');
    await notice.waitFor();
    await page.waitForTimeout(50);
    assert.equal(await notice.count(), 1);
    assert.equal(await notice.getAttribute('role'), 'alert');
    assert.match(await notice.textContent(), /^작업을 끝내지 못했습니다\. 입력한 내용은 그대로 있습니다\. 다시 시도하세요\./);
    // The page stays as it was under the notice.
    assert.equal(await page.locator('[data-page="home"]').count(), 1);
    await notice.getByRole('button', { name: '닫기' }).click();
    assert.equal(await notice.count(), 0);
    await fail();
    await notice.waitFor();
    assert.equal(await notice.count(), 1);
    await page.close();
  });

  it('keeps data-input at pointer for a modifier key after a click, and shows the focus ring for keys', async () => {
    const { page } = await openWindow(host);
    const home = page.locator('.home-tabs [aria-selected="true"]');
    await home.click();
    assert.equal(await rootData(page, 'input'), 'pointer');
    const ring = () => page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.equal(await ring(), 'none');
    await page.keyboard.press('Shift');
    await page.keyboard.press('Control');
    assert.equal(await rootData(page, 'input'), 'pointer');
    await page.keyboard.press('Tab');
    assert.equal(await rootData(page, 'input'), 'keyboard');
    assert.equal(await ring(), 'solid');
    await page.mouse.click(5, 700);
    assert.equal(await rootData(page, 'input'), 'pointer');
    await page.close();
  });

  it('keeps the webview menu for editable fields only', async () => {
    const { page } = await openWindow(host);
    const prevented = await page.evaluate(() => {
      const area = document.createElement('div');
      area.innerHTML = `
        <input id="input"><textarea id="textarea"></textarea>
        <div contenteditable="true" id="editable"><span id="inside">x</span>
          <span contenteditable="false" id="not-editable">y</span></div>
        <p id="plain">text</p>`;
      document.body.append(area);
      const result = {};
      for (const id of ['input', 'textarea', 'editable', 'inside', 'not-editable', 'plain']) {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.getElementById(id).dispatchEvent(event);
        result[id] = event.defaultPrevented;
      }
      area.remove();
      return result;
    });
    assert.deepEqual(prevented, {
      input: false,
      textarea: false,
      editable: false,
      inside: false,
      'not-editable': true,
      plain: true,
    });
    await page.close();
  });

  it('follows a dark system theme when no theme is stored, and a stored theme over the system', async () => {
    const { page } = await openWindow(host);
    const background = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    await page.emulateMedia({ colorScheme: 'dark' });
    assert.equal(await background(), 'rgb(15, 16, 18)');
    await page.evaluate(() => (document.documentElement.dataset.theme = 'light'));
    assert.equal(await background(), 'rgb(245, 246, 248)');
    await page.emulateMedia({ colorScheme: 'light' });
    await page.evaluate(() => (document.documentElement.dataset.theme = 'dark'));
    assert.equal(await background(), 'rgb(15, 16, 18)');
    await page.close();
  });

  it('uses a 24-pixel page gutter up to 899 pixels and 32 from 900', async () => {
    const { page } = await openWindow(host);
    const gutter = () => page.evaluate(() => getComputedStyle(document.querySelector('.home-bar')).paddingLeft);
    await page.setViewportSize({ width: 899, height: 720 });
    assert.equal(await gutter(), '24px');
    await page.setViewportSize({ width: 900, height: 720 });
    assert.equal(await gutter(), '32px');
    await page.close();
  });

  it('stops motion when the system asks for less of it', async () => {
    const { page } = await openWindow(host);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    const button = page.locator('.home-tabs [aria-selected="true"]');
    assert.equal(await button.evaluate((b) => getComputedStyle(b).transitionDuration.split(',')[0]), '1e-05s');
    const box = await button.boundingBox();
    await page.mouse.move(box.x + 4, box.y + 4);
    await page.mouse.down();
    assert.equal(await button.evaluate((b) => getComputedStyle(b).translate), 'none');
    await page.mouse.up();
    await page.close();
  });

  it('draws the home window in each theme (screenshots kept as artefacts)', async () => {
    const { page } = await openWindow(host);
    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      // Colours ease over the quick duration; the picture is of the settled page.
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `home-${theme}.png`) });
    }
    await page.close();
  });
});

describe('the shared components', { timeout: 120000 }, () => {
  let host;
  before(async () => {
    const outDir = resolve(ARTEFACTS, 'component-harness');
    await build({
      root: resolve(here, 'components'),
      configFile: false,
      logLevel: 'warn',
      plugins: [react()],
      build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, modulePreload: { polyfill: false } },
    });
    host = await startStandInHost({ root: outDir });
  });
  after(async () => {
    await host?.close();
  });

  const openHarness = async () => {
    const page = await browser.context.newPage();
    await page.goto(host.url('main'));
    await page.waitForSelector('#open-plain');
    return page;
  };
  const closes = (page) => page.locator('#closes').textContent().then(Number);
  const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

  it('opens as a modal dialog, traps Tab among its reachable controls, and gives the focus back', async () => {
    const page = await openHarness();
    await page.click('#open-plain');
    const dialog = page.getByRole('dialog', { name: 'plain dialog' });
    await dialog.waitFor();
    assert.equal(await dialog.evaluate((d) => d.open && d.matches(':modal')), true);
    await page.focus('#first');
    const order = [];
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      order.push(await focused(page));
    }
    // The hidden, inert and disabled buttons are skipped; Tab on the last goes to the first.
    assert.deepEqual(order, ['field', 'last', 'first', 'field']);
    await page.focus('#first');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'last');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await closes(page), 1);
    assert.equal(await focused(page), 'open-plain');
    await page.close();
  });

  it('closes on a press on the backdrop, unless static; a press inside does nothing', async () => {
    const page = await openHarness();
    await page.click('#open-plain');
    await page.click('.ds-modal-title');
    assert.equal(await closes(page), 0);
    await page.mouse.click(4, 4);
    assert.equal(await closes(page), 1);
    await page.click('#open-static');
    await page.mouse.click(4, 4);
    assert.equal(await closes(page), 1);
    assert.equal(await page.locator('dialog[open]').count(), 1);
    await page.keyboard.press('Escape');
    assert.equal(await closes(page), 2);
    await page.close();
  });

  it('ignores Escape and the backdrop while busy', async () => {
    const page = await openHarness();
    await page.click('#open-busy');
    await page.keyboard.press('Escape');
    await page.mouse.click(4, 4);
    assert.equal(await closes(page), 0);
    assert.equal(await page.locator('dialog[open]').count(), 1);
    await page.close();
  });

  it('keeps the focus on itself when it holds nothing to focus', async () => {
    const page = await openHarness();
    await page.click('#open-empty');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'DIALOG');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'DIALOG');
    await page.close();
  });

  it('a pressed key neither moves nor shrinks under reduced motion', async () => {
    const page = await openHarness();
    const key = page.locator('#key');
    const pressed = async () => {
      const box = await key.boundingBox();
      await page.mouse.move(box.x + 10, box.y + 10);
      await page.mouse.down();
      // Read the pressed state itself, not a moment of its transition.
      const style = await key.evaluate((k) => {
        for (const animation of k.getAnimations()) animation.finish();
        return [getComputedStyle(k).scale, getComputedStyle(k).translate];
      });
      await page.mouse.up();
      return style;
    };
    assert.deepEqual(await pressed(), ['0.97', '0px 1px']);
    await page.emulateMedia({ reducedMotion: 'reduce' });
    assert.deepEqual(await pressed(), ['none', 'none']);
    await page.close();
  });
});
