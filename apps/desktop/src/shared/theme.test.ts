import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import lockFile from '../../package-lock.json';
import thirdParty from '../settings/third-party.json';
import { EVENT_THEME_CHANGED } from './types';

let mock: MockTransport;
let theme: typeof import('./theme');

beforeEach(async () => {
  vi.resetModules();
  mock = installMockTransport();
  (await import('./transport')).setTransport(mock);
  theme = await import('./theme');
  delete document.documentElement.dataset.theme;
});

const painted = () => document.documentElement.dataset.theme;
const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('themeStore', () => {
  it.each([
    ['light', 'light', 'light'],
    ['dark', 'dark', 'dark'],
    [null, 'system', undefined],
    ['Dark', 'system', undefined],
    ['sepia', 'system', undefined],
    [7, 'system', undefined],
  ])('loads a stored %j as %s', async (stored, choice, attribute) => {
    // From a page that showed another choice before.
    const before = choice === 'dark' ? 'light' : 'dark';
    mock.answer = () => before;
    await theme.themeStore.load();
    expect(painted()).toBe(before);
    mock.answer = (cmd) => (cmd === 'get_theme' ? stored : null);
    await theme.themeStore.load();
    expect(theme.themeStore.choice).toBe(choice);
    expect(painted()).toBe(attribute);
  });

  it('loads the system choice, unreported, when the read fails', async () => {
    const errors = vi.spyOn(console, 'error');
    mock.answer = () => Promise.reject({ message: '저장소를 사용할 수 없습니다', repairable: false });
    await theme.themeStore.load();
    expect(theme.themeStore.choice).toBe('system');
    expect(errors).not.toHaveBeenCalled();
  });

  it('follows every window, anything but light or dark being the system choice', async () => {
    const stop = await theme.themeStore.follow();
    mock.emit(EVENT_THEME_CHANGED, 'dark');
    expect(painted()).toBe('dark');
    mock.emit(EVENT_THEME_CHANGED, null);
    expect(painted()).toBeUndefined();
    mock.emit(EVENT_THEME_CHANGED, 'light');
    expect(theme.themeStore.choice).toBe('light');
    stop();
    mock.emit(EVENT_THEME_CHANGED, 'dark');
    expect(theme.themeStore.choice).toBe('light');
  });

  it('paints at once, sends null for the system choice, and sends a repeated choice again', async () => {
    await theme.themeStore.set('dark');
    expect(painted()).toBe('dark');
    await theme.themeStore.set('system');
    await theme.themeStore.set('system');
    expect(painted()).toBeUndefined();
    expect(mock.calls.map((c) => c.args)).toStrictEqual([{ theme: 'dark' }, { theme: null }, { theme: null }]);
  });

  it('takes the previous choice back on a failure and passes the failure on', async () => {
    await theme.themeStore.set('light');
    const refusal = { message: '저장소를 사용할 수 없습니다', repairable: false };
    mock.answer = () => Promise.reject(refusal);
    const setting = theme.themeStore.set('dark');
    expect(painted()).toBe('dark');
    expect(theme.themeStore.saving).toBe(true);
    await expect(setting).rejects.toBe(refusal);
    expect(theme.themeStore.choice).toBe('light');
    expect(painted()).toBe('light');
    expect(theme.themeStore.saving).toBe(false);
  });

  it('does nothing while another change is being stored', async () => {
    const answer = deferred<unknown>();
    mock.answer = () => answer.promise;
    const first = theme.themeStore.set('dark');
    await theme.themeStore.set('light');
    expect(theme.themeStore.choice).toBe('dark');
    answer.resolve(null);
    await first;
    expect(mock.calls).toHaveLength(1);
  });

  it('keeps a choice another window made while its own read was under way', async () => {
    const read = deferred<unknown>();
    mock.answer = () => read.promise;
    const stopFollowing = theme.startThemeStore();
    await flush();
    mock.emit(EVENT_THEME_CHANGED, 'dark');
    read.resolve('light');
    await flush();
    expect(theme.themeStore.choice).toBe('dark');
    stopFollowing();
    expect(mock.listenerCount(EVENT_THEME_CHANGED)).toBe(0);
  });
});

describe('the licence list', () => {
  const lock = lockFile as unknown as {
    packages: Record<string, { version: string; license?: string; dependencies?: Record<string, string> }>;
  };
  const installed = (name: string) => lock.packages[`node_modules/${name}`];

  it('names every package the pages ship, with the version and licence that is installed', () => {
    const listed = [...thirdParty.assets, ...thirdParty.pages].filter((entry) => 'package' in entry);
    for (const entry of listed) {
      const found = installed(entry.package!);
      expect(found, entry.package).toBeDefined();
      expect(entry.version, entry.package).toBe(found.version);
      expect(entry.license, entry.package).toBe(found.license);
    }
    const names = new Set(listed.map((entry) => entry.package));
    // What the pages import at run time, and what that pulls in.
    const shipped = Object.keys(lock.packages[''].dependencies ?? {});
    for (const name of shipped) {
      expect(names.has(name), name).toBe(true);
      for (const inner of Object.keys(installed(name).dependencies ?? {})) expect(names.has(inner), inner).toBe(true);
    }
  });

  it('gives each entry a name, version, licence and web address', () => {
    for (const entry of [...thirdParty.assets, ...thirdParty.pages, ...thirdParty.native]) {
      expect(entry.name).not.toBe('');
      expect(entry.version).toMatch(/^\d+(\.\d+)+$/u);
      expect(entry.license).not.toBe('');
      expect(entry.url).toMatch(/^https?:\/\//u);
    }
  });
});
