// Opens the home window's page on the host in a new tab of the browser, its channel watched and its
// page errors collected.
import { watchChannel } from './channel.mjs';

export async function openHome(browser, host, { width = 1120, height = 760 } = {}) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  const channel = await watchChannel(page);
  await page.goto(host.url('main'));
  await page.waitForSelector('[data-page="home"] .pad-board');
  await page.bringToFront();
  return { page, channel, problems };
}
