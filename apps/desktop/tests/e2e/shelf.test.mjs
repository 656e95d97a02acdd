// The tab shelf page against the real program and a real browser: the shelf, switched off in this
// version, is switched on for this page alone by its address. A second Chromium plays the person's
// browser: it runs with its DevTools port open on 127.0.0.1 and its profile where the program looks for
// Chrome's, and shows three pages of a loopback server. The page brings those tabs in, keeps two and
// closes them in that browser, then opens them there again. Skipped, saying why, without the program
// or Chromium.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { ARTEFACTS, CHROMIUM, launchBrowser, sharedBrowser } from './support/browser.mjs';
import { findProgram, startProgram } from './support/program.mjs';

const program = findProgram();
const skip = !existsSync(CHROMIUM)
  ? `${CHROMIUM} is not installed (apt-get install chromium)`
  : !program
    ? 'the desktop program is not built (make build)'
    : false;

const browser = skip ? null : sharedBrowser();

// "/NAME" is a page titled "Page NAME".
function startPages() {
  const server = createServer((request, response) => {
    const name = request.url.slice(1);
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
    response.end(`<!doctype html><title>Page ${name}</title><p>${name}`);
  });
  return new Promise((ready) =>
    server.listen(0, '127.0.0.1', () =>
      ready({
        url: (name) => `http://127.0.0.1:${server.address().port}/${name}`,
        close: () => new Promise((done) => server.close(done)),
      }),
    ),
  );
}

// The person's browser's web pages, by address, in order.
const webPages = (context) =>
  context
    .pages()
    .map((page) => page.url())
    .filter((url) => url.startsWith('http:'))
    .sort();

async function until(check, what) {
  for (let tries = 0; tries < 600; tries += 1) {
    if (await check()) return;
    await new Promise((next) => setTimeout(next, 50));
  }
  assert.fail(`never happened: ${what}`);
}

describe('the tab shelf with a real browser', { skip, timeout: 180000 }, () => {
  let host;
  let pages;
  let person;
  before(async () => {
    host = await startProgram(program);
    pages = await startPages();
    person = await launchBrowser({
      profile: join(host.localAppData, 'Google', 'Chrome', 'User Data'),
      args: ['--remote-debugging-port=0'],
    });
    mkdirSync(ARTEFACTS, { recursive: true });
    await Promise.all(['a', 'b', 'c'].map(async (name) => (await person.context.newPage()).goto(pages.url(name))));
  });
  after(async () => {
    await person?.close();
    await pages?.close();
    await host?.close();
  });

  it('lists the browser tabs, keeps two and closes them there, then opens them there again', async () => {
    const page = await browser.context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(String(error)));
    await page.goto(`${host.url('main')}&test-features=tab-shelf`);
    const entry = page.locator('[data-setup-entry="shelf"]');
    await entry.scrollIntoViewIfNeeded();
    await page.locator('.function-library').screenshot({ path: resolve(ARTEFACTS, 'shelf-entry.png') });
    await entry.click();
    const shelf = page.locator('[data-page="shelf"]');
    const footer = shelf.locator('.shelf-footer');
    await shelf.getByRole('button', { name: '열린 탭 가져오기' }).click();
    await footer.getByText('3개 탭을 가져왔습니다. 보관할 항목을 선택하세요.').waitFor();

    const rows = shelf.getByRole('list', { name: '링크 선택' }).locator('li');
    const listed = await rows.evaluateAll((items) =>
      items.map((item) => [item.querySelector('.shelf-tab-title').textContent, item.querySelector('.shelf-tab-url').textContent]),
    );
    assert.deepEqual(
      listed.sort(),
      ['a', 'b', 'c'].map((name) => [`Page ${name}`, pages.url(name)]),
    );
    assert.equal(await shelf.getByText('3 / 3개').count(), 1);

    await page.evaluate(() => document.fonts.ready);
    for (const theme of ['light', 'dark']) {
      await page.evaluate((t) => (document.documentElement.dataset.theme = t), theme);
      await page.evaluate(() => document.getAnimations().forEach((a) => a.finish()));
      await page.screenshot({ path: resolve(ARTEFACTS, `shelf-tabs-${theme}.png`) });
    }
    await page.evaluate(() => delete document.documentElement.dataset.theme);

    // Keep a and b, closing them in the browser; c stays open there.
    await rows.filter({ hasText: 'Page c' }).getByRole('checkbox').uncheck();
    await shelf.getByRole('button', { name: '보관하고 닫기' }).click();
    await page.getByRole('dialog').getByRole('button', { name: '보관하고 닫기' }).click();
    await footer.getByText('보관하고 2개 탭을 닫았습니다.').waitFor();
    await until(() => webPages(person.context).join() === pages.url('c'), 'a and b closed in the browser');
    // Without a name the entry takes its first tab's title, in the order the browser listed them.
    const kept = await shelf.locator('.shelf-entry-name').allTextContents();
    assert.equal(kept.length, 1);
    assert.match(kept[0], /^Page [ab]$/);
    await page.screenshot({ path: resolve(ARTEFACTS, 'shelf-kept.png') });

    // The kept entry is shown: open both of its links in the connected browser.
    await shelf.getByRole('checkbox', { name: '연결된 Chrome에서 열기' }).check();
    await shelf.getByRole('button', { name: '선택한 2개 열기' }).click();
    await footer.getByText('2개 링크를 열었습니다. 보관본은 그대로 남습니다.').waitFor();
    await until(
      () => webPages(person.context).join() === ['a', 'b', 'c'].map(pages.url).join(),
      'a and b open again in the browser',
    );

    // Back home: the connection is dropped and the focus is on the shelf's entry again.
    await shelf.getByRole('button', { name: '홈으로' }).click();
    await page.locator('[data-setup-entry="shelf"]:focus').waitFor();
    assert.deepEqual(problems, []);
    await page.close();
  });
});
