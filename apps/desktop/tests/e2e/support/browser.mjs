// Debian's Chromium driven by playwright-core; never a browser of Playwright's own.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

// Where the cases keep their screenshots.
export const ARTEFACTS = resolve(new URL('.', import.meta.url).pathname, '../../../test-results');

export const CHROMIUM = process.env.OSTREL_CHROMIUM ?? '/usr/bin/chromium';

// The machine's network is closed: without the background-networking flags Chromium keeps trying
// hosts it cannot reach. Running as root needs --no-sandbox.
const ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// `profile`: a profile folder of the caller's, left in place on close (a fresh one otherwise);
// `args`: switches beyond the usual ones.
export async function launchBrowser({ profile: own, args = [] } = {}) {
  const profile = own ?? mkdtempSync(join(tmpdir(), 'ostrel-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [...ARGS, ...args],
    viewport: { width: 1120, height: 720 },
  });
  return {
    context,
    async close() {
      await context.close();
      if (!own) rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One browser for a test file: launched before its first case and closed after its last; its
// `context` is there once the cases run.
export function sharedBrowser() {
  const shared = {};
  before(async () => {
    mkdirSync(ARTEFACTS, { recursive: true });
    Object.assign(shared, await launchBrowser());
  });
  after(async () => {
    await shared.close?.();
  });
  return shared;
}
