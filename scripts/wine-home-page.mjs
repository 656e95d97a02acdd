// Opens the home page of a program running under Wine in Debian's Chromium, with the page tests' own
// tooling, and waits for its pad board: node scripts/wine-home-page.mjs HOME_URL [SCREENSHOT]
import { launchBrowser } from '../apps/desktop/tests/e2e/support/browser.mjs';
import { openHome } from '../apps/desktop/tests/e2e/support/home.mjs';

const home = new URL(process.argv[2]);
const token = home.searchParams.get('token');
const host = {
  kind: 'ostrel-desktop',
  origin: home.origin,
  url: (label) => `${home.origin}/index.html?label=${encodeURIComponent(label)}&token=${token}`,
};
const browser = await launchBrowser();
try {
  const { page, problems } = await openHome(browser, host);
  if (process.argv[3]) await page.screenshot({ path: process.argv[3] });
  if (problems.length) throw new Error(`the home page reported errors: ${problems.join('; ')}`);
  console.log('home page: its pad board is drawn');
} finally {
  await browser.close();
}
